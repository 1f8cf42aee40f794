#pragma once
// The insert display: the operator types or pastes a short rich text and sends it to
// the secondary screen's text panel at once, in place of what it showed. The text goes
// through the file System/insretview.rtf, which holds the last text sent (written
// through a temporary file renamed into place). When the file cannot be written, the
// operator is told and the screen shows the text all the same.
//
// The frame builds it with no parent, sets m_clrBack to the screen's background
// colour (ScrColor) and m_clrScreenText to its text colour, runs it modally and ignores
// the result. From the first send until the dialog closes, the screen holds the
// inserted text: the speaker-name prompt does not replace it. A pop-up without caption:
// Escape does nothing; Enter makes a new line in the text field and does nothing
// elsewhere.
#include <QString>

#include "controls/GradientButton.h"
#include "controls/RichTextCtrl.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CInsertShowDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 221, IDC_INSERT_TEXT = 1281, IDC_SEND_INSBNT = 1282, IDC_EXIT = 1 };

    explicit CInsertShowDlg(QWidget* parent = nullptr);
    ~CInsertShowDlg() override;

    ui::COLORREF m_clrBack = 0; // the secondary screen's background
    // The screen's text colour (ScrTextColor): text without a colour of its own shows in
    // it on the screen.
    ui::COLORREF m_clrScreenText = 0xFFFFFF;

    // The file of the last text sent, under the program directory.
    static QString InsertFilePath();

    // Send: the text to the file and the secondary screen.
    void OnSendToScreen();
    // Exit: ends the dialog with IDOK.
    void OnExit();

    CRichTextCtrl m_richText;
    CGradientButton m_btnSend;
    CGradientButton m_btnExit;

    static const ControlPlace kPlaces[];

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void ReleaseScreen();
    bool m_bInitDone = false;
    bool m_bHoldsScreen = false;
};
