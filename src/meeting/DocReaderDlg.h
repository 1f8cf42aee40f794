#pragma once
// The document reader page of the hold-meeting dialog (placeholder interface: the page
// itself is not built yet; kBuilt tells the frame to keep its button disabled).
#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CDocReaderDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CDocReaderDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Host values, set by the frame before Create.
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    ui::COLORREF m_clrScreenBack = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
};
