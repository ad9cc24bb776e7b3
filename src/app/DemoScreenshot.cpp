/*
 * Waits until the main window is on screen, grabs it into a PNG, saves that to the given path and
 * prints the path and the three status bar texts. It then ends the event loop with 0, or with 1
 * when the picture cannot be drawn or saved. A timer polls every kPollMs until the window is
 * exposed or kExposeTimeoutMs has passed, then waits kSettleMs more before the grab.
 */
#include "DemoScreenshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <stdexcept>

#include "SafeSaveFile.h"
#include "formMain.h"

namespace clavix {

namespace {

constexpr int kPollMs = 50;
// Once mapped, the window gets a few rounds of events to paint before it is grabbed.
constexpr int kSettleMs = 300;
constexpr int kExposeTimeoutMs = 10000;

void saveAndQuit(TfrmMain& frmMain, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    try {
        // The picture is drawn into memory first, so nothing is written when the grab fails.
        if (!frmMain.grab().save(&buffer, "PNG")) {
            throw std::runtime_error("the picture cannot be drawn");
        }
        saveFileBytes(path, png);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not save the main window to %s: %s\n", qPrintable(path),
                     error.what());
        QCoreApplication::exit(1);
        return;
    }
    std::printf("Main window saved to %s\n", qPrintable(path));
    std::printf("Status bar: \"%s\" \"%s\" \"%s\"\n", qPrintable(frmMain.spSession()->text()),
                qPrintable(frmMain.spRecCount()->text()),
                qPrintable(frmMain.spRecCountGrid()->text()));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

}  // namespace

void scheduleDemoScreenshot(TfrmMain& frmMain, const QString& path) {
    auto* poll = new QTimer(&frmMain);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &frmMain, [&frmMain, poll, path, waited] {
        const QWindow* window = frmMain.windowHandle();
        const bool exposed = window != nullptr && window->isExposed();
        // After the timeout the grab goes ahead even if the window never became exposed.
        if (!exposed && waited.elapsed() < kExposeTimeoutMs) {
            return;
        }
        poll->stop();
        QTimer::singleShot(kSettleMs, &frmMain, [&frmMain, path] { saveAndQuit(frmMain, path); });
    });
    poll->start(kPollMs);
}

}  // namespace clavix
