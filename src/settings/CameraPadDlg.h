#pragma once
// The camera pad: a small window above all others with which the operator steers the
// selected camera during the discussion. Its eight hold buttons send the camera words
// of the video page through PostLinkCommand: the move word when pressed,
// LINK_CMD_CAM_STOP when the press ends, however it ends (released, the button hidden
// or disabled, the pad deactivated). The two speed buttons only carry captions.
//
// The discussion page owns it and drives it:
//
//     m_pCameraPad = new CCameraPadDlg(this);   // initialised, hidden, owned by the page
//     m_pCameraPad->show(); / ->hide();         // the page's camera button
//     SendPageMessage(m_pCameraPad, WM_CAMERA_PAD_CMD, 0, 0); // dock top right, preview
//     SendPageMessage(m_pCameraPad, WM_CAMERA_PAD_CMD, 0, 1); // stop the preview
//
// Its own close box stops the preview and sends WM_DISCUSS_NOTIFY (2, 2) to the page
// reached as theApp.m_hDiscussionPage, which hides the pad and resets its button.
//
// The preview: the pad has a capture window of its own in its top 320 x 240 pixels,
// connected to capture driver 0 only while a preview runs. Without a capture device
// the connect fails and nothing happens. A pad that is hidden stops its preview, so a
// hidden pad never holds the camera.
#include <QPointer>
#include <cstdint>

#include "controls/HoldButton.h"
#include "controls/SkinnedDialog.h"
#include "platform/codec/BitmapInfo.h"
#include "settings/CameraWords.h"

class QPushButton;

class CCameraPadDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 278,
        IDC_CAPTURE = 1,
        IDC_VIDUP_BNT = 1554,
        IDC_VIDLEFT_BNT = 1555,
        IDC_VIDRIGHT_BNT = 1556,
        IDC_VIDDOWN_BNT = 1557,
        IDC_VIDNEAR_BNT = 1558,
        IDC_FARNESS_BNT = 1559,
        IDC_APERTUREADD_BNT = 1560,
        IDC_APERTUREDEC_BNT = 1561,
        IDC_PACEADD_BNT = 1562,
        IDC_PACEDEC_BNT = 1563,
    };
    // lParam of WM_CAMERA_PAD_CMD.
    enum : int { PAD_DOCK = 0, PAD_STOP_PREVIEW = 1 };
    static constexpr int kHoldButtons = 8;
    // The client area: the preview on top, the buttons below.
    static constexpr int kWidth = 320, kHeight = 354;
    static constexpr int kPreviewW = 320, kPreviewH = 240;
    static constexpr int kPreviewRateMs = 66;

    // Builds and initialises the pad, hidden; owner is the discussion page.
    explicit CCameraPadDlg(QWidget* owner = nullptr);
    ~CCameraPadDlg() override;

    // Topmost, texts, the primary screen's width, the capture window (hidden).
    void OnInitDialog();
    // A hold button's report (HOLDBTN_DOWN / HOLDBTN_UP); other codes do nothing.
    void OnCommand(int id, int code);
    // WM_CAMERA_PAD_CMD: PAD_DOCK docks the pad at the top right of the primary screen
    // (its outer frame's right edge on the screen's right edge, its top on the screen's
    // top, its client size kept) and starts the preview; PAD_STOP_PREVIEW stops it;
    // anything else does nothing.
    void OnPadCommand(intptr_t wParam, intptr_t lParam);
    // Connects driver 0, asks for the pad's format, shows the capture window at (0, 0)
    // 320 x 240, preview at 66 ms, scaled. False when there is no capture window or the
    // connect failed (nothing else done), else the result of the last request.
    bool StartPreview();
    // Preview off, driver disconnected, capture window hidden; nothing without one.
    void StopPreview();

    // The word a hold button sends when pressed (0 for another id).
    static int HoldWord(int id);
    CHoldButton* HoldButton(int id);
    QPushButton* SpeedButton(int id) const;

    int m_nScreenX = 0;
    QPointer<QWidget> m_hCapture;
    CHoldButton m_btnDown, m_btnUp, m_btnLeft, m_btnRight, m_btnZoomIn, m_btnZoomOut, m_btnIrisOpen,
        m_btnIrisClose;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_pSpeedUp = nullptr;
    QPushButton* m_pSpeedDown = nullptr;
    // The format the pad asks of the driver: 320 x 240, 24 bits, uncompressed.
    codec::BitmapInfo m_format{};
    CCameraWords m_camera{this}; // the move and stop words of the hold buttons
};
