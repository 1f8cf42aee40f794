/*
 * Swallows Enter and Escape for a whole dialog, and enables or shows the controls that lie over a
 * frame. The key filter sits on the application object, so it sees a key before the focused child
 * does, and then narrows it down to its own dialog. The frame functions share one template that
 * picks children by screen rectangle.
 */
#include "controls/DialogHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/GdiRect.h"

namespace {

class DialogKeyFilter : public QObject {
public:
    static constexpr const char* kName = "FilterDialogKeys";
    // Being a child of the dialog, the filter dies with it; the object name is what
    // FilterDialogKeys looks for.
    explicit DialogKeyFilter(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
        setObjectName(QLatin1String(kName));
        qApp->installEventFilter(this);
    }
    ~DialogKeyFilter() override {
        // qApp is null once the application object is gone.
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter also sees objects that are not widgets, which must be ruled out
        // before the cast.
        if (!IsDialogKeyEvent(event) || !m_dialog || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // isAncestorOf stops at window borders, so a message box parented to the dialog does not
        // match.
        if (w != m_dialog && !m_dialog->isAncestorOf(w))
            return false;
        // A shortcut probe accepted means "the widget takes the key itself", so no
        // shortcut fires; the key press that follows is swallowed here too.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_dialog;
};

// Global coordinates make the frame and the children comparable.
ui::RECT ScreenRect(const QWidget* w) {
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return ui::ToRECT(QRect(topLeft, w->size()));
}

template <typename F> void ForControlsInFrame(QWidget* dialog, QWidget* frame, F&& apply) {
    if (!dialog || !frame)
        return;
    const ui::RECT frameRect = ScreenRect(frame);
    // Iterates over a copy of the list, so apply may change the dialog's children.
    const QObjectList children = dialog->children();
    for (QObject* o : children) {
        if (!o->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(o);
        if (child->isWindow())
            continue;
        // Only the geometry counts, not visibility, so hidden controls are found and can be shown
        // again.
        if (ui::IntersectRect(nullptr, ScreenRect(child), frameRect))
            apply(child);
    }
}

} // namespace

bool IsDialogKeyEvent(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

void FilterDialogKeys(QWidget* dialog) {
    // One filter per dialog: a repeated call does nothing.
    if (!dialog ||
        dialog->findChild<QObject*>(QLatin1String(DialogKeyFilter::kName), Qt::FindDirectChildrenOnly))
        return;
    new DialogKeyFilter(dialog);
}

void EnableControlsInFrame(QWidget* dialog, QWidget* frame, bool enable) {
    ForControlsInFrame(dialog, frame, [enable](QWidget* w) { w->setEnabled(enable); });
}

void ShowControlsInFrame(QWidget* dialog, QWidget* frame, int nCmdShow) {
    ForControlsInFrame(dialog, frame, [nCmdShow](QWidget* w) { w->setVisible(nCmdShow != SW_HIDE); });
}
