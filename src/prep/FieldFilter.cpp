/*
 * Strips unwanted characters from a line edit whenever its text changes, whether typed, pasted or
 * set by code.
 */
#include "prep/FieldFilter.h"

#include <QLineEdit>

#include "core/ColonList.h"

void FilterField(QLineEdit* edit, std::function<bool(QChar)> drop) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, drop](const QString& text) {
        QString kept;
        int caret = edit->cursorPosition();
        const int oldCaret = caret;
        for (int i = 0; i < text.size(); ++i) {
            if (drop(text[i])) {
                // With the caret at 2, "a'b" becomes "ab" with the caret at 1.
                if (i < oldCaret)
                    --caret;
                continue;
            }
            kept += text[i];
        }
        if (kept != text) {
            // setText emits textChanged again and moves the caret to the end, so the caret is
            // restored afterwards.
            edit->setText(kept);
            edit->setCursorPosition(std::max(caret, 0));
        }
    });
}

bool IsQuoteChar(QChar c) {
    return c == u'"' || c == u'\'';
}

bool IsNotDigitChar(QChar c) {
    return c < u'0' || c > u'9';
}

bool IsListSeparator(QChar c) {
    return colonlist::HasSeparator(QString(c));
}
