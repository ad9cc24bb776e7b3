#include "ActivityCommand.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <charconv>
#include <iostream>
#include <memory>

#include "ActivityChartPainter.h"
#include "ActivityConditions.h"
#include "ActivityTracker.h"
#include "CommandPath.h"
#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "SafeSaveFile.h"

namespace clavix {

namespace {

std::optional<int> minutesOf(const std::string& text) {
    int minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return minutes;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csvField(const QString& text) {
    std::string utf8 = text.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        return utf8;
    }
    std::string quoted = "\"";
    for (const char c : utf8) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string slotStartText(const ActivityCounts& counts, std::size_t slot) {
    const std::int64_t start = counts.slotStart(slot);
    const std::int64_t day = start >= 0 ? start / 1440 : -((-start + 1439) / 1440);
    const Date date =
        Date::fromDayNumber(static_cast<std::int32_t>(counts.baseDay.dayNumber() + day));
    const QDate shown(date.year(), date.month(), date.day());
    return (shown.toString(Qt::ISODate) + QLatin1Char(' ') + clockText(start)).toStdString();
}

// Outside the viewer there is no location name: the store folder's name stands in.
QString pictureTitle(const LogSession& session, const ActivityRequest& request) {
    const QString store = QDir(QString::fromStdString(fullCommandPath(request.folder))).dirName();
    const QString number = QString::fromStdString(session.selection().chosenSessionNumber());
    return QStringLiteral("%1, Session No. %2: %3")
        .arg(store, number, session.engine().filterDescription());
}

void writePicture(const ActivityCounts& counts, const QString& title, const std::string& file) {
    const QImage picture = activityChartImage(counts, title, QSize(1000, 360));
    // Drawn whole in memory first, so the file is saved as every other: over a regular file
    // only, and whole or not at all.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        throw std::runtime_error("Cannot draw the picture for " + file + ": " +
                                 writer.errorString().toStdString());
    }
    saveFileBytes(QString::fromStdString(file), png);
}

}  // namespace

std::optional<ActivityRequest> parseActivityRequest(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0] != "activity") {
        return std::nullopt;
    }
    ActivityRequest request;
    request.folder = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (i + 1 == args.size()) {
            return std::nullopt;
        }
        const std::string& value = args[++i];
        const std::string& option = args[i - 1];
        if (option == "--session") {
            request.sessionFile = value;
        } else if (option == "--filter") {
            request.filterFile = value;
        } else if (option == "--by") {
            request.splitCaption = value;
        } else if (option == "--png") {
            request.pngFile = value;
        } else if (option == "--slot" && minutesOf(value)) {
            request.slotMinutes = *minutesOf(value);
        } else {
            return std::nullopt;
        }
    }
    return request;
}

void printActivity(const ActivityRequest& request, std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, {});
    ActivityTracker tracker(engine, session.tables().vtblBTN);
    // Both refuse a width or a column the pane does not offer before anything is loaded.
    tracker.setSlotMinutes(request.slotMinutes);
    if (request.splitCaption) {
        tracker.setSplitColumn(gridColumnOfCaption(*request.splitCaption));
    }
    openStoreFolder(session.selection(), request.folder, request.sessionFile, notes);
    tracker.setActive(true);

    const ActivityCounts& counts = tracker.counts();
    out << "slot start,key,presses\r\n";
    for (std::size_t slot = 0; slot < counts.slotCount; ++slot) {
        const std::string start = slotStartText(counts, slot);
        for (std::size_t column = 0; column < counts.keys.size(); ++column) {
            out << start << ','
                << (counts.splitColumn < 0 ? std::string() : csvField(counts.keys[column].text))
                << ',' << counts.count(slot, column) << "\r\n";
        }
        if (counts.otherTotal > 0) {
            out << start << ",Other," << counts.count(slot, counts.keys.size()) << "\r\n";
        }
    }
    if (request.pngFile) {
        writePicture(counts, pictureTitle(session, request), *request.pngFile);
    }
    if (counts.withoutTime > 0) {
        notes << counts.withoutTime << " presses without a date and time are not charted\n";
    }
    if (counts.outside > 0) {
        notes << counts.outside << " presses lie beyond the chart's last slot\n";
    }
}

int runActivityCommand(const ActivityRequest& request) {
    int argc = 1;
    char name[] = "clavix-dbf";
    char* argv[] = {name, nullptr};
    if (!request.pngFile) {
        const QCoreApplication application(argc, argv);
        printActivity(request, std::cout, std::cerr);
        return 0;
    }
    // The picture needs fonts, so a GUI application; offscreen where there is no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    printActivity(request, std::cout, std::cerr);
    return 0;
}

}  // namespace clavix
