#pragma once
// The preparation dialog: the frame of the meeting, motion and delegate pages, one page
// on view at a time. The page buttons on the left switch pages; the button of the page
// on view is disabled. Motions and delegates need a chosen meeting: their buttons come
// on when a meeting is clicked on the meeting page, and the frame hands that meeting
// (name and insertdate) to the page it shows.
//
// It always ends with ui::IDOK: exit button, close box, and Escape or Enter reaching
// the frame itself (inside a page both keys are swallowed). Callers rely on that.
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/DbError.h"
#include "prep/DelegateDlg.h"
#include "prep/MeetingSetDlg.h"
#include "prep/MotionDlg.h"

class QLabel;

class CPreMeetingDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 157,
        IDC_FOUND_ADMEE = 1010, // meetings page
        IDC_FOUND_ADMAN = 1011, // delegates page
        IDC_FOUND_ADOVE = 1012, // motions page
        IDC_MEEFITOUT_EXIT = 1013,
        IDC_STATIC_AREA = 1354,
        IDC_STATIC_PAGE = 1355,
        IDB_SKIN = 190,
    };
    static constexpr QRect kPageRect{205, 40, 810, 655};

    explicit CPreMeetingDlg(QWidget* parent = nullptr);
    ~CPreMeetingDlg() override;

    // A page that needs the chosen meeting: the button that shows it, the widget, and
    // what the page does with the meeting (name, insertdate) before it is shown.
    using MeetingLoader = std::function<void(const QString& name, const QString& insertDate)>;

    // The delegate page: its button stays disabled until the page is attached (the
    // constructor attaches m_dlgDelegate).
    void AttachDelegatePage(QWidget* page, MeetingLoader load);

    void OnMeetingsPage();
    void OnDelegatesPage();
    void OnMotionsPage();
    void OnExit();
    void reject() override;

    // The page on view.
    QWidget* CurrentPage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

public:
    QString m_strBtnMeetings, m_strBtnDelegates, m_strBtnMotions, m_strBtnExit;
    QString m_strArea, m_strTitleMeetings, m_strTitleMotions, m_strTitleDelegates;

    // The reads of the opening (the pages' lists and settings) give at most one
    // database message; alive from before the pages are made to the end of the
    // constructor.
    std::optional<DbOneMessage> m_openingMessage{std::in_place};
    CRoundButton m_btnMeetings, m_btnDelegates, m_btnMotions, m_btnExit;
    QLabel* m_pArea = nullptr;
    QLabel* m_pPageTitle = nullptr;
    CMeetingSetDlg m_dlgMeeting;
    CMotionDlg m_dlgMotion;
    CDelegateDlg m_dlgDelegate;

private:
    struct Page {
        QPointer<QWidget> widget;
        CRoundButton* button = nullptr;
        QString* title = nullptr;
        MeetingLoader load;
    };
    void AddPage(Page& page, QWidget* widget, MeetingLoader load);
    void ShowPage(const Page& page);
    static void SetTitle(QLabel* label, const QString& text);
    void OnPageButtonsEnabled(bool on);
    bool IsInPage(const QWidget* w) const;

    Page m_pageMeeting, m_pageMotion, m_pageDelegate;
    bool m_bMeetingChosen = false;
};
