#pragma once
// A toolbar inside a dialog that keeps its buttons' state up to date: whenever the
// program is idle (no events waiting) and the bar is visible with a parent, every
// button's update handler runs (enable, check); a button with neither a command nor an
// update handler is disabled when SetDisableIfNoHandler(true) (the default).
//
//     CDialogToolBar m_toolBar{this};
//     m_toolBar.LoadToolBar(176, {57603, 0, 57635, ...});   // 0 = separator
//     m_toolBar.SetButtonText(32773, QStringLiteral("Bold\nBold"));  // tooltip after '\n'
//     m_toolBar.SetCheckStyle(32773);
//     m_toolBar.OnCommand(32773, [this] { m_edit.ToggleBold(); });
//     m_toolBar.OnUpdate(32773, [this](CCmdUI& ui) { ui.SetCheck(m_edit.IsBold()); });
#include <QImage>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

class QAction;

class CCmdUI {
public:
    explicit CCmdUI(int id, QAction* action) : m_nID(id), m_pAction(action) {}
    void Enable(bool on = true);
    void SetCheck(int check = 1);
    int m_nID;
    QAction* m_pAction;
    bool m_bEnableChanged = false;
};

class CDialogToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CDialogToolBar(QWidget* parent = nullptr);
    ~CDialogToolBar() override;

    // Buttons in order (0 = separator), pictures from a strip of cells (one per button,
    // in order) of the resource picture stripId.
    bool LoadToolBar(int stripId, const std::vector<int>& ids, QSize cell = QSize(16, 16));
    bool SetButtons(const QImage& strip, const std::vector<int>& ids, QSize cell = QSize(16, 16));
    // The string resource of a button: the tooltip is the part after the first '\n'.
    void SetButtonText(int id, const QString& text);
    void SetCheckStyle(int id, bool check = true);
    // The width of the separator that follows button id.
    void SetSeparatorWidthAfter(int id, int width);
    QAction* Action(int id) const;

    void OnCommand(int id, std::function<void()> handler);
    void OnUpdate(int id, std::function<void(CCmdUI&)> handler);
    void SetDisableIfNoHandler(bool disable) { m_bDisableIfNoHandler = disable; }

    // The idle update; runs by itself, callable at any time.
    void UpdateCommandUI();

signals:
    void Command(int id);

private:
    void OnIdle();
    std::map<int, QAction*> m_actions;
    std::map<int, std::function<void()>> m_commands;
    std::map<int, std::function<void(CCmdUI&)>> m_updates;
    bool m_bDisableIfNoHandler = true;
    QMetaObject::Connection m_idle;
};
