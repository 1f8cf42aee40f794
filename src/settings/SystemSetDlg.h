#pragma once
// The settings module: a column of page buttons on the left and the settings pages on
// the right, one page (or the seat editor's pair of canvas and toolbar) on screen at a
// time. The main window runs it modally (construction initialises it); it ends only
// with ui::IDOK, from its exit button or its close box.
//
// Which pages exist: systems of types 0 and 2 have the basic, video and seat pages,
// every other type only the basic page. A page whose module is not in the build
// (IsBuilt) is not created either; the button of a page that does not exist is hidden,
// and nothing else touches such a page. While the seat toolbar is in move mode the
// basic and video buttons and the exit only show a refusal.
//
// An opening whose reads of the settings row failed (one database message) leaves the
// pages with fields the dialog does not know: it does not go on with them. Its pages
// take no input, and exec ends at once with ui::IDOK, as after the exit, so the main
// window comes back and the operator can open the settings again.
#include <QPointer>
#include <QString>

#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "settings/BasicSetDlg.h"
#include "settings/SeatCanvasDlg.h"
#include "settings/SeatToolDlg.h"
#include "settings/VideoSetDlg.h"

class QLabel;

class CSystemSetDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 142,
        IDC_BASIC_SETUP = 1108,
        IDC_VIDEO_SETUP = 1109,
        IDC_AROOM_SETUP = 1110,
        IDC_SYSTEM_EXIT = 1131,
        IDC_STATIC_SYSSET = 1308,
        IDC_STATUS = 1268,
        IDC_MARK_BASIC = 1519,
        IDC_MARK_VIDEO = 1518,
        IDC_MARK_SEAT = 1520,
    };
    enum Page { PageBasic = 0, PageVideo = 1, PageSeat = 2 };

    explicit CSystemSetDlg(QWidget* parent = nullptr);
    ~CSystemSetDlg() override;

    // Texts, buttons and the pages of the system type (run by the constructor).
    void OnInitDialog();
    // ui::IDOK at once, unshown, when the opening could not read the settings row.
    int exec() override;
    bool OpeningFailed() const { return m_bOpeningFailed; }

    void OnBasicPage();
    void OnVideoPage();
    void OnSeatPage();
    // The exit button and the close box: ui::IDOK unless the seats are being moved.
    void OnExit();
    void reject() override;

    // After the basic page stored a new unit count: the seat pages come on screen (the
    // status line and the indicator stay) and the toolbar rebuilds the layout.
    void OnUnitCountChanged();

    // Whether the page was created (the pages of the system type that are in the build).
    bool HasPage(Page page) const { return m_bHasPage[page]; }
    // The page on screen.
    Page CurrentPage() const { return m_nPage; }
    QLabel* Indicator(Page page) const { return m_pIndicator[page]; }

    QString m_strMsgBasic, m_strMsgVideo, m_strMsgSeat;
    QString m_strMsgBusy;
    QString m_strMsgCaption;
    QString m_strBtnBasic, m_strBtnVideo, m_strBtnSeat, m_strBtnExit;
    QPointer<QWidget> m_hSeatCanvas;
    CVideoSetDlg m_videoPage;
    CBasicSetDlg m_basicPage;
    CSeatCanvasDlg m_seatCanvas;
    CSeatToolDlg m_seatTool;
    CRoundButton m_btnExit, m_btnSeat, m_btnVideo, m_btnBasic;
    QLabel* m_pHeading = nullptr;
    QLabel* m_pStatus = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The switch of the page buttons: status line, pages, buttons, indicator.
    void ShowPage(Page page);
    // The pages, the buttons (the one of the page on screen disabled) and nothing else.
    void ShowPageOnly(Page page);
    // True (after the refusal) while the seat toolbar is in move mode.
    bool RefuseWhileMoving();
    // White text on the red of the page buttons, as wide as the text.
    void SetCaptionText(QLabel* label, const QString& text);

    bool m_bHasPage[3] = {false, false, false};
    Page m_nPage = PageBasic;
    bool m_bOpeningFailed = false;
    QLabel* m_pIndicator[3] = {};
};
