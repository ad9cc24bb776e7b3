#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about each window call it ignores (raise, size hints); those
// warnings would hide the ones that matter.
void skipOffscreenNotices(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support"))) {
        defaultHandler(type, context, message);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Test discovery runs this program outside CTest's environment; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    defaultHandler = qInstallMessageHandler(skipOffscreenNotices);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
