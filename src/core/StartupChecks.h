#pragma once
// What start-up checks before it relies on its files. Each gives the text of one
// message for the operator, in English (no language file is known or usable at that
// point), or an empty text when the file is fine.
#include <QString>

// The system database: it must open (waiting up to lockWaitMs while another operation
// holds it) and its start-up tables (Manage, sysbasicset) must read. The message names
// the file and the reason, and says that the program ends.
QString SystemDatabaseProblem(const QString& file, int lockWaitMs = 2000);

// The language file: it must exist and give at least one text. The message names the
// file and says that the program goes on without interface texts.
QString LanguageFileProblem(const QString& file);
