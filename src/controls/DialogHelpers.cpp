#include "controls/DialogHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "controls/CellText.h"
#include "platform/ui/GdiRect.h"

namespace {

class DialogKeyFilter : public QObject {
public:
    static constexpr const char* kName = "FilterDialogKeys";
    // Being a child of the dialog, the filter dies with it; the object name is what
    // FilterDialogKeys looks for.
    explicit DialogKeyFilter(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
        setObjectName(QLatin1String(kName));
        qApp->installEventFilter(this);
    }
    ~DialogKeyFilter() override {
        // qApp is null once the application object is gone.
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter also sees objects that are not widgets, which must be ruled out
        // before the cast.
        if (!IsDialogKeyEvent(event) || !m_dialog || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // isAncestorOf stops at window borders, so a message box parented to the dialog does not
        // match.
        if (w != m_dialog && !m_dialog->isAncestorOf(w))
            return false;
        // A shortcut probe accepted means "the widget takes the key itself", so no
        // shortcut fires; the key press that follows is swallowed here too.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_dialog;
};

// Global coordinates make the frame and the children comparable.
ui::RECT ScreenRect(const QWidget* w) {
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return ui::ToRECT(QRect(topLeft, w->size()));
}

template <typename F> void ForControlsInFrame(QWidget* dialog, QWidget* frame, F&& apply) {
    if (!dialog || !frame)
        return;
    const ui::RECT frameRect = ScreenRect(frame);
    // Iterates over a copy of the list, so apply may change the dialog's children.
    const QObjectList children = dialog->children();
    for (QObject* o : children) {
        if (!o->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(o);
        if (child->isWindow())
            continue;
        // Only the geometry counts, not visibility, so hidden controls are found and can be shown
        // again.
        if (ui::IntersectRect(nullptr, ScreenRect(child), frameRect))
            apply(child);
    }
}

} // namespace

bool IsDialogKeyEvent(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

void FilterDialogKeys(QWidget* dialog) {
    // One filter per dialog: a repeated call does nothing.
    if (!dialog ||
        dialog->findChild<QObject*>(QLatin1String(DialogKeyFilter::kName), Qt::FindDirectChildrenOnly))
        return;
    new DialogKeyFilter(dialog);
}

void EnableControlsInFrame(QWidget* dialog, QWidget* frame, bool enable) {
    ForControlsInFrame(dialog, frame, [enable](QWidget* w) { w->setEnabled(enable); });
}

void ShowControlsInFrame(QWidget* dialog, QWidget* frame, int nCmdShow) {
    ForControlsInFrame(dialog, frame, [nCmdShow](QWidget* w) { w->setVisible(nCmdShow != SW_HIDE); });
}

namespace {

QString LabelPlainText(const QLabel* label) {
    const QString t = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
        return {}; // rich text lays itself out
    return t;
}

QRect LabelRoom(const QLabel* label) {
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

bool TextFits(const QLabel* label, const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    const QRect room = LabelRoom(label);
    if (label->wordWrap()) {
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return need.height() <= room.height() && need.width() <= room.width();
    }
    const QRect need = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text);
    return need.width() <= room.width() && (need.height() <= room.height() || !text.contains(u'\n'));
}

constexpr const char* kOwnFont = "fitOwnFont";
constexpr const char* kFittedText = "fitText";

void FitLabel(QLabel* label) {
    const QString text = LabelPlainText(label);
    label->setProperty(kFittedText, label->text());
    if (!label->pixmap().isNull() || label->width() <= 0)
        return;
    QVariant own = label->property(kOwnFont);
    if (!own.isValid()) {
        if (text.isEmpty() || TextFits(label, label->font(), text))
            return;
        own = QVariant::fromValue(label->font());
        label->setProperty(kOwnFont, own);
    }
    const QFont ownFont = own.value<QFont>();
    const QFont f = text.isEmpty() ? ownFont : ShrinkFontUntil(ownFont, 0.6, [&](const QFont& font) {
        return TextFits(label, font, text);
    });
    if (f != label->font())
        label->setFont(f);
}

// Refits a label whose text changed since its last fit, before it is painted.
class LabelFitter : public QObject {
public:
    static constexpr const char* kName = "FitLabelTexts";
    explicit LabelFitter(QWidget* dialog) : QObject(dialog) {
        setObjectName(QLatin1String(kName));
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            QPointer<QWidget> dialog = static_cast<QWidget*>(watched);
            // After the dialog's own show handling, which may set the texts.
            QMetaObject::invokeMethod(
                this,
                [this, dialog] {
                    if (dialog)
                        Watch(dialog);
                },
                Qt::QueuedConnection);
            Watch(static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(watched);
                label && label->property(kFittedText).toString() != label->text())
                FitLabel(label);
        }
        return false;
    }

private:
    void Watch(QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->property(kName).isValid()) {
                label->setProperty(kName, true);
                label->installEventFilter(this);
            }
            FitLabel(label);
        }
    }
};

} // namespace

void FitLabelTexts(QWidget* dialog) {
    if (!dialog->findChild<LabelFitter*>(QLatin1String(LabelFitter::kName), Qt::FindDirectChildrenOnly))
        new LabelFitter(dialog);
    for (QLabel* label : dialog->findChildren<QLabel*>())
        FitLabel(label);
}

bool LabelTextFits(const QLabel* label) {
    const QString text = LabelPlainText(label);
    return text.isEmpty() || TextFits(label, label->font(), text);
}

QString LabelAsName(const QString& label) {
    QString name = label.trimmed();
    while (name.endsWith(u':') || name.endsWith(u'：'))
        name = name.left(name.size() - 1).trimmed();
    return name;
}

namespace {

// Qt tells a list box on this platform by its current entry as its name and leaves its
// accessible name unused. A list that has an accessible name is told by it here, with
// the entry as its value; one without is named by its entry as before. Editable lists
// are left to Qt.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Combo()->accessibleName().isEmpty() ? Combo()->currentText() : Combo()->accessibleName();
        case QAccessible::Value:
            return Combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            Combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboBoxFactory(const QString&, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (!combo || combo->isEditable())
        return nullptr;
    return new NamedComboBox(combo);
}

} // namespace

void InstallListNames() {
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboBoxFactory);
        return true;
    }();
    (void)installed;
}

void NameFieldsByLabels(QWidget* dialog) {
    InstallListNames();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
            qobject_cast<QAbstractSpinBox*>(field))
            field->setAccessibleName(LabelAsName(label->text()));
    }
}

QString NameInGroup(const QString& caption, const QString& group) {
    const QString g = LabelAsName(group);
    return g.isEmpty() ? caption : caption + QStringLiteral(" – ") + g;
}
