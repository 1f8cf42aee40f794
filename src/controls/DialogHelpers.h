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
#include <QString>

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

// Labels that hold their texts: FitLabelTexts(dialog) makes every plain-text label of
// the dialog (its pages included) whose text is wider than the label (or, wrapped,
// taller) draw it in a smaller font, down to 60 % of its own size, and gives a label
// its own font back once its text fits again. CSkinnedDialog runs it whenever it is
// shown and before a label whose text changed is painted again.
void FitLabelTexts(QWidget* dialog);
// Whether the label's text fits its contents in the label's present font.
bool LabelTextFits(const class QLabel* label);

// The accessible name of a control whose caption repeats on its page: the caption and
// the group it belongs to ("确定 – 单元数设置"); a colon ending the group's label is left out.
QString NameInGroup(const QString& caption, const QString& group);
// A label's text as a name: without the colon (or full-width colon) and blanks ending it.
QString LabelAsName(const QString& label);
// Every field of the dialog (line edit, combo box, spin box) that is the buddy of one of
// its labels takes that label's text (LabelAsName) as its accessible name: a combo box
// would otherwise be named by its current entry, and a field told without its label.
// Run it after the labels have their texts.
void NameFieldsByLabels(QWidget* dialog);
// Makes a list box (a combo box that is not editable) with an accessible name be told by
// that name, its entry as its value: Qt tells it by its entry on this platform. Once the
// application object exists; the program does it at start, NameFieldsByLabels as well.
void InstallListNames();
