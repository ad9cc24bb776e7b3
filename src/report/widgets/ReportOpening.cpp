/*
 * Reads a report file on a separate thread while a local event loop keeps the window painting,
 * with its commands disabled by a scoped guard. The opened report or the caught exception is
 * carried back to the calling thread.
 */
#include "ReportOpening.h"

#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>

#include "ReportFile.h"

namespace clavix {

namespace {

// Takes commands from the window while it lives, and gives them back however the read ends.
class CommandsHeld {
public:
    // Remembers whether the window was enabled, so a window that was disabled before the read
    // stays disabled after it.
    explicit CommandsHeld(QWidget& window) : window_(window), wasEnabled_(window.isEnabled()) {
        window_.setEnabled(false);
    }
    ~CommandsHeld() { window_.setEnabled(wasEnabled_); }
    CommandsHeld(const CommandsHeld&) = delete;
    CommandsHeld& operator=(const CommandsHeld&) = delete;

private:
    QWidget& window_;
    bool wasEnabled_;
};

}  // namespace

BuiltReport openReportWhileLive(const QString& fileName, QWidget& window) {
    std::optional<BuiltReport> opened;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> reader(QThread::create([&] {
        try {
            opened = openReport(fileName);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    {
        const CommandsHeld held(window);
        QEventLoop waiting;
        QObject::connect(reader.get(), &QThread::finished, &waiting, &QEventLoop::quit);
        reader->start();
        waiting.exec();
        // Waits until the thread has fully ended before its object is destroyed and before opened
        // is read.
        reader->wait();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*opened);
}

}  // namespace clavix
