// The program's entry: the toolkit's application object, then start-up.
#include <QApplication>

#include "core/ConfApp.h"

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("system"));
    theApp.InitInstance(QCoreApplication::applicationDirPath(), {});
    return 0;
}
