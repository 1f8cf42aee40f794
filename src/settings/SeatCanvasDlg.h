#pragma once
// The canvas half of the seat layout editor (placeholder interface: the editor itself
// is not built yet; kBuilt tells the settings dialog not to create it and to hide the
// seat button).
#include "controls/SkinnedDialog.h"

class CSeatCanvasDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    enum : int { IDD = 150 };

    explicit CSeatCanvasDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent, PageFlags()) {}

    // Makes the canvas a child window of the settings dialog and initialises it.
    void Create(QWidget* frame) { setParent(frame, PageFlags()); }
};
