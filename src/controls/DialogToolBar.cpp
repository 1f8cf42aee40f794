#include "controls/DialogToolBar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include "controls/ResPicture.h"
#include "platform/ui/SysColor.h"

void CCmdUI::Enable(bool on) {
    // Set even when the state stays the same: it tells UpdateCommandUI that the handler has
    // decided, so the default rule is skipped.
    m_bEnableChanged = true;
    if (m_pAction && m_pAction->isEnabled() != on)
        m_pAction->setEnabled(on);
}

void CCmdUI::SetCheck(int check) {
    if (!m_pAction)
        return;
    // A plain action has no check state to show, so the first SetCheck makes it checkable, and it
    // stays so.
    if (!m_pAction->isCheckable())
        m_pAction->setCheckable(true);
    if (m_pAction->isChecked() != (check != 0))
        m_pAction->setChecked(check != 0);
}

namespace {

// The picture of a disabled button: its shape in a light grey, so that on the bar's button
// face it reads as unavailable next to the dark pictures of the enabled buttons.
QPixmap DisabledPicture(const QImage& picture) {
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0)
                continue;
            const int g = 150 + qGray(line[x]) * 90 / 255;
            line[x] = qRgba(g, g, g, a);
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

CDialogToolBar::CDialogToolBar(QWidget* parent) : QToolBar(parent) {
    // The bar stands on the button face whatever the window behind it, as a toolbar does.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::SysColor(ui::COLOR_BTNFACE));
    pal.setColor(QPalette::Button, ui::SysColor(ui::COLOR_BTNFACE));
    setPalette(pal);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        m_idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CDialogToolBar::OnIdle);
}

CDialogToolBar::~CDialogToolBar() {
    // Cut here because the QObject base would drop the connection only after the maps are
    // destroyed.
    disconnect(m_idle);
}

bool CDialogToolBar::LoadToolBar(int stripId, const std::vector<int>& ids, QSize cell) {
    return SetButtons(LoadResImage(stripId), ids, cell);
}

bool CDialogToolBar::SetButtons(const QImage& strip, const std::vector<int>& ids, QSize cell) {
    clear();
    m_actions.clear();
    setIconSize(cell);
    int image = 0;
    for (int id : ids) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* a = addAction(QString());
        a->setData(id);
        if (!strip.isNull()) {
            const QRect r(image * cell.width(), 0, cell.width(), cell.height());
            if (strip.rect().contains(r)) {
                const QImage picture = strip.copy(r);
                QIcon icon(QPixmap::fromImage(picture));
                icon.addPixmap(DisabledPicture(picture), QIcon::Disabled);
                a->setIcon(icon);
            }
        }
        ++image;
        connect(a, &QAction::triggered, this, [this, id] {
            if (const auto it = m_commands.find(id); it != m_commands.end() && it->second)
                it->second();
            emit Command(id);
            UpdateCommandUI();
        });
        m_actions[id] = a;
    }
    UpdateCommandUI();
    return !strip.isNull();
}

void CDialogToolBar::SetButtonText(int id, const QString& text) {
    QAction* a = Action(id);
    if (!a)
        return;
    // "Make bold\nBold" gives the tip "Bold"; text without a line break is used whole.
    const int nl = text.indexOf(u'\n');
    const QString tip = nl >= 0 ? text.mid(nl + 1) : text;
    a->setText(tip.trimmed());
    a->setToolTip(tip);
}

void CDialogToolBar::SetCheckStyle(int id, bool check) {
    if (QAction* a = Action(id))
        a->setCheckable(check);
}

void CDialogToolBar::SetSeparatorWidthAfter(int id, int width) {
    const QList<QAction*> list = actions();
    for (int i = 0; i + 1 < list.size(); ++i)
        if (list[i]->data().toInt() == id && list[i + 1]->isSeparator()) {
            if (QWidget* w = widgetForAction(list[i + 1]))
                w->setFixedWidth(width);
            return;
        }
}

QAction* CDialogToolBar::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CDialogToolBar::OnCommand(int id, std::function<void()> handler) {
    m_commands[id] = std::move(handler);
}

void CDialogToolBar::OnUpdate(int id, std::function<void(CCmdUI&)> handler) {
    m_updates[id] = std::move(handler);
}

void CDialogToolBar::OnIdle() {
    if (isVisible() && parentWidget())
        UpdateCommandUI();
}

void CDialogToolBar::UpdateCommandUI() {
    // Update handlers must not call SetButtons, which clears the map being walked here.
    for (const auto& [id, action] : m_actions) {
        CCmdUI ui(id, action);
        if (const auto it = m_updates.find(id); it != m_updates.end() && it->second)
            it->second(ui);
        // A handler that only calls SetCheck leaves enabling to this rule: the button is enabled
        // if a command is registered for it or the option is off.
        if (!ui.m_bEnableChanged)
            ui.Enable(!m_bDisableIfNoHandler || m_commands.count(id) != 0);
    }
}
