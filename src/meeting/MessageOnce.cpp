#include "meeting/MessageOnce.h"

#include "core/DbError.h"

QString CMessageOnce::Collect(const std::function<void()>& work) {
    DbErrorCollector errors;
    work();
    return errors.First();
}

bool CMessageOnce::Run(const std::function<void()>& work, QWidget* parent, const QString& what) {
    const QString text = Collect(work);
    if (text.isEmpty())
        return true;
    if (!m_bShown) {
        m_bShown = true;
        Notify(parent, what.isEmpty() ? text : what + QStringLiteral("\n") + text);
    }
    return false;
}

void CMessageOnce::Notify(QWidget* parent, const QString& text, const QString& caption) {
    m_notice.Show(parent, text, caption.isEmpty() ? ui::ApplicationTitle() : caption,
                  ui::MB_OK | ui::MB_ICONWARNING);
}
