#include "prep/PreMeetingDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "controls/DialogHelpers.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowPlacement.h"

namespace {

// For the two titles only the position and the height count; SetTitle takes the width from the
// text. The area title starts at x 20 and the page title at 205, so a text cell wider than 185
// would run into the page title.
const ControlPlace kPlaces[] = {
    {CPreMeetingDlg::IDC_STATIC_AREA, 20, 8, 150, 32},
    {CPreMeetingDlg::IDC_STATIC_PAGE, 205, 4, 400, 32},
    {CPreMeetingDlg::IDC_FOUND_ADMEE, 20, 60, 150, 50},
    {CPreMeetingDlg::IDC_FOUND_ADOVE, 20, 160, 150, 50},
    {CPreMeetingDlg::IDC_FOUND_ADMAN, 20, 260, 150, 50},
    {CPreMeetingDlg::IDC_MEEFITOUT_EXIT, 20, 550, 150, 50},
};

const QColor kCellColour(0xD8, 0x01, 0x01); // 0x0101D8

} // namespace

CPreMeetingDlg::CPreMeetingDlg(QWidget* parent)
    : CSkinnedDialog(parent, DialogFlags(), DialogKeys::Default), m_btnMeetings(this), m_btnDelegates(this),
      m_btnMotions(this), m_btnExit(this), m_dlgMeeting(this), m_dlgMotion(this), m_dlgDelegate(this) {
    setFixedSize(1024, 741);
    SetSkinPicture(IDB_SKIN, QColor(0xE9, 0xEE, 0xF6));
    ui::CentreInsideScreen(this, parent ? parent->screen() : nullptr);

    m_strBtnMeetings = ReadUiText("FrmMeeOut", "IDC_FOUND_ADMEE");
    m_strBtnDelegates = ReadUiText("FrmMeeOut", "IDC_FOUND_ADMAN");
    m_strBtnMotions = ReadUiText("FrmMeeOut", "IDC_FOUND_ADOVE");
    m_strBtnExit = ReadUiText("FrmMeeOut", "IDC_MEEFITOUT_EXIT");
    m_strArea = ReadUiText("FrmMeeOut", "MsgClew1");
    m_strTitleMeetings = ReadUiText("FrmMeeOut", "MsgClew2");
    m_strTitleMotions = ReadUiText("FrmMeeOut", "MsgClew3");
    m_strTitleDelegates = ReadUiText("FrmMeeOut", "MsgClew4");
    setWindowTitle(ReadUiText("FrmMeeOut", "DlgName"));

    // The two titles: Arial 18 pt, white on the page-button colour.
    const QFont titleFont = ui::MakeFont(QStringLiteral("Arial"), 18);
    for (QLabel** l : {&m_pArea, &m_pPageTitle}) {
        const int id = l == &m_pArea ? IDC_STATIC_AREA : IDC_STATIC_PAGE;
        *l = new QLabel(this);
        (*l)->setObjectName(QString::number(id));
        (*l)->setFont(titleFont);
        (*l)->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: %1; padding: 0 6px; }")
                                .arg(kCellColour.name()));
        (*l)->move(PlaceOf(kPlaces, id).topLeft());
    }
    SetTitle(m_pArea, m_strArea);
    SetTitle(m_pPageTitle, m_strTitleMeetings);

    struct Button {
        CRoundButton* button;
        int id;
        const QString* caption;
        void (CPreMeetingDlg::*handler)();
    };
    const Button buttons[] = {
        {&m_btnMeetings, IDC_FOUND_ADMEE, &m_strBtnMeetings, &CPreMeetingDlg::OnMeetingsPage},
        {&m_btnDelegates, IDC_FOUND_ADMAN, &m_strBtnDelegates, &CPreMeetingDlg::OnDelegatesPage},
        {&m_btnMotions, IDC_FOUND_ADOVE, &m_strBtnMotions, &CPreMeetingDlg::OnMotionsPage},
        {&m_btnExit, IDC_MEEFITOUT_EXIT, &m_strBtnExit, &CPreMeetingDlg::OnExit},
    };
    for (const Button& b : buttons) {
        b.button->setObjectName(QString::number(b.id));
        b.button->SetStandardLook(*b.caption, 130);
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        connect(b.button, &QAbstractButton::clicked, this, b.handler);
    }

    m_pageMeeting.button = &m_btnMeetings;
    m_pageMeeting.title = &m_strTitleMeetings;
    m_pageMotion.button = &m_btnMotions;
    m_pageMotion.title = &m_strTitleMotions;
    m_pageDelegate.button = &m_btnDelegates;
    m_pageDelegate.title = &m_strTitleDelegates;
    AddPage(m_pageMeeting, &m_dlgMeeting, {});
    AddPage(m_pageMotion, &m_dlgMotion, [this](const QString& name, const QString& insertDate) {
        m_dlgMotion.m_strMeetingName = name;
        m_dlgMotion.m_strMeetingInsertDate = insertDate;
        m_dlgMotion.LoadForMeeting();
    });
    AttachDelegatePage(&m_dlgDelegate, [this](const QString& name, const QString&) {
        m_dlgDelegate.m_strMeetingName = name;
        m_dlgDelegate.LoadForMeeting();
    });
    connect(&m_dlgMeeting, &CMeetingSetDlg::PageButtonsEnabled, this, &CPreMeetingDlg::OnPageButtonsEnabled);

    // The meeting page on view; motions and delegates wait for a meeting.
    ShowPage(m_pageMeeting);
    m_btnDelegates.setEnabled(false);
    m_btnMotions.setEnabled(false);
    m_openingMessage.reset();
}

// Buttons and pages are members as well as Qt children. Members are destroyed first and leave the
// parent's child list, so QWidget deletes only the labels made with new.
CPreMeetingDlg::~CPreMeetingDlg() = default;

// The text cell of a title is as wide as its text.
void CPreMeetingDlg::SetTitle(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->resize(label->width(), PlaceOf(kPlaces, IDC_STATIC_AREA).height());
    label->update();
}

void CPreMeetingDlg::AddPage(Page& page, QWidget* widget, MeetingLoader load) {
    page.widget = widget;
    page.load = std::move(load);
    widget->setGeometry(kPageRect);
    // Tests the address of the record, so just the meeting page starts visible.
    widget->setVisible(&page == &m_pageMeeting);
}

void CPreMeetingDlg::AttachDelegatePage(QWidget* page, MeetingLoader load) {
    AddPage(m_pageDelegate, page, std::move(load));
    m_btnDelegates.setEnabled(m_bMeetingChosen && CurrentPage() != page);
}

void CPreMeetingDlg::OnPageButtonsEnabled(bool on) {
    // Kept so that a delegate page attached later gets the right button state at once.
    m_bMeetingChosen = on;
    m_btnDelegates.setEnabled(on && m_pageDelegate.widget);
    m_btnMotions.setEnabled(on && m_pageMotion.widget);
}

QWidget* CPreMeetingDlg::CurrentPage() const {
    // isVisibleTo ignores whether the frame itself is shown, so this also works in the
    // constructor, where isVisible would be false for every page.
    for (const Page* p : {&m_pageMeeting, &m_pageMotion, &m_pageDelegate})
        if (p->widget && p->widget->isVisibleTo(this))
            return p->widget;
    return nullptr;
}

bool CPreMeetingDlg::IsInPage(const QWidget* w) const {
    for (const Page* p : {&m_pageMeeting, &m_pageMotion, &m_pageDelegate})
        if (p->widget && (p->widget == w || p->widget->isAncestorOf(w)))
            return true;
    return false;
}

// The argument must be one of the three member records, not a copy: the loop recognises the page
// by address, and with a copy no button would be switched off.
void CPreMeetingDlg::ShowPage(const Page& page) {
    if (!page.widget)
        return;
    // Loading comes before the swap, so the page appears already filled. It runs on every switch,
    // even when the meeting has not changed. With motions shown, for example, the meetings and
    // delegates buttons end up on and the motions button off.
    if (page.load)
        page.load(m_dlgMeeting.m_strCurMeeting, m_dlgMeeting.m_strInsertDate);
    for (Page* p : {&m_pageMeeting, &m_pageMotion, &m_pageDelegate}) {
        if (p->widget && p != &page)
            p->widget->hide();
        // The button of the page on view is off; the others are on where their page
        // is present.
        p->button->setEnabled(p != &page && p->widget);
    }
    page.widget->show();
    SetTitle(m_pPageTitle, *page.title);
}

void CPreMeetingDlg::OnMeetingsPage() {
    ShowPage(m_pageMeeting);
}

void CPreMeetingDlg::OnDelegatesPage() {
    ShowPage(m_pageDelegate);
}

void CPreMeetingDlg::OnMotionsPage() {
    ShowPage(m_pageMotion);
}

void CPreMeetingDlg::OnExit() {
    done(ui::IDOK);
}

// QDialog sends Escape and the close event here; its own version would end with Rejected instead.
void CPreMeetingDlg::reject() {
    done(ui::IDOK);
}

// Escape and Enter that reach the frame itself end the dialog (in a page the page's
// own filter swallows them; Escape comes here as reject).
void CPreMeetingDlg::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Return and the keypad key as Enter. Returning here keeps the base
    // class from handling the same key again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(ui::IDOK);
        return;
    }
    CSkinnedDialog::keyPressEvent(event);
}
