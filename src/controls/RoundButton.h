#pragma once
// The push button of nearly every dialog: a filled rounded rectangle with its caption
// centred on one line, in four states (normal, hover, pressed, disabled), each with its
// own fill colour. It clicks like any push button (signal clicked()).
//
// Standard set-up (see SetStandardLook):
//     CRoundButton m_btnOk{this};
//     m_btnOk.setGeometry(412, 650, 200, 30);
//     m_btnOk.SetText(ReadUiText("Sec", "Key"));
//     m_btnOk.SetFont(130, QStringLiteral("微软雅黑"));
//     m_btnOk.SetTextColor(0xFFFFFF);  ... SetFaceColor(0x616161) ...
// Colours are COLORREF (0x00BBGGRR).
#include <QAbstractButton>
#include <memory>

#include "platform/ui/Color.h"

class CRoundButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };

    explicit CRoundButton(QWidget* parent = nullptr);
    CRoundButton(const QString& text, QWidget* parent);
    ~CRoundButton() override;

    void SetText(const QString& caption);
    QString GetText() const { return m_strText; }
    // A point font: size in tenths of a point (130 = 13 pt), face name (substituted).
    void SetFont(int tenthsOfPoint, const QString& face);
    void SetTextColor(ui::COLORREF c);
    void SetDisabledTextColor(ui::COLORREF c);
    void SetFaceColor(ui::COLORREF c);
    void SetHoverColor(ui::COLORREF c);
    void SetPressedColor(ui::COLORREF c);
    void SetDisabledColor(ui::COLORREF c);

    // The look every dialog gives its round buttons: caption, "微软雅黑" at the size
    // (130 for the main module dialogs, 110 for the pages), white text in all states,
    // face 0x616161, hover 0x3E3E3E, pressed and disabled 0x0101D8.
    void SetStandardLook(const QString& caption, int tenthsOfPoint = 130);

    // The state the next paint uses (hover and pressed follow the mouse; disabled is
    // decided when painting).
    int State() const;
    const QFont* FontObject() const { return m_pFont.get(); }
    QSize sizeHint() const override;
    // The caption is drawn inside the button less kCaptionMargin on each side, in the
    // button's font or, where the caption would be wider, a smaller one.
    static constexpr int kCaptionMargin = 4;
    QFont CaptionFont() const;

    int m_nState = StateNormal;
    QRect m_rcItem;
    int m_nCorner = 5;
    QString m_strText;
    ui::COLORREF m_crText = 0xFFFFFF;
    ui::COLORREF m_crTextDisabled = 0x000000;
    ui::COLORREF m_crFace = 0xF58A28;
    ui::COLORREF m_crHover = 0xF8B171;
    ui::COLORREF m_crPressed = 0xF58A28;
    ui::COLORREF m_crDisabled = 0xFFFFFF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Repaint() { update(); }
    std::unique_ptr<QFont> m_pFont;
};
