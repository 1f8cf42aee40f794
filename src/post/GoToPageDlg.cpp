#include "post/GoToPageDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {
constexpr const char* kSection = "FrmSysPre";
constexpr int kMinNumber = 1;
constexpr int kMaxNumber = 9999;

// The spin button beside the edit: only its arrows show.
class CSpinButton : public QSpinBox {
public:
    explicit CSpinButton(QWidget* parent) : QSpinBox(parent) {
        lineEdit()->setVisible(false);
        // With 5 pages, a step up from 5 gives 1 and a step down from 1 gives 5.
        setWrapping(true);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
};
} // namespace

CGoToPageDlg::CGoToPageDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The title is the caption of the toolbar button that opens it.
    setWindowTitle(ReadUiText(kSection, "BtnGoTo"));
    setFixedSize(220, 96);
    setFont(ui::MakeFont(QStringLiteral("宋体"), 9));
    m_pLabel = new QLabel(QStringLiteral("页码："), this);
    m_pLabel->setGeometry(16, 18, 60, 22);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setGeometry(80, 18, 90, 22);
    m_pSpin = new CSpinButton(this);
    m_pSpin->setGeometry(170, 18, 18, 22);
    m_pSpin->setFocusPolicy(Qt::NoFocus);
    m_pOK = new QPushButton(QStringLiteral("确定"), this);
    m_pOK->setGeometry(24, 58, 80, 26);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("取消"), this);
    m_pCancel->setGeometry(116, 58, 80, 26);
    m_pLabel->setBuddy(m_pEdit);
    m_pEdit->installEventFilter(this);
    connect(m_pOK, &QPushButton::clicked, this, &CGoToPageDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CGoToPageDlg::OnCancel);
    connect(m_pSpin, &QSpinBox::valueChanged, this, [this](int v) { m_pEdit->setText(QString::number(v)); });
}

CGoToPageDlg::~CGoToPageDlg() = default;

int CGoToPageDlg::DoModal() {
    // Reads m_nPageCount and m_nCurrentPage anew on each run, so the caller sets them before
    // DoModal.
    OnInitDialog();
    return exec();
}

void CGoToPageDlg::OnInitDialog() {
    m_pLabel->setText(ReadUiText(kSection, "IDC_PAGE_NUMBER"));
    m_pOK->setText(ReadUiText(kSection, "BTN_OK"));
    m_pCancel->setText(ReadUiText(kSection, "BTN_CANCEL"));
    m_pSpin->setAccessibleName(m_pLabel->text());
    m_pEdit->setAccessibleName(m_pLabel->text());
    // setRange and setValue can both emit valueChanged, whose handler would write into the edit.
    m_pSpin->blockSignals(true);
    m_pSpin->setRange(1, std::max(1, m_nPageCount));
    m_pSpin->setValue(m_nCurrentPage);
    m_pSpin->blockSignals(false);
    m_nPageNumber = m_nCurrentPage;
    ShowNumber(m_nPageNumber);
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

int CGoToPageDlg::Clamp(int n) const {
    // The upper bound is applied first, so a page count of 0 still yields 1: 7 becomes 0, then 1.
    if (n > m_nPageCount)
        n = m_nPageCount;
    if (n <= 0)
        n = 1;
    return n;
}

void CGoToPageDlg::ShowNumber(int n) {
    m_pEdit->setText(QString::number(n));
    m_pSpin->blockSignals(true);
    m_pSpin->setValue(n);
    m_pSpin->blockSignals(false);
}

void CGoToPageDlg::OnKillFocusEdit() {
    m_nPageNumber = Clamp(text::WToI(m_pEdit->text()));
    ShowNumber(m_nPageNumber);
}

void CGoToPageDlg::OnOK() {
    // An integer: blanks, a sign and digits, nothing else.
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    const QString typed = m_pEdit->text();
    // Nine digits at most keep the number below 1000000000, which fits a 32-bit int.
    if (!integer.match(typed).hasMatch()) {
        ui::AfxMessageBox(ReadUiText(kSection, "MsgInteger"), ui::MB_ICONWARNING);
    } else {
        m_nPageNumber = text::WToI(typed);
        if (m_nPageNumber < kMinNumber || m_nPageNumber > kMaxNumber)
            ui::AfxMessageBox(ReadUiText(kSection, "MsgIntegerRange"), ui::MB_ICONWARNING);
    }
    // With 20 pages, 150 passes the range check above without a message and becomes 20 here.
    m_nPageNumber = Clamp(m_nPageNumber);
    ShowNumber(m_nPageNumber);
    m_nChosenPage = m_nPageNumber;
    // done is called directly because accept and reject are overridden to do nothing.
    done(ui::IDOK);
}

void CGoToPageDlg::OnCancel() {
    done(0);
}

bool CGoToPageDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pEdit) {
        if (event->type() == QEvent::FocusOut) {
            OnKillFocusEdit();
        } else if (event->type() == QEvent::KeyPress) {
            // The arrow keys in the edit move the spin (wrapping at the ends).
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // The spin first takes the typed number silently; stepBy then emits valueChanged,
                // which writes the result into the edit. With 5 pages, a typed 12 becomes 5 and Up
                // wraps it to 1.
                m_pSpin->blockSignals(true);
                m_pSpin->setValue(Clamp(text::WToI(m_pEdit->text())));
                m_pSpin->blockSignals(false);
                m_pSpin->stepBy(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    // The focus loss is passed on as well, so the edit still does its own handling of it.
    return QDialog::eventFilter(watched, event);
}

void CGoToPageDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape do nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CGoToPageDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}
