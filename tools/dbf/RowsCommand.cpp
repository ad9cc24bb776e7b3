#include "RowsCommand.h"

#include <algorithm>
#include <future>
#include <ostream>
#include <string>
#include <string_view>

#include "ClipboardBytes.h"
#include "DbfCommands.h"
#include "GridColumns.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "ToolApplication.h"

namespace clavix {

namespace {

// The header row's columns: all but the grouped ones, a set's Location and Session No. first,
// as the window shows them and as a set streamed one session at a time prints them.
std::vector<int> shownColumns(const LogGridEngine& engine) {
    std::vector<int> order;
    for (int column = engine.columnCount() - 1; column >= kSessionColumnCount; --column) {
        order.push_back(column);
    }
    for (int column = 0; column < kSessionColumnCount; ++column) {
        order.push_back(column);
    }
    std::vector<int> header;
    for (const int column : order) {
        if (std::find(engine.grouping().begin(), engine.grouping().end(), column) ==
            engine.grouping().end()) {
            header.push_back(column);
        }
    }
    return header;
}

std::vector<RowRange> everyVisibleRow(const LogGridEngine& engine) {
    std::vector<RowRange> all;
    if (engine.visibleRowCount() > 0) {
        all.push_back({0, engine.visibleRowCount() - 1});
    }
    return all;
}

// What Ctrl+A, Ctrl+C copies of the engine's rows: the caption line, then every visible row.
std::string copiedRows(const LogGridEngine& engine) {
    return engine.clipboardText(shownColumns(engine), everyVisibleRow(engine)).toStdString();
}

// Each visible row of the engine as copiedRows gives it, after a CR LF and the prefix; the
// bytes go out a megabyte at a time.
void writeVisibleRows(const LogGridEngine& engine, std::string_view prefix, std::ostream& out) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const std::vector<int> header = shownColumns(engine);
    const CopiedRows rows = engine.copiedRows(header, everyVisibleRow(engine));
    ClipboardBytes bytes(engine.boundColumns(), header);
    std::string chunk;
    chunk.reserve(kChunk + 4096);
    const auto flush = [&] {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
    };
    for (std::size_t line = 0; line < rows.lineCount(); ++line) {
        chunk += "\r\n";
        chunk += prefix;
        bytes.appendLine(chunk, rows, line);
        if (chunk.size() >= kChunk) {
            flush();
        }
    }
    flush();
}

// A set of several sessions without grouping, one session in memory at a time: the caption
// line with Location (from a location list) and Session No. first, then each session's rows
// with its location and number first.
void streamSet(LogSession& session, RequestedSet& requested, std::ostream& out,
               std::ostream& notes) {
    const SessionSet& set = requested.set();
    const std::string kLineEnd = "\r\n";
    std::string captions = copiedRows(session.engine());
    captions.resize(std::min(captions.size(), captions.find(kLineEnd)));
    out << (set.fromLocationList ? "Location\t" : "") << "Session No.\t" << captions;
    // The next session is read on another thread while this one's rows are printed.
    const auto readAhead = [&requested, &set](std::size_t index) {
        return index < set.members.size()
                   ? std::async(std::launch::async,
                                [&requested, index] { return requested.readMember(index); })
                   : std::future<SessionSetLoad>();
    };
    std::future<SessionSetLoad> next = readAhead(0);
    for (std::size_t index = 0; index < set.members.size(); ++index) {
        SessionSetLoad read = next.get();
        next = readAhead(index + 1);
        requested.showMember(index, std::move(read), notes);
        if (!session.selection().setInView()) {
            continue;
        }
        const SetMember& member = set.members[index];
        const std::string prefix =
            (set.fromLocationList ? member.locationName + "\t" : std::string()) +
            std::to_string(member.number) + "\t";
        writeVisibleRows(session.engine(), prefix, out);
    }
}

}  // namespace

void printRows(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, request.groupCaptions);
    if (request.describeOnly) {
        out << engine.filterDescription().toStdString() << '\n';
        return;
    }
    const auto expandAsAsked = [&] {
        if (request.expandAll) {
            engine.setAllExpanded(true);
        }
    };
    if (!request.asksForSet()) {
        openStoreFolder(session.selection(), request.folder, request.sessionFile, notes);
        expandAsAsked();
        out << copiedRows(engine);
        return;
    }
    RequestedSet requested(session.selection(), request, notes);
    if (requested.set().isMultiSession() && request.groupCaptions.empty()) {
        streamSet(session, requested, out, notes);
        return;
    }
    // Groups span the sessions: the whole set is loaded.
    requested.load(notes);
    expandAsAsked();
    out << copiedRows(engine);
}

int runRowsCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    runInApplication(ToolApplicationKind::Core, [&] { printRows(request, out, notes); });
    return 0;
}

}  // namespace clavix
