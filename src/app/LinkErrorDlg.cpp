#include "app/LinkErrorDlg.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/ResPicture.h"
#include "core/UiText.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {
constexpr ui::COLORREF kBack = 0xF8F8F5;
constexpr int kLineGap = 4;

// The four lines use consecutive ids from IDC_ERRCLEW1, 1582 to 1585, because the constructor
// finds them by adding the loop index.
constexpr ControlPlace kPlaces[] = {
    {CLinkErrorDlg::IDC_PICTURE, 16, 16, 96, 96},         {CLinkErrorDlg::IDC_ERRCLEW1, 128, 18, 326, 30},
    {CLinkErrorDlg::IDC_ERRCLEW1 + 1, 128, 52, 326, 30},  {CLinkErrorDlg::IDC_ERRCLEW1 + 2, 128, 86, 326, 30},
    {CLinkErrorDlg::IDC_ERRCLEW1 + 3, 128, 120, 326, 30}, {CLinkErrorDlg::IDOK_, 248, 196, 96, 32},
    {CLinkErrorDlg::IDC_ERROR_JUMP, 356, 196, 96, 32},
};
} // namespace

CLinkErrorDlg::CLinkErrorDlg(QWidget* parent) : CSkinnedDialog(parent) {
    setFixedSize(470, 250);
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(ui::ToQColor(kBack));

    m_pPicture = new QLabel(this);
    m_pPicture->setPixmap(QPixmap::fromImage(LoadResImage(IDC_PICTURE)));
    m_pPicture->setGeometry(PlaceOf(kPlaces, IDC_PICTURE));

    const QFont lineFont = ui::MakeFont(QStringLiteral("微软雅黑"), 10);
    for (int i = 0; i < 4; ++i) {
        m_pLines[i] = AddLabel(PlaceOf(kPlaces, IDC_ERRCLEW1 + i), QString(), lineFont);
        m_pLines[i]->setWordWrap(true);
    }
    m_pOk = new QPushButton(QStringLiteral("确定"), this);
    m_pOk->setGeometry(PlaceOf(kPlaces, IDOK_));
    m_pOk->setDefault(true);
    m_pGoOn = new QPushButton(this);
    m_pGoOn->setGeometry(PlaceOf(kPlaces, IDC_ERROR_JUMP));

    setWindowTitle(ReadUiText("FrmError", "DlgError"));
    m_pOk->setText(ReadUiText("FrmError", "IDOK"));
    m_pLines[0]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW1"));
    m_pLines[1]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW2"));
    m_pLines[2]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW3"));
    m_pLines[3]->setText(ReadUiText("FrmError", "IDC_STATIC_ERRCLEW4"));
    m_pGoOn->setText(ReadUiText("FrmError", "IDC_ERROR_JUMP"));
    PlaceLines();

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        m_bGoOn = 0;
        done(ui::IDOK);
    });
    connect(m_pGoOn, &QPushButton::clicked, this, &CLinkErrorDlg::OnGoOn);
}

CLinkErrorDlg::~CLinkErrorDlg() = default;

// A line whose text wraps takes the height it needs at its own font, and the lines below
// move down by as much, while all still end above the buttons; where they would not, the
// lines keep their places and a text that does not fit is drawn smaller.
void CLinkErrorDlg::PlaceLines() {
    QRect places[4];
    int bottom = 0;
    for (int i = 0; i < 4; ++i) {
        QRect r = PlaceOf(kPlaces, IDC_ERRCLEW1 + i);
        r.moveTop(std::max(r.top(), bottom + kLineGap));
        r.setHeight(std::max(r.height(), m_pLines[i]->heightForWidth(r.width())));
        places[i] = r;
        bottom = r.bottom() + 1;
    }
    if (bottom + kLineGap > PlaceOf(kPlaces, IDOK_).top())
        return;
    for (int i = 0; i < 4; ++i)
        m_pLines[i]->setGeometry(places[i]);
}

void CLinkErrorDlg::OnGoOn() {
    m_bGoOn = 1;
    done(ui::IDOK);
}
