#pragma once
// The toolbar half of the seat layout editor (placeholder interface: the editor itself
// is not built yet; kBuilt tells the settings dialog not to create it and to hide the
// seat button).
#include <cstdint>

#include "controls/SkinnedDialog.h"

class CSeatToolDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    enum : int { IDD = 151 };

    explicit CSeatToolDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Makes the toolbar a child window of the settings dialog and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
    // After the basic page changed the unit count: rebuild the layout or offer to.
    void OnUnitCountChanged() {}

    // Seats are being moved: the settings dialog refuses to leave the seat pages.
    int32_t m_bMoveMode = 0;
};
