#include <gtest/gtest.h>

#ifndef _WIN32
#include <QFile>
#include <functional>
#include <string>

#include "Fifo.h"
#include "FileKinds.h"
#include "FilterFile.h"
#include "HostPath.h"
#include "PdfExport.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "Unprivileged.h"

namespace clavix::testing {
namespace {

// FIFOs, device nodes and permission bits: POSIX systems only.

std::string outcomeOf(const std::function<void()>& work) {
    try {
        work();
        return "done";
    } catch (const std::exception& error) {
        return error.what();
    }
}

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string fileBytes(const std::filesystem::path& path) {
    QFile file(qtPath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Every reader of the program's own files opens a regular file only, says what the path is
// instead, and never waits for a FIFO's writer or reads a device that never ends.
TEST(OwnFiles, everyReaderReadsOnlyRegularFiles) {
    PrintedLog log;
    log.appendRows(3);
    const std::string report = reportBytes(log.build()).toStdString();
    const std::string filter = "clavix-filter 1\ngroup and\nend\n";
    struct Reader {
        const char* name;
        const char* kind;
        std::string content;
        std::function<void(const std::filesystem::path&)> read;
    };
    const Reader readers[] = {
        {"filter file", "filter file", filter, [](const auto& path) { loadFilterFile(path); }},
        {"report file", "report file", report, [](const auto& path) { openReport(qtPath(path)); }},
    };
    for (const Reader& reader : readers) {
        TempFolder folder;
        for (const auto& entry : makeFileKinds(folder, "file", reader.content)) {
            SCOPED_TRACE(std::string(reader.name) + " in " + entry.name);
            const std::string shown = "'" + entry.path.string() + "'";
            const std::string not_a = std::string(", not a ") + reader.kind;
            std::string outcome;
            EXPECT_TRUE(returnsByItself(entry.path, [&] {
                outcome =
                    runUnprivileged([&] { return outcomeOf([&] { reader.read(entry.path); }); });
            }));
            const std::string expected[] = {
                "done",
                shown + " is a folder" + not_a,
                shown + " is a pipe" + not_a,
                shown + " is a device" + not_a,
                shown + " is a device" + not_a,
                shown + " cannot be read: permission denied",
            };
            EXPECT_EQ(outcome, expected[static_cast<int>(entry.kind)]);
        }
    }
}

// Every writer replaces a regular file only, atomically and keeping its permissions; anything
// else is refused with a message and stays as it was.
TEST(OwnFiles, everyWriterReplacesOnlyRegularFiles) {
    PrintedLog log;
    log.appendRows(3);
    const BuiltReport report = log.build();
    struct Writer {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        const char* starts;  // what the new file starts with
    };
    const Writer writers[] = {
        {"filter file", [](const auto& path) { saveFilterFile(path, FilterGroup{}); },
         "clavix-filter 1"},
        {"report file", [&](const auto& path) { saveReport(report, qtPath(path)); }, "CLAVIXRP"},
        {"PDF", [&](const auto& path) { exportPdf(report, qtPath(path)); }, "%PDF"},
    };
    for (const Writer& writer : writers) {
        TempFolder folder;
        for (const auto& entry : makeFileKinds(folder, "file", "old")) {
            SCOPED_TRACE(std::string(writer.name) + " over " + entry.name);
            const std::string before = entryState(entry.path);
            std::string outcome;
            EXPECT_TRUE(returnsByItself(entry.path, [&] {
                const auto write = [&] { return outcomeOf([&] { writer.write(entry.path); }); };
                // Permissions bind only a user without root's rights.
                outcome = entry.kind == FileKind::Unreadable ? runUnprivileged(write) : write();
            }));
            const std::string refused = "Cannot save '" + entry.path.string() + "': it is ";
            switch (entry.kind) {
                case FileKind::Regular:
                    EXPECT_EQ(outcome, "done");
                    EXPECT_EQ(entryState(entry.path), "file 0664");
                    EXPECT_EQ(fileBytes(entry.path).rfind(writer.starts, 0), 0u);
                    break;
                case FileKind::Folder:
                    EXPECT_EQ(outcome, refused + "a folder, and only a file is ever replaced");
                    break;
                case FileKind::Fifo:
                    EXPECT_EQ(outcome, refused + "a pipe, and only a file is ever replaced");
                    break;
                case FileKind::Device:
                case FileKind::LinkToDevice:
                    EXPECT_EQ(outcome, refused + "a device, and only a file is ever replaced");
                    break;
                case FileKind::Unreadable:
                    EXPECT_EQ(outcome.rfind("Cannot save '" + entry.path.string() + "': ", 0), 0u)
                        << outcome;
                    EXPECT_EQ(entryState(entry.path), "file 0000");
                    break;
            }
            if (entry.kind != FileKind::Regular) {
                EXPECT_EQ(entryState(entry.path), before);
            }
            if (entry.kind == FileKind::LinkToDevice) {
                EXPECT_EQ(entryState(std::filesystem::read_symlink(entry.path)), "device");
            }
            if (entry.path.parent_path() != "/dev") {
                // No temporary file was left behind.
                EXPECT_EQ(std::distance(
                              std::filesystem::directory_iterator(entry.path.parent_path()), {}),
                          1);
            }
        }
    }
}

}  // namespace
}  // namespace clavix::testing
#endif
