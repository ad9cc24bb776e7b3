#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SessionHeadline.h"

namespace clavix {

// Reads the headlines (trading date, record count) of a folder's sessions on a thread of its
// own, so that listing a folder of many sessions never waits for them, and hands each one to
// the window's thread as headlineRead. A new read drops what the one before had still to tell.
class SessionHeadlineReader : public QObject {
    Q_OBJECT

public:
    explicit SessionHeadlineReader(QObject* parent = nullptr);
    ~SessionHeadlineReader() override;
    SessionHeadlineReader(const SessionHeadlineReader&) = delete;
    SessionHeadlineReader& operator=(const SessionHeadlineReader&) = delete;

    // locationFolder as the location list stores it (empty for the working directory).
    void read(const std::string& locationFolder, std::vector<std::string> fileNames);
    void stop();

signals:
    // The columns the session list shows beside the number, and why the file could not be
    // read (empty when it could).
    void headlineRead(const QString& fileName, const QStringList& columns, const QString& error);

private:
    std::jthread worker_;
    int generation_ = 0;
};

// "Fri 11 Dec 2026"; empty for none.
QString tradingDateText(const std::optional<Date>& date);
// "18,885 presses", "1 press".
QString pressCountText(std::uint32_t presses);
// The list's two columns for a headline.
QStringList headlineColumns(const SessionHeadline& headline);

}  // namespace clavix
