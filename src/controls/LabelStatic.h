#pragma once
// The label of a seat in the seat map and the seat layout: one line of text in a small
// fixed cell. A text wider than the cell is drawn in a smaller font, down to
// kMinPixelSize, and what still does not fit is elided at its end, so the label never
// shows a text cut at its edges.
#include <QFont>
#include <QLabel>

class CLabelStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLabelStatic(QWidget* parent = nullptr) : QLabel(parent) {}
    CLabelStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    static constexpr int kMinPixelSize = 8;

    // The font and text that fit the width: the font itself when the text fits in it,
    // else the largest smaller font it fits in, else the smallest font and the text
    // elided.
    struct Fitted {
        QFont font;
        QString text;
    };
    static Fitted FitText(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};
