#pragma once
// The video and camera page of the settings dialog (placeholder interface: the page
// itself is not built yet; kBuilt tells the settings dialog not to create it and to
// hide its button).
#include "controls/SkinnedDialog.h"

class CVideoSetDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    enum : int { IDD = 143 };

    explicit CVideoSetDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Makes the page a child window of the settings dialog and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
    // Each time the settings dialog shows the page: the unit count and the chosen camera.
    void LoadSettings() {}
};
