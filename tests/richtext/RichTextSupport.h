#pragma once
// Helpers of the rich-text control tests: a shown control, selections, pictures on
// disk, and the control's context menu opened as a right click opens it.
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "controls/RichTextCtrl.h"

namespace richtexttest {

// Selects [start, end) of the control's text.
inline void Select(CRichTextCtrl& edit, int start, int end) {
    edit.SetSel(start, end);
}

// The character format of the character at position pos.
inline QTextCharFormat FormatAt(const CRichTextCtrl& edit, int pos) {
    QTextCursor c(edit.document());
    c.setPosition(pos);
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

// A test picture: left half red, right half blue.
inline QImage TwoColourImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// The pictures of the document in order: (position, resource name).
inline std::vector<std::pair<int, QString>> Pictures(const QTextDocument& doc) {
    std::vector<std::pair<int, QString>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    out.emplace_back(it.fragment().position() + i,
                                     it.fragment().charFormat().toImageFormat().name());
    return out;
}

inline QImage PictureImage(const QTextDocument& doc, const QString& name) {
    return doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

// Opens the context menu as a right click at (5, 5) does, hands the shown menu to fn,
// and closes it with Escape unless fn chose an entry (Choose).
inline void WithContextMenu(CRichTextCtrl& edit, const std::function<void(QMenu*)>& fn) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        seen = true;
        if (!menu) {
            ADD_FAILURE() << "no context menu shown";
            return;
        }
        fn(menu);
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit.viewport(), &event);
    EXPECT_TRUE(seen);
}

inline QAction* ActionFor(QMenu* menu, int id) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == id)
            return a;
    return nullptr;
}

// Picks an entry of the shown menu with the keyboard, as the operator would.
inline void Choose(QMenu* menu, int id) {
    QAction* a = ActionFor(menu, id);
    ASSERT_NE(a, nullptr);
    menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
}

} // namespace richtexttest
