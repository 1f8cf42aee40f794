// The program's entry: the toolkit's application object, then start-up, which runs the
// main window.
#include <QApplication>

#include "app/MainDlg.h"
#include "core/ConfApp.h"

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("system"));
    theApp.InitInstance(QCoreApplication::applicationDirPath(), [] {
        CMainDlg dlg;
        dlg.DoModal();
    });
    return 0;
}
