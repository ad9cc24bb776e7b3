/*
 * Reads the headlines of session files on a worker thread and delivers them in batches to the
 * object's thread as headlineRead signals. Helper functions format a headline's trading date and
 * press count. Each read first stops the previous worker and raises a generation number, so
 * batches from an older read that are still queued are dropped when they arrive.
 */
#include "SessionHeadlineReader.h"

#include <QDate>
#include <QLocale>
#include <exception>
#include <utility>

namespace clavix {

namespace {

// Headlines go to the window's thread in batches, so that a folder of a thousand sessions
// does not queue a thousand events.
constexpr std::size_t kBatch = 64;

struct ReadHeadline {
    QString fileName;
    QStringList columns;
    QString error;
};

// A file that cannot be read still yields a row: "cannot be read" with an empty second column, and
// the exception's text as the error.
ReadHeadline readOne(const std::string& locationFolder, const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    try {
        return {name, headlineColumns(readSessionHeadline(locationFolder, fileName)), {}};
    } catch (const std::exception& error) {
        return {name,
                {SessionHeadlineReader::tr("cannot be read"), QString()},
                QString::fromLocal8Bit(error.what())};
    }
}

}  // namespace

SessionHeadlineReader::SessionHeadlineReader(QObject* parent) : QObject(parent) {}

SessionHeadlineReader::~SessionHeadlineReader() {
    stop();
}

void SessionHeadlineReader::stop() {
    // The number is raised even when no worker runs, so any batch already posted by an earlier
    // read is discarded on delivery.
    ++generation_;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void SessionHeadlineReader::read(const std::string& locationFolder,
                                 std::vector<std::string> fileNames) {
    stop();
    const int generation = generation_;
    worker_ = std::jthread([this, generation, locationFolder,
                            fileNames = std::move(fileNames)](const std::stop_token& stopped) {
        std::vector<ReadHeadline> batch;
        const auto post = [this, generation, &batch] {
            QMetaObject::invokeMethod(
                this,
                [this, generation, read = std::exchange(batch, {})] {
                    if (generation != generation_) {
                        return;
                    }
                    for (const ReadHeadline& headline : read) {
                        emit headlineRead(headline.fileName, headline.columns, headline.error);
                    }
                },
                Qt::QueuedConnection);
        };
        // Newest first: the last sessions are the ones a user looks at.
        for (auto name = fileNames.rbegin(); name != fileNames.rend(); ++name) {
            // On a stop request the worker returns at once, so a partly filled batch is never
            // posted.
            if (stopped.stop_requested()) {
                return;
            }
            batch.push_back(readOne(locationFolder, *name));
            if (batch.size() == kBatch) {
                post();
            }
        }
        if (!batch.empty()) {
            post();
        }
    });
}

QString tradingDateText(const std::optional<Date>& date) {
    if (!date) {
        return {};
    }
    return QLocale::c().toString(QDate(date->year(), date->month(), date->day()),
                                 QStringLiteral("ddd d MMM yyyy"));
}

// The count is grouped in US English form, so 1234 gives "1,234 presses"; exactly one gives the
// singular.
QString pressCountText(std::uint32_t presses) {
    if (presses == 1) {
        return SessionHeadlineReader::tr("1 press");
    }
    return SessionHeadlineReader::tr("%1 presses")
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(presses));
}

QStringList headlineColumns(const SessionHeadline& headline) {
    return {tradingDateText(headline.tradingDate), pressCountText(headline.recordCount)};
}

}  // namespace clavix
