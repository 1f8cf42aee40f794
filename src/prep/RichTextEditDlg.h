#pragma once
// The editor of the texts the secondary screen shows: a meeting's banner and a motion's
// text. A modal window the size of the secondary screen plus the toolbar, with one
// rich-text field in the screen's background colour, so the text is edited as the
// audience will see it.
//
//     CRichTextEditDlg dlg(this);
//     dlg.m_bBannerMode = 1;                  // or 0 for a motion text (m_strFolder set)
//     dlg.m_strTitle = meetingName;           // written into an empty document
//     dlg.m_strLoadName = bannerPath;         // "" when there is no file yet
//     dlg.m_strSaveStem = insertDate;         // saved as <stem>.rtf
//     dlg.m_nWidth = 1024; dlg.m_nHeight = 768; dlg.m_crBack = 0x000000;
//     dlg.exec();
//     if (dlg.m_bSaved) ... record the file name ...
//
// Files: banner "/MeeFile/Meebanner/<name>", motion "/MeeFile/<folder>/<name>" below
// the program directory, every name through core/MeetingPaths.h. Saving writes a
// temporary file and renames it into place (a failed save keeps the old file and says
// why); missing folders are made. Closing (close box or Escape) asks MsgCloseClew:
// No keeps the editor open, Yes closes it and drops what was not saved.
//
// Enter and Escape are not swallowed: Enter is a line break of the text, Escape asks
// the close question.
#include <QString>

#include "controls/DialogToolBar.h"
#include "controls/RichTextCtrl.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"

class CRichTextEditDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 169, IDC_RICHEDIT = 1232, IDR_TOOLBAR = 176 };
    // Toolbar commands (the class library's ids for save, cut, copy, paste, undo,
    // print and about).
    enum : int {
        ID_FILE_SAVE = 57603,
        ID_EDIT_CUT = 57635,
        ID_EDIT_COPY = 57634,
        ID_EDIT_PASTE = 57637,
        ID_BUTTON32772 = 32772,
        ID_EDIT_UNDO = 57643,
        ID_FILE_PRINT = 57607,
        ID_APP_ABOUT = 57664,
        ID_TEXT_BOLD = 32773,
        ID_TEXT_ITALIC = 32774,
        ID_TEXT_UNDERLINE = 32775,
        ID_TEXT_COLOR = 32776,
        ID_TEXT_FONT = 32782,
        ID_ALIGN_LEFT = 32777,
        ID_ALIGN_CENTER = 32778,
        ID_ALIGN_RIGHT = 32779,
        ID_TEXT_BULLETS = 32780,
        ID_INSERT_PICTURE = 32781,
    };
    // The height of the toolbar strip above the text.
    static constexpr int kToolBarHeight = 30;
    // The size of the new document's title, in points.
    static constexpr double kTitlePoints = 45.0;

    explicit CRichTextEditDlg(QWidget* parent = nullptr);
    ~CRichTextEditDlg() override;

    // Reads the texts, lays out bar and field and loads the text. Runs by itself when
    // the dialog is first shown; callable before that (once).
    void OnInitDialog();
    // The toolbar's save: true when the file was written.
    bool OnSave();
    // Insert picture: a bitmap file chosen by the operator.
    void OnInsertPicture();
    // The close question; Yes ends the dialog.
    void reject() override;

    // The path below the program directory the text is saved to (empty when the stem
    // or folder is not a plain name).
    QString SavePath() const;
    QString LoadPath() const;

    // Inputs.
    int m_bBannerMode = 1;
    QString m_strTitle;
    QString m_strFolder;
    QString m_strLoadName;
    QString m_strSaveStem;
    int m_nWidth = 1024;
    int m_nHeight = 768;
    ui::COLORREF m_crBack = 0;
    // Output: 1 once the text was saved.
    int m_bSaved = 0;

    QString m_strCaption;
    QString m_strMsgClose;
    QString m_strMsgCaption;
    CDialogToolBar m_toolBar;
    CRichTextCtrl m_edit;

protected:
    void showEvent(QShowEvent* event) override;
    void PlaceInsideAvailableArea(const QSize& frame);

private:
    void SetUpToolBar();
    void LoadText();
    void NewDocument();
    bool m_bInitDone = false;
};
