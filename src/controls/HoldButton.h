#pragma once
// A push button that reports both press and release (the camera keys): HoldDown() and
// Notify(HOLDBTN_DOWN) when the left button goes down on it, HoldUp() and
// Notify(HOLDBTN_UP) when the press ends. Every press ends with exactly one up report,
// whatever ends it: release inside or outside, the button disabled or hidden, its
// window deactivated, or the mouse taken by a popup.
//
// It takes the keyboard focus: Space held down is a press (its key repeats change
// nothing), its release or the focus leaving ends it. A click without a press of its
// own (click(), the press action of assistive technology) reports a down and an up at
// once.
//
//     CHoldButton m_btnLeft{this};
//     connect(&m_btnLeft, &CHoldButton::HoldDown, this, [this] { Move(LEFT); });
//     connect(&m_btnLeft, &CHoldButton::HoldUp, this, [this] { Stop(); });
#include <QPushButton>

enum : int { HOLDBTN_DOWN = 0x201, HOLDBTN_UP = 0x202 };

class CHoldButton : public QPushButton {
    Q_OBJECT
public:
    explicit CHoldButton(QWidget* parent = nullptr);
    CHoldButton(const QString& text, QWidget* parent);
    ~CHoldButton() override;

    bool IsHeld() const { return m_bHeld; }

signals:
    void HoldDown();
    void HoldUp();
    void Notify(int code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BeginHold();
    void EndHold();
    void OnClicked();
    bool m_bHeld = false;
};
