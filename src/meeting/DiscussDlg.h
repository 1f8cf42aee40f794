#pragma once
// The discussion page of the hold-meeting dialog (placeholder interface: the page
// itself is not built yet; kBuilt tells the frame to keep its button disabled).
#include <QString>

#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CDiscussDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CDiscussDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Host values, set by the frame before Create.
    QString m_strMeetingName;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
    // After creation: the meeting's delegates, seat labels and side windows.
    void InitForMeeting() {}
    // When another page is chosen: the camera pad and other side windows go.
    void HideSideWindows() {}
};
