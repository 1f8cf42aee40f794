/*
 * Hands key presses inside one dialog to its handler through an event filter on the application,
 * which the dialog owns, and consumes the presses the handler takes.
 */
#include "prep/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "controls/DialogHelpers.h"

namespace {

class DialogKeyHandlerFilter : public QObject {
public:
    DialogKeyHandlerFilter(QWidget* dialog, DialogKeyHandler handler)
        : QObject(dialog), m_dialog(dialog), m_handler(std::move(handler)) {
        // Filters installed later run first: this one comes before the skeleton's.
        qApp->installEventFilter(this);
    }
    ~DialogKeyHandlerFilter() override {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter also sees the key press delivered to the QWindow; letting only
        // widgets through keeps the cast below valid.
        if (event->type() != QEvent::KeyPress || !IsDialogKeyEvent(event) || !watched->isWidgetType() ||
            !m_dialog || !m_handler)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w != m_dialog && !m_dialog->isAncestorOf(w))
            return false;
        if (!m_handler(w, static_cast<QKeyEvent*>(event)->key()))
            return false;
        event->accept();
        return true;
    }

private:
    // Turns null while the dialog is being destroyed, before its children, this filter among them,
    // are deleted.
    QPointer<QWidget> m_dialog;
    DialogKeyHandler m_handler;
};

} // namespace

void HandleDialogKeys(QWidget* dialog, DialogKeyHandler handler) {
    if (dialog)
        new DialogKeyHandlerFilter(dialog, std::move(handler));
}
