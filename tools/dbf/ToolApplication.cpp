/*
 * Wraps a command's work in a Qt application, either a core one or a GUI one, unless an
 * application is already running. While the tool's own application exists, a scoped message
 * handler keeps only critical and fatal Qt messages, prefixed with the tool's name. For a GUI
 * application with no display named, the offscreen platform is selected before construction.
 */
#include "ToolApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace clavix {

namespace {

// Debug, info and warning messages are dropped; critical and fatal ones go to standard error as
// "clavix-dbf: " followed by the message.
void keepCommandWordsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "clavix-dbf: %s\n", message.toLocal8Bit().constData());
    }
}

// Puts the previous handler back however the work ends.
class MessageHandlerScope {
public:
    // The handler is swapped in on construction, and the destructor restores the previous one,
    // even when work throws.
    MessageHandlerScope() : previous_(qInstallMessageHandler(keepCommandWordsOnly)) {}
    ~MessageHandlerScope() { qInstallMessageHandler(previous_); }
    MessageHandlerScope(const MessageHandlerScope&) = delete;
    MessageHandlerScope& operator=(const MessageHandlerScope&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

void runInApplication(ToolApplicationKind kind, const std::function<void()>& work) {
    // With an application already running, the work runs inside it as it is: no handler swap and
    // no platform change.
    if (QCoreApplication::instance() != nullptr) {
        work();
        return;
    }
    const MessageHandlerScope handler;
    // Offscreen is forced only when neither a platform nor an X11 or Wayland display is named; an
    // explicit QT_QPA_PLATFORM is kept.
    if (kind == ToolApplicationKind::Gui && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // argc and argv must stay valid for the application's whole life, as Qt requires; they live in
    // this scope until after the application is destroyed.
    int argc = 1;
    char name[] = "clavix-dbf";
    char* argv[] = {name, nullptr};
    // Declared after the handler scope, so the application is destroyed first and the previous
    // handler is reinstalled after it.
    const std::unique_ptr<QCoreApplication> application =
        kind == ToolApplicationKind::Gui ? std::make_unique<QGuiApplication>(argc, argv)
                                         : std::make_unique<QCoreApplication>(argc, argv);
    work();
}

}  // namespace clavix
