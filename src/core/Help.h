#pragma once
// The operator's manual: one document beside the program, opened by the main window's
// help button and by the hold-meeting dialog's help command.
#include <QString>

// m_strAppDir + "/电脑管理软件使用说明书.pdf" (never a document in the working folder).
QString HelpDocumentPath();
// Opens the manual with the desktop's handler. A missing document does nothing and
// reports nothing (returns false).
bool OpenHelpDocument();
