#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

// Follow mode's watcher and timer need an application; display texts follow the user's
// locale, which the tests fix so that dates read "12/11/26".
int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
