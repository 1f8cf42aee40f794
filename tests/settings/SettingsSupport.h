#pragma once
// What the settings tests share: the stored settings row, typing and clicking, the
// names assistive technology finds for a control, and the system type of a test.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "core/ConfApp.h"
#include "core/SysBasicSet.h"

namespace settingstest {

inline CSysBasicSet StoredRow() {
    CSysBasicSet s;
    s.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    s.Load();
    return s;
}

// Replaces the field's text by typing.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A click on a button; on a check box, on its box.
inline void Click(QAbstractButton* button) {
    const QPoint at =
        qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// The name of the control and the texts of the labels that label it.
inline QStringList AccessibleNames(QWidget* w) {
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return names;
    names << iface->text(QAccessible::Name);
    for (const auto& rel : iface->relations(QAccessible::Label))
        names << rel.first->text(QAccessible::Name);
    return names;
}

// The system type for the test; the one before afterwards.
class SystemType {
public:
    explicit SystemType(const QString& type) : m_previous(theApp.m_strSystemType) {
        theApp.m_strSystemType = type;
    }
    ~SystemType() { theApp.m_strSystemType = m_previous; }

private:
    QString m_previous;
};

} // namespace settingstest
