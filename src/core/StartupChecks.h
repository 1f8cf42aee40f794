#pragma once
// What start-up checks before it relies on its files. Each gives the text of one
// message for the operator, in the interface language when the language file in force
// gives its texts (English otherwise), or an empty text when the file is fine.
#include <QString>

// The system database: it must open (waiting up to lockWaitMs while another operation
// holds it), its start-up tables (Manage, sysbasicset) must read, its folder must take
// new files, and a write transaction must be possible (tried and rolled back, so that
// another program holding it for writing is seen). The message names the file and the
// reason, and says that the program ends.
QString SystemDatabaseProblem(const QString& file, int lockWaitMs = 2000);

// The language file: it must exist and give at least one text, read as UTF-8, UTF-16
// with a byte-order mark or GB18030. The message (in English: the file gives no texts)
// names the file and says that the program goes on without interface texts. A file that
// gives texts but holds bytes that are no text of its encoding is named too, with the
// encoding it is read in (in the interface language).
QString LanguageFileProblem(const QString& file);
