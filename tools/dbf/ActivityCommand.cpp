/*
 * Carries out the activity command without the viewer. printActivity loads a session as the viewer
 * does and applies the filter file. An ActivityTracker then counts the passing presses per time
 * slot and key. The counts are written as CSV to out, remarks go to notes, and a PNG chart is
 * drawn when an output file is named. The tracker's slot width and split column are set before
 * openRequest, so a bad choice fails before anything is loaded. setActive comes after the load, so
 * the counts cover the loaded session. runActivityCommand wraps all of this in a core application,
 * or in a GUI one when there is a picture to draw.
 */
#include "ActivityCommand.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QImageWriter>
#include <ostream>

#include "ActivityChartPainter.h"
#include "ActivityConditions.h"
#include "ActivityTracker.h"
#include "CommandPath.h"
#include "CsvField.h"
#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "OutputCheck.h"
#include "SafeSaveFile.h"
#include "ToolApplication.h"

namespace clavix {

namespace {

std::string slotStartText(const ActivityCounts& counts, std::size_t slot) {
    // The slot's start in minutes from the base day, which may be negative.
    const std::int64_t start = counts.slotStart(slot);
    // Floor division by the 1440 minutes of a day. A start of -1 gives -((1 + 1439) / 1440) = -1,
    // the day before, where plain division would give 0. A start of 1500 gives day 1.
    const std::int64_t day = start >= 0 ? start / 1440 : -((-start + 1439) / 1440);
    const Date date =
        Date::fromDayNumber(static_cast<std::int32_t>(counts.baseDay.dayNumber() + day));
    const QDate shown(date.year(), date.month(), date.day());
    // The ISO date of that day, a blank, then clockText's time for the start.
    return (shown.toString(Qt::ISODate) + QLatin1Char(' ') + clockText(start)).toStdString();
}

// Outside the viewer there is no location name: the store folder's name stands in.
QString pictureTitle(const LogSession& session, const DbfRequest& request) {
    // The last part of the folder's full path names the store in the title.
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
    // Encoding into the in-memory buffer fails here, before any file is touched.
    if (!writer.write(picture)) {
        throw std::runtime_error("Cannot draw the picture for " + file + ": " +
                                 writer.errorString().toStdString());
    }
    saveFileBytes(QString::fromStdString(file), png);
}

}  // namespace

void printActivity(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    if (request.outputFile) {
        // A bad output path fails before the session is loaded.
        checkOutputFile(*request.outputFile);
    }
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, {});
    ActivityTracker tracker(engine, session.tables().vtblBTN);
    // Both refuse a width or a column the pane does not offer before anything is loaded.
    tracker.setSlotMinutes(request.slotMinutes);
    if (request.splitCaption) {
        tracker.setSplitColumn(gridColumnOfCaption(*request.splitCaption));
    }
    openRequest(session.selection(), request, notes);
    tracker.setActive(true);

    const ActivityCounts& counts = tracker.counts();
    out << "slot start,key,presses\r\n";
    // Every slot from the first to the last gives lines, even a slot without presses, with one
    // line per named key.
    for (std::size_t slot = 0; slot < counts.slotCount; ++slot) {
        const std::string start = slotStartText(counts, slot);
        for (std::size_t column = 0; column < counts.keys.size(); ++column) {
            out << start << ','
                << (counts.splitColumn < 0 ? std::string() : csvField(counts.keys[column].text))
                << ',' << counts.count(slot, column) << "\r\n";
        }
        if (counts.otherTotal > 0) {
            // The Other counts sit in the column just after the named keys, at index keys.size().
            // They are printed only when some press fell there.
            out << start << ",Other," << counts.count(slot, counts.keys.size()) << "\r\n";
        }
    }
    if (request.outputFile) {
        writePicture(counts, pictureTitle(session, request), *request.outputFile);
    }
    if (counts.withoutTime > 0) {
        notes << counts.withoutTime << " presses without a date and time are not charted\n";
    }
    if (counts.outside > 0) {
        notes << counts.outside << " presses lie beyond the chart's last slot\n";
    }
}

int runActivityCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    // Only a picture needs a GUI application; the CSV alone runs in a core one.
    runInApplication(request.outputFile ? ToolApplicationKind::Gui : ToolApplicationKind::Core,
                     [&] { printActivity(request, out, notes); });
    return 0;
}

}  // namespace clavix
