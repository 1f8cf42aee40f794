#include "screen/ScreenDlg.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"

namespace {

// The window's first size: 537 x 281 dialog units of its Arial 9 pt font.
QSize TemplateSize(const QFont& font) {
    const QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (fm.horizontalAdvance(letters) / 26 + 1) / 2;
    const int baseY = fm.height();
    return {537 * baseX / 4, 281 * baseY / 8};
}

} // namespace

CScreenDlg::CScreenDlg()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      m_wndText(this), m_wndChart(this), m_wndGrid(this) {
    setObjectName(QStringLiteral("CScreenDlg"));
    // The audience's window neither takes the operator's keyboard when it appears nor
    // keeps the program alive on its own.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    setFont(font);
    resize(TemplateSize(font));

    m_wndText.setObjectName(QStringLiteral("IDC_SCREEN_TEXT"));
    m_wndText.setAccessibleName(ReadUiText("Texts", "ScreenText"));
    m_wndText.setFrameShape(QFrame::NoFrame);
    m_wndText.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wndText.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wndText.document()->setDefaultFont(font);
    // The audience reads this text; only the program writes it.
    m_wndText.setReadOnly(true);
    m_wndText.setContextMenuPolicy(Qt::NoContextMenu);
    m_wndText.setTextInteractionFlags(Qt::NoTextInteraction);
    m_wndText.setFocusPolicy(Qt::NoFocus);
    m_wndChart.setObjectName(QStringLiteral("IDC_SCREEN_CHART"));
    m_wndGrid.setObjectName(QStringLiteral("IDC_SCREEN_GRID"));
    for (QWidget* panel : {static_cast<QWidget*>(&m_wndText), static_cast<QWidget*>(&m_wndChart),
                           static_cast<QWidget*>(&m_wndGrid)})
        panel->setGeometry(rect());

    // Created hidden, the text panel the one visible child.
    m_wndChart.hide();
    m_wndGrid.hide();
    hide();
}

CScreenDlg::~CScreenDlg() = default;

CScreenDlg* CScreenDlg::CreateScreenWindow() {
    if (!theApp.m_pScreenWnd)
        theApp.m_pScreenWnd = new CScreenDlg;
    return theApp.m_pScreenWnd;
}

QScreen* CScreenDlg::SecondMonitor() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            return screen;
    return nullptr;
}

QPoint CScreenDlg::SecondMonitorOrigin() {
    if (const QScreen* second = SecondMonitor())
        return second->geometry().topLeft();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return QPoint(primary ? primary->geometry().width() : 0, 0);
}

void CScreenDlg::PlaceOnSecondMonitor(int width, int height) {
    // A monitor of another X screen has its own coordinates: the window moves there
    // first. A shown window is made anew on that screen, so it is hidden for the move
    // and shown again at its place.
    QScreen* second = SecondMonitor();
    if (second && !windowHandle())
        create();
    const bool move = second && windowHandle() && windowHandle()->screen() != second;
    const bool shown = isVisible();
    if (move) {
        if (shown)
            hide();
        windowHandle()->setScreen(second);
    }
    setGeometry(QRect(SecondMonitorOrigin(), QSize(width, height)));
    m_wndText.setGeometry(0, 0, width, height);
    if (move && shown)
        show();
    update();
}

void CScreenDlg::ShowTextPanel() {
    m_wndText.show();
    m_wndChart.hide();
    m_wndGrid.hide();
}

void CScreenDlg::ShowChartPanel(int width, int height) {
    m_wndChart.show();
    m_wndText.hide();
    m_wndGrid.hide();
    m_wndChart.setGeometry(0, 0, width, height);
    m_wndChart.update();
}

void CScreenDlg::ShowNameGridPanel(int width, int height) {
    m_wndGrid.show();
    m_wndText.hide();
    m_wndChart.hide();
    m_wndGrid.setGeometry(0, 0, width, height);
    m_wndGrid.update();
}

void CScreenDlg::ClearText() {
    m_wndText.SetSel(0, -1);
    m_wndText.Clear();
}

void CScreenDlg::SetTextBackColor(ui::COLORREF colour) {
    m_wndText.SetBackgroundColor(colour & 0xFFFFFF);
}

void CScreenDlg::SetTextColor(ui::COLORREF colour) {
    QPalette p = m_wndText.palette();
    p.setColor(QPalette::Text, ui::ToQColor(colour & 0xFFFFFF));
    m_wndText.setPalette(p);
}

ui::COLORREF CScreenDlg::GetTextColor() const {
    return ui::FromQColor(m_wndText.palette().color(QPalette::Text));
}

void CScreenDlg::LoadRtfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !m_wndText.StreamInRtf(file)) {
        // A banner or text file that went missing: the panel stays empty.
        m_wndText.SetSel(0, -1);
        m_wndText.Clear();
        m_wndText.document()->clearUndoRedoStacks();
    }
    m_wndText.SetModify(false);
}

// The shown panel covers the window; there is nothing of its own to draw.
void CScreenDlg::paintEvent(QPaintEvent*) {}
