#pragma once
// The candidate list of an election (placeholder interface: the dialog itself is not
// built yet; kBuilt tells its callers to keep their candidate buttons disabled). The
// caller sets the three inputs, runs it modally, and on ui::IDOK reads m_strCandidate.
#include <QString>

#include "controls/SkinnedDialog.h"

class CCandidateDlg : public CSkinnedDialog {
public:
    static constexpr bool kBuilt = false;

    explicit CCandidateDlg(QWidget* parent = nullptr) : CSkinnedDialog(parent) {}

    int m_nVoted = 0;       // 1: the motion has been voted, every name is read-only
    int m_nVoteType = 0;    // vote type index 0..6
    QString m_strCandidate; // the motion's candidate string (in), the edited one (out)
};
