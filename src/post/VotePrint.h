#pragma once
// The printing of vote results: one A4 sheet per row of the vote-result query page's
// list, shown in the print preview and printed from there on the default printer.
//
// The query page's print button calls PrintVoteResult (PrintVoteSheets) with its result kind, the list of
// that kind, the meeting name, the seventeen labels szTag1 ... szTag17 of [FrmVoteput]
// and itself as owner; the preview runs modally until the operator closes it.
//
// A sheet (millimetres from the sheet's top-left corner): the meeting name as heading,
// the voting time and the motion name, then for yes/no votes the expected and present
// counts and the for, against, abstain and not-voted counts, for elections up to five
// candidates with their votes; two closing lines, the date line and the page line. The
// preview draws exactly what the printer prints, with a border around the sheet.
#include <QStringList>

#include "post/VotePrintRecord.h"
#include "post/VoteQueryDlg.h"

class CListCtrlCl;
class QWidget;

// The print button of the vote-result query page (its m_fnPrintVoteResult).
void PrintVoteResult(const VoteQueryPrintJob& job);

// The print button: a preview of the list's rows. A kind of 1 to 4 whose list is
// missing or has no rows shows nothing; kind 0 gives an empty preview that closes at
// once. Labels beyond the given ones are empty.
void PrintVoteSheets(int nResultKind, const CListCtrlCl* list, const QString& meetingName,
                     const QStringList& labels, QWidget* owner);

// The record PrintVoteResult hands to the preview (the title and labels cut to their
// lengths); its page count is 0 when nothing is to be shown.
VotePrintRecord MakeVotePrintRecord(int nResultKind, const CListCtrlCl* list, const QString& meetingName,
                                    const QStringList& labels, QWidget* owner);

// The page routine of the result sheets (a PrintPageProc).
void DrawVoteResultPages(print::DeviceContext& dc, VotePrintRecord record);

// Texts of a sheet: "%s%s" of szTag1 and the date ("%Y-%m-%d"), and "%s%i" of szTag2
// and the page number.
QString VotePrintDateLine(const VotePrintRecord& record);
QString VotePrintPageLine(const VotePrintRecord& record, int page);

// Cells longer than these are cut.
enum : int {
    kVotePrintNameLimit = 249,
    kVotePrintCountLimit = 4,
    kVotePrintTimeLimit = 29,
    kVotePrintCandidateLimit = 9,
    kVotePrintVotesLimit = 9,
};
