#pragma once
// Enter and Escape for a skinned dialog that answers them itself (the skeleton
// swallows both keys everywhere in a dialog). The handler sees each press of Enter or
// Escape in the dialog or its children before the skeleton's filter does; when it
// returns true the key is used up, otherwise the skeleton swallows it as usual.
// Install it in the dialog's constructor, after the skeleton is built.
#include <functional>

class QWidget;

using DialogKeyHandler = std::function<bool(QWidget* target, int key)>;
void HandleDialogKeys(QWidget* dialog, DialogKeyHandler handler);
