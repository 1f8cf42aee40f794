#include "prep/CandidateDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "core/ColonList.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "prep/FieldFilter.h"

namespace {

const char* const kLabelKeys[CCandidateDlg::kNames] = {
    "IDC_STATIC_CDATEONE",  "IDC_STATIC_CDATETWO",  "IDC_STATIC_CDATETHREE",
    "IDC_STATIC_CDATEFOUR", "IDC_STATIC_CDATEFIVE",
};

} // namespace

CCandidateDlg::CCandidateDlg(QWidget* parent)
    : CSkinnedDialog(parent, DialogFlags(), DialogKeys::Default), m_btnOk(this), m_btnCancel(this) {
    setFixedSize(310, 270);
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    setWindowTitle(ReadUiText("FrmNominee", "DlgName"));

    const QFont labelFont = ui::MakeFont(QStringLiteral("微软雅黑"), 10);
    for (int i = 0; i < kNames; ++i) {
        // The fifth row starts at 18 + 4 * 38 = 170 and ends at 196, above the buttons at 216; a
        // further row would run into them.
        const int y = 18 + i * 38;
        QLabel* label = AddLabel(QRect(14, y, 112, 26), ReadUiText("FrmNominee", kLabelKeys[i]), labelFont,
                                 Qt::black, Qt::AlignRight | Qt::AlignVCenter);
        label->setObjectName(QString::number(IDC_LABEL_FIRST + i));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(IDC_NAME_FIRST + i));
        edit->setGeometry(132, y, 160, 26);
        edit->setMaxLength(kNameLength);
        label->setBuddy(edit);
        // The list separator cannot be typed into a name.
        FilterField(edit, IsListSeparator);
        m_pNames[i] = edit;
    }

    struct Button {
        CGradientButton* button;
        int id;
        const char* key;
        QRect rect;
    };
    const Button buttons[] = {
        {&m_btnOk, ui::IDOK, "IDOK", QRect(42, 216, 100, 32)},
        {&m_btnCancel, ui::IDCANCEL, "IDCANCEL", QRect(168, 216, 100, 32)},
    };
    for (const Button& b : buttons) {
        b.button->setObjectName(QString::number(b.id));
        b.button->setGeometry(b.rect);
        b.button->SetText(ReadUiText("FrmNominee", b.key));
        b.button->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b.button->SetFlatFocus(1, 1);
        b.button->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);
    }
    m_btnOk.SetDefaultButton(1);
    connect(&m_btnOk, &QAbstractButton::clicked, this, &CCandidateDlg::OnOK);
    connect(&m_btnCancel, &QAbstractButton::clicked, this, &CSkinnedDialog::reject);
}

CCandidateDlg::~CCandidateDlg() = default;

// Expects the zero-based vote type index, not the number in a VoteType key.
int CCandidateDlg::NameCount(int voteType) {
    switch (voteType) {
    case 1:
    case 2:
        return 3;
    case 3:
    case 4:
        return 5;
    default:
        return 0;
    }
}

// The fields are filled before the base class handles the event, so the dialog appears with its
// names.
void CCandidateDlg::showEvent(QShowEvent* event) {
    if (!m_bInitDone)
        OnInitDialog();
    CSkinnedDialog::showEvent(event);
}

void CCandidateDlg::OnInitDialog() {
    if (m_bInitDone)
        return;
    m_bInitDone = true;
    if (NameCount(m_nVoteType) == 3) {
        m_pNames[3]->setEnabled(false);
        m_pNames[4]->setEnabled(false);
    }
    if (!m_strCandidate.isEmpty()) {
        QString names[kNames];
        colonlist::SplitInto(m_strCandidate, names, kNames);
        for (int i = 0; i < kNames; ++i) {
            m_pNames[i]->setText(names[i]);
            m_pNames[i]->setCursorPosition(0);
        }
    }
    if (m_nVoted)
        for (QLineEdit* e : m_pNames)
            e->setEnabled(false);
}

// Enter is OK wherever the focus is (Escape is Cancel, as in every dialog).
void CCandidateDlg::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    CSkinnedDialog::keyPressEvent(event);
}

// Without this initialisation, a call before the first show would join empty fields and overwrite
// the caller's names.
void CCandidateDlg::OnOK() {
    if (!m_bInitDone)
        OnInitDialog();
    const int count = NameCount(m_nVoteType);
    if (count > 0) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << m_pNames[i]->text();
        // Blank names keep their position: 甲, blank and 丙 become "甲::丙:".
        m_strCandidate = colonlist::Join(names);
    }
    done(ui::IDOK);
}
