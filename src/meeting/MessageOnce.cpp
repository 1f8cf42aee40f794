/*
 * Diverts message boxes while the work runs: each is answered OK unseen, and the first text is
 * kept for Run to show or the caller to report.
 */
#include "meeting/MessageOnce.h"

#include "platform/ui/MessageBox.h"

QString CMessageOnce::Collect(const std::function<void()>& work) {
    QString first;
    bool any = false;
    ui::MessageBoxHandler outer = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest& r) {
        if (!any) {
            any = true;
            first = r.text;
        }
        return int(ui::IDOK);
    });
    work();
    // The outer handler returns before Run shows its box.
    ui::SetMessageBoxHandler(std::move(outer));
    return first;
}

void CMessageOnce::Run(const std::function<void()>& work) {
    const QString text = Collect(work);
    if (text.isEmpty() || m_bShown)
        return;
    m_bShown = true;
    ui::AfxMessageBox(text);
}
