#pragma once
// Helpers that many dialogs share.
//
// FilterDialogKeys(this) in a skinned dialog's constructor: Enter and Escape pressed
// anywhere in the dialog or its child controls (also in a line edit with the focus) are
// swallowed, so neither key ends the dialog or presses its default button. Key presses
// in other windows (a message box over the dialog) are not touched.
//
// EnableControlsInFrame / ShowControlsInFrame: every direct child control of the dialog
// whose rectangle shares a pixel with the frame control's rectangle (the frame itself
// included, and controls only partly over it) is enabled or disabled, shown or hidden.
#include <QObject>

class QEvent;
class QWidget;

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8 };

// Installs the key filter for the dialog (for as long as the dialog exists).
void FilterDialogKeys(QWidget* dialog);
// The test itself: a key press or shortcut probe of Enter (either key) or Escape.
bool IsDialogKeyEvent(const QEvent* event);

void EnableControlsInFrame(QWidget* dialog, QWidget* frame, bool enable);
// nCmdShow: SW_HIDE hides, any other command shows.
void ShowControlsInFrame(QWidget* dialog, QWidget* frame, int nCmdShow);
