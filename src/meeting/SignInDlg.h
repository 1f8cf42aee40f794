#pragma once
// The sign-in page of the hold-meeting dialog (placeholder interface: the page itself
// is not built yet; kBuilt tells the frame to keep its button disabled).
#include <QString>
#include <cstdint>

#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CSignInDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CSignInDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Host values, set by the frame before Create.
    QString m_strMeetingName, m_strScreenWidth, m_strScreenHeight;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
    // After the preparation dialog: the meeting's row and delegates again.
    void ReloadMeeting() {}

    int32_t m_bSignInRunning = 0;
};
