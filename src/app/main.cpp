#include <QApplication>

#include "ErrorBox.h"
#include "formMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(clavix::kApplicationTitle));
    clavix::TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
