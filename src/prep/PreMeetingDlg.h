#pragma once
// The preparation dialog (placeholder interface: the dialog itself is not built yet;
// kBuilt tells its callers to keep their buttons and menu items disabled). It ends
// with ui::IDOK.
#include "controls/SkinnedDialog.h"

class CPreMeetingDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CPreMeetingDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent) {}
};
