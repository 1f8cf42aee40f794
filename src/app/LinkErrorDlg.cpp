#include "app/LinkErrorDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "controls/ResPicture.h"
#include "core/UiText.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace {
constexpr ui::COLORREF kBack = 0xF8F8F5;
}

CLinkErrorDlg::CLinkErrorDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setFixedSize(470, 250);
    setWindowTitle(QStringLiteral("Dialog"));
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    setFont(font);

    m_pPicture = new QLabel(this);
    m_pPicture->setPixmap(QPixmap::fromImage(LoadResImage(IDC_PICTURE)));
    m_pPicture->setGeometry(16, 16, 96, 96);

    for (int i = 0; i < 4; ++i) {
        m_pLines[i] = new QLabel(this);
        m_pLines[i]->setGeometry(128, 18 + i * 34, 326, 30);
        m_pLines[i]->setWordWrap(true);
        m_pLines[i]->setFont(ui::MakeFont(QStringLiteral("微软雅黑"), 10));
        m_pLines[i]->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    }
    m_pOk = new QPushButton(QStringLiteral("确定"), this);
    m_pOk->setGeometry(248, 196, 96, 32);
    m_pOk->setDefault(true);
    m_pGoOn = new QPushButton(this);
    m_pGoOn->setGeometry(356, 196, 96, 32);

    setWindowTitle(ReadUiText("FrmError", "DlgError"));
    m_pOk->setText(ReadUiText("FrmError", "IDOK"));
    m_pLines[0]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW1"));
    m_pLines[1]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW2"));
    m_pLines[2]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW3"));
    m_pLines[3]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW4"));
    m_pGoOn->setText(ReadUiText("FrmError", "IDC_ERROR_JUMP"));

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        m_bGoOn = 0;
        accept();
    });
    connect(m_pGoOn, &QPushButton::clicked, this, &CLinkErrorDlg::OnGoOn);
}

CLinkErrorDlg::~CLinkErrorDlg() = default;

void CLinkErrorDlg::OnGoOn() {
    m_bGoOn = 1;
    accept();
}

void CLinkErrorDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::ToQColor(kBack));
}
