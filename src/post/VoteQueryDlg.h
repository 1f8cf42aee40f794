#pragma once
// The vote-result query page of the post-meeting dialog: the stored results of the
// motions of one meeting in four result kinds, each with its own list — 1 yes/no votes,
// 2 elections, 3 scoring votes, 4 satisfaction polls — filled with every motion of the
// kind or only with the voted ones, exported to a workbook, and (kinds 1 and 2) printed.
//
//     CVoteQueryDlg page;
//     page.Create(dialog);                     // hidden child, texts, lists, combo
//     page.m_strMeetingName = name;            // then, each time the page is shown:
//     page.ShowForMeeting();                   // kind 0: nothing to show, export or print
//     ... the combo picks the kind, the show buttons fill its list.
//
// A motion's cells come from its result string (the colon list the vote wrote, eleven
// slots) and, for elections, its candidate string (five slots): RowCells. The lists keep
// their rows until their kind is filled again; the owner empties them (ClearLists) when
// another meeting is chosen.
//
// Printing plugs in through m_fnPrintVoteResult: while it is empty the print button
// stays disabled.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"

class QComboBox;

// What the print button hands to the printing of result sheets: the kind (1 or 2), its
// list (one sheet per row, cells read from the list), the meeting name as heading, the
// seventeen labels szTag1 ... szTag17 and the page as owner of its messages.
struct VoteQueryPrintJob {
    int nResultKind = 0;
    const CListCtrlCl* list = nullptr;
    QString title;
    QStringList labels;
    QWidget* owner = nullptr;
};

class CVoteQueryDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 182,
        IDC_VOTES_LIST = 1248,
        IDC_KIND_COMBO = 1249,
        IDC_EXPORTEXC_BUTTON = 1251,
        IDC_VOTEPUT_RETURN = 1252,
        IDC_SCORES_LIST = 1253,
        IDC_ELECTIONS_LIST = 1254,
        IDC_VIEWALL_BUTTON = 1255,
        IDC_VIEWVOTE_BUTTON = 1256,
        IDC_BUTTON_PRINT = 1400,
        IDC_STATIC_SETOVETYPE = 1581,
        IDC_POLLS_LIST = 1604,
    };
    enum Kind { KindNone = 0, KindVote = 1, KindElection = 2, KindScore = 3, KindPoll = 4 };
    static constexpr int kResultSlots = 11;
    static constexpr int kCandidateSlots = 5;

    // One motion as the page reads it (NULL columns as empty texts).
    struct Motion {
        QString name, result, pollTime, type, candidate;
    };

    explicit CVoteQueryDlg(QWidget* parent = nullptr);
    ~CVoteQueryDlg() override;

    void Create(QWidget* dialog);
    void OnInitDialog();

    // The page comes on screen for m_strMeetingName: kind 0, the yes/no list shown.
    void ShowForMeeting();
    // The combo's entry text chosen: the list of that kind shown, the print button set.
    void OnSelectKind(const QString& text);
    void OnShowAll();
    void OnShowVoted();
    void OnExportExcel();
    void OnPrint();
    void OnReturn();
    // Deletes the rows of all four lists.
    void ClearLists();

    // The cells of a motion's row numbered n in the list of the kind; empty when the
    // motion gets no row there (an election list row for a type that is no election).
    // voteTypes: the seven vote-type names VoteType1 ... VoteType7.
    static QStringList RowCells(int kind, int n, const Motion& motion, const QStringList& voteTypes);

    // The list of a kind (nullptr for kind 0) and its column headings.
    CListCtrlCl* ListOf(int kind);
    const QStringList& HeadingsOf(int kind) const { return m_headings[kind]; }
    int ResultKind() const { return m_nResultKind; }

    QString m_strMeetingName;
    QString m_strDbPath;
    int m_nResultKind = KindNone;

    QString m_strResultName[4]; // MsgResult1 ... MsgResult4
    QString m_strDateYes;
    QStringList m_strVoteType; // [Public] VoteType1 ... VoteType7
    QStringList m_strTag;      // szTag1 ... szTag17

    QComboBox* m_pComboKind = nullptr;
    CListCtrlCl m_listVotes, m_listElections, m_listScores, m_listPolls;
    CGradientButton m_btnShowAll, m_btnShowVoted, m_btnExport, m_btnReturn, m_btnPrint;

    // The printing of result sheets; empty: not in this build (the print button stays
    // disabled). Printing plugs in by setting it in the constructor.
    std::function<void(const VoteQueryPrintJob&)> m_fnPrintVoteResult;

signals:
    // The return button: the owner shows its meeting-record view.
    void ReturnRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill(bool all);
    void ShowList(int kind);

    QStringList m_headings[5];
    mutable bool m_bFirstPaint = true;
    QImage m_skin;
};
