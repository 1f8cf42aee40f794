#include "core/DbError.h"

#include "core/UiText.h"
#include "platform/ui/MessageBox.h"

namespace {

DbErrorCollector*& Innermost() {
    static DbErrorCollector* c = nullptr;
    return c;
}

QString Trimmed(QString text) {
    while (text.endsWith(u'\n') || text.endsWith(u'\r') || text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

QString DbText(const char* key, const char* english) {
    const QString text = ReadUiText("DbError", key);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

QString DbReasonText(db::ErrorKind kind) {
    switch (kind) {
    case db::ErrorKind::Missing:
        return DbText("ReasonMissing", "the file is missing");
    case db::ErrorKind::NotAFile:
        return DbText("ReasonNotFile", "it is not a file");
    case db::ErrorKind::Busy:
        return DbText("ReasonBusy", "another program is using the file");
    case db::ErrorKind::ReadOnly:
        return DbText("ReasonReadOnly", "the file or its folder cannot be written");
    case db::ErrorKind::Permission:
        return DbText("ReasonPermission", "the program may not read and write the file");
    case db::ErrorKind::Damaged:
        return DbText("ReasonDamaged", "the file is damaged or is not a database");
    case db::ErrorKind::Schema:
        return DbText("ReasonSchema", "the database lacks a table or column the program needs");
    case db::ErrorKind::Full:
        return DbText("ReasonFull", "the disk is full");
    case db::ErrorKind::Io:
        return DbText("ReasonIo", "the file could not be read or written");
    case db::ErrorKind::None:
    case db::ErrorKind::Other:
        break;
    }
    return DbText("ReasonOther", "the database refused the operation");
}

QString DbErrorMessage(const QString& file, DbAction action, const db::Error& error) {
    QString what;
    switch (action) {
    case DbAction::Open:
        what = DbText("ActOpen", "opening");
        break;
    case DbAction::Read:
        what = DbText("ActRead", "reading");
        break;
    case DbAction::Write:
        what = DbText("ActWrite", "writing");
        break;
    }
    // One multi-argument arg(): a "%1" in a meeting's name stays as it is.
    QString text = DbText("MsgDbError", "The database \"%1\" failed while %2: %3.")
                       .arg(file, what, DbReasonText(error.kind));
    const QString raw = Trimmed(error.text);
    if (!raw.isEmpty())
        text += RawSuffix(raw);
    return text;
}

QString RawSuffix(const QString& raw) {
    const QString format = DbText("MsgDbRaw", "(%1)");
    // A Latin parenthesis follows the text after a blank; a full-width one needs none.
    return (format.startsWith(u'(') ? QStringLiteral(" ") : QString()) + format.arg(raw);
}

void ReportDbError(const QString& file, DbAction action, const db::Error& error) {
    ReportDbMessage(DbErrorMessage(file, action, error));
}

void ReportDbMessage(const QString& text, QWidget* parent, const QString& caption) {
    // Each collector keeps the text; one that shows the first error of an action
    // passes that one on as if it were not there.
    for (DbErrorCollector* c = Innermost(); c; c = c->m_outer) {
        const bool passOn = c->m_bShowFirst && c->m_messages.isEmpty();
        c->m_messages << text;
        if (!passOn)
            return;
    }
    if (caption.isEmpty() && !parent)
        ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONWARNING);
    else
        ui::MessageBox(parent, text, caption, ui::MB_OK | ui::MB_ICONWARNING);
}

DbErrorCollector::DbErrorCollector() : m_outer(Innermost()) {
    Innermost() = this;
}

DbErrorCollector::DbErrorCollector(bool showFirst) : m_outer(Innermost()), m_bShowFirst(showFirst) {
    Innermost() = this;
}

DbErrorCollector::~DbErrorCollector() {
    Innermost() = m_outer;
}
