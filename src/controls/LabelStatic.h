#pragma once
// The plain label of the seat map and seat layout: a static text and nothing more.
#include <QLabel>

class CLabelStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLabelStatic(QWidget* parent = nullptr) : QLabel(parent) {}
    CLabelStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {}
};
