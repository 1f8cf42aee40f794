#pragma once
// The insert display (placeholder interface: the dialog itself is not built yet;
// kBuilt tells the frame to keep its button disabled).
#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CInsertShowDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CInsertShowDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent) {}

    ui::COLORREF m_clrBack = 0; // the secondary screen's background
};
