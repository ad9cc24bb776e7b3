// The viewer as ./demo runs it without a display: the same main window, started in the
// working directory, saved as a picture once the first session is loaded.
#include <QApplication>
#include <cstdio>

#include "DemoScreenshot.h"
#include "ErrorBox.h"
#include "formMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: clavix-demo-screenshot PICTURE.png\n");
        return 2;
    }
    QApplication::setApplicationName(QString::fromLatin1(clavix::kApplicationTitle));
    clavix::TfrmMain frmMain;
    frmMain.show();
    clavix::scheduleDemoScreenshot(frmMain, QString::fromLocal8Bit(argv[1]));
    return QApplication::exec();
}
