#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

// Reports lay out text, which needs fonts and so a GUI application; no display is needed.
// The locale is fixed so that dates read "12/11/26".
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
