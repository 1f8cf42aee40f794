// The program's entry: the toolkit's application object, then start-up, which runs the
// main window. The exit status is 0, or 1 when start-up ended on a fault.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/MainDlg.h"
#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "platform/ui/MessageBox.h"

namespace {

// For automation (the tests that start the program as a child process): with
// SYSTEM_MESSAGE_LOG naming a file, every message box is written to it as one line
// of JSON (caption, text, flags) and answered as by Enter, instead of being shown.
void LogMessagesTo(const QString& file) {
    ui::SetMessageBoxHandler([file](const ui::MessageBoxRequest& r) {
        QFile log(file);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QJsonObject line{{QStringLiteral("caption"), r.caption},
                                   {QStringLiteral("text"), r.text},
                                   {QStringLiteral("flags"), int(r.flags)}};
            log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        switch (r.flags & 0x0F) {
        case ui::MB_YESNO:
            return (r.flags & ui::MB_DEFBUTTON2) ? int(ui::IDNO) : int(ui::IDYES);
        default:
            return int(ui::IDOK);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("system"));
    InstallListNames();
    if (const QString log = qEnvironmentVariable("SYSTEM_MESSAGE_LOG"); !log.isEmpty())
        LogMessagesTo(log);
    theApp.InitInstance(QCoreApplication::applicationDirPath(), [] {
        CMainDlg dlg;
        dlg.DoModal();
    });
    return theApp.ExitCode();
}
