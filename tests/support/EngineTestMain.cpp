#include <gtest/gtest.h>

#include <QLocale>

// Display texts follow the user's locale; the tests fix one so that dates read "12/11/26".
int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
