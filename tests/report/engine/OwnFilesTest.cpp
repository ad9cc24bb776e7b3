/*
 * POSIX-only tests that the program's own files are read and written only as regular files.
 * Readers (filter and report files) and writers (filter, report, PDF and activity picture) each
 * meet every kind of entry from makeFileKinds; writers also meet links, a read-only file and a
 * file whose write fails part-way. Each call runs through outcomeOf, so a success and each refusal
 * compare as one string. returnsByItself wraps every call, and runUnprivileged is used where
 * permission bits must bind. FileSizeLimit lowers RLIMIT_FSIZE for one write to make it fail
 * part-way, then puts the old limit back.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "ActivityCommand.h"
#include "Fifo.h"
#include "FileKinds.h"
#include "FilterFile.h"
#include "HostPath.h"
#include "PdfExport.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "SessionFixture.h"
#include "Unprivileged.h"

namespace clavix::testing {
namespace {

// FIFOs, device nodes and permission bits: POSIX systems only.

std::string outcomeOf(const std::function<void()>& work) {
    // Only std::exception is caught; anything else thrown escapes and fails the test outright.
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
    // An entry that cannot be opened, such as a folder or an unreadable file, reads as an empty
    // string.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Every reader of the program's own files opens a regular file only, says what the path is
// instead, and never waits for a FIFO's writer or reads a device that never ends.
TEST(OwnFiles, everyReaderReadsOnlyRegularFiles) {
    PrintedLog log;
    log.appendRows(3);
    // Real report bytes and a minimal valid filter make a regular file read to "done", so only the
    // entry's kind decides the outcome.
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
        // Each reader gets a fresh folder, so entries left by one reader never meet the next.
        for (const auto& entry : makeFileKinds(folder, "file", reader.content)) {
            SCOPED_TRACE(std::string(reader.name) + " in " + entry.name);
            const std::string shown = "'" + entry.path.string() + "'";
            const std::string not_a = std::string(", not a ") + reader.kind;
            std::string outcome;
            // The read also runs unprivileged, since permission bits bind only a user without
            // root's rights.
            EXPECT_TRUE(returnsByItself(entry.path, [&] {
                outcome =
                    runUnprivileged([&] { return outcomeOf([&] { reader.read(entry.path); }); });
            }));
            // Indexed by entry.kind, so this order must follow FileKind's values: a device and a
            // link to one share the device message, and the unreadable file ends the list.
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

// The process may not make a file larger than limit bytes while it lives: a write past it
// fails (EFBIG) as a full disk would, half-way through the file.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first: its default action ends the process, and ignoring it makes a write
    // past the limit fail with EFBIG instead. Only the soft limit is lowered; the hard limit stays
    // as it was.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = before_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the saved limit and the earlier handler, so later tests write without a cap.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // Copying is refused, so the limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*oldSignal_)(int) = nullptr;
};

// What may stand where a writer saves, beyond the kinds every reader meets too: links to a
// file, a folder and a FIFO, a read-only file, and a file whose new version cannot be written
// whole.
enum class Extra { LinkToRegular, LinkToFolder, LinkToFifo, ReadOnly, FailsHalfWay };

// Exactly one of kind or extra is set: kind for the entries from makeFileKinds, extra for those
// added by writeTargets. The checks in the writer test choose their branch by which one is set.
struct Target {
    std::string name;
    std::filesystem::path path;
    std::optional<FileKind> kind;
    std::optional<Extra> extra;
};

// pathOf finds the entry of a kind among the targets made so far. add gives each extra its own
// folder, named after it, holding one entry called "file". That keeps the later one-entry count
// meaningful for every target.
std::vector<Target> writeTargets(const TempFolder& folder, const std::string& content) {
    std::vector<Target> targets;
    for (const auto& entry : makeFileKinds(folder, "file", content)) {
        targets.push_back({entry.name, entry.path, entry.kind, std::nullopt});
    }
    const auto pathOf = [&](FileKind kind) {
        return std::find_if(targets.begin(), targets.end(),
                            [&](const Target& target) { return target.kind == kind; })
            ->path;
    };
    const auto add = [&](Extra extra, const std::string& name) {
        const auto path = folder / name / "file";
        std::filesystem::create_directory(path.parent_path());
        targets.push_back({name, path, std::nullopt, extra});
        return path;
    };
    std::filesystem::create_symlink(pathOf(FileKind::Regular),
                                    add(Extra::LinkToRegular, "link to a file"));
    std::filesystem::create_symlink(pathOf(FileKind::Folder),
                                    add(Extra::LinkToFolder, "link to a folder"));
    std::filesystem::create_symlink(pathOf(FileKind::Fifo),
                                    add(Extra::LinkToFifo, "link to a FIFO"));
    for (const auto& [extra, name] : {std::pair{Extra::ReadOnly, "read-only"},
                                      std::pair{Extra::FailsHalfWay, "fails half-way"}}) {
        const auto path = add(extra, name);
        // Written before the chmod, so even the read-only target holds "old", the bytes
        // keptAsItWas expects.
        std::ofstream(path) << content;
        ::chmod(path.c_str(), extra == Extra::ReadOnly ? 0444 : 0664);
    }
    return targets;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    // Counts the folder's direct entries; a temporary file left beside a target would raise it
    // above 1.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Every writer replaces a regular file only, atomically and keeping its permissions; anything
// else is refused with a message and stays as it was, and so does a file whose new version
// could not be written whole.
TEST(OwnFiles, everyWriterReplacesOnlyRegularFiles) {
    PrintedLog log;
    log.appendRows(3);
    const BuiltReport report = log.build();
    TempFolder store;
    // The activity writer reads its store from this folder, so it must hold an employee file and a
    // session.
    writeEmployees(store / "EMPLOYEE.DBF");
    writeSession(store / "BTN00001.DBF", presses(20));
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
        {"activity picture",
         [&](const auto& path) {
             std::ostringstream out;
             printActivity({.folder = store.path().string(), .outputFile = path.string()}, out,
                           out);
         },
         "\x89PNG"},
    };
    // The soft file-size cap, in bytes, for the FailsHalfWay write: the write can begin but fails
    // once the file passes 16 bytes.
    constexpr rlim_t kHalfWay = 16;
    for (const Writer& writer : writers) {
        TempFolder folder;
        // Every writer gets a fresh folder whose targets hold "old".
        for (const auto& target : writeTargets(folder, "old")) {
            SCOPED_TRACE(std::string(writer.name) + " over " + target.name);
            // Recorded first, so refused writes and links can be shown unchanged afterwards.
            const std::string before = entryState(target.path);
            std::string outcome;
            EXPECT_TRUE(returnsByItself(target.path, [&] {
                const auto write = [&] { return outcomeOf([&] { writer.write(target.path); }); };
                if (target.kind == FileKind::Unreadable) {
                    // Permissions bind only a user without root's rights.
                    outcome = runUnprivileged(write);
                } else if (target.extra == Extra::FailsHalfWay) {
                    // The limit binds only inside this scope; its destructor restores it before
                    // any check reads files.
                    const FileSizeLimit limit(kHalfWay);
                    outcome = write();
                } else {
                    outcome = write();
                }
            }));
            const std::string cannot = "Cannot save '" + target.path.string() + "': ";
            const std::string refused = cannot + "it is ";
            const std::string onlyAFile = ", and only a file is ever replaced";
            // rfind(prefix, 0) == 0 means the bytes start with the prefix. The state argument
            // shows the old permissions were kept across the replacement.
            const auto replacedKeeping = [&](const std::filesystem::path& file,
                                             const std::string& state) {
                EXPECT_EQ(outcome, "done");
                EXPECT_EQ(entryState(file), state);
                EXPECT_EQ(fileBytes(file).rfind(writer.starts, 0), 0u);
            };
            // A refusal must start with "Cannot save '<path>': " and leave both the entry's state
            // and its "old" bytes alone.
            const auto keptAsItWas = [&](const std::filesystem::path& file,
                                         const std::string& state) {
                EXPECT_EQ(outcome.rfind(cannot, 0), 0u) << outcome;
                EXPECT_EQ(entryState(file), state);
                EXPECT_EQ(fileBytes(file), "old");
            };
            if (target.kind) {
                switch (*target.kind) {
                    case FileKind::Regular:
                        replacedKeeping(target.path, "file 0664");
                        break;
                    case FileKind::Folder:
                        EXPECT_EQ(outcome, refused + "a folder" + onlyAFile);
                        break;
                    case FileKind::Fifo:
                        EXPECT_EQ(outcome, refused + "a pipe" + onlyAFile);
                        break;
                    case FileKind::Device:
                    case FileKind::LinkToDevice:
                        EXPECT_EQ(outcome, refused + "a device" + onlyAFile);
                        break;
                    case FileKind::Unreadable:
                        // Only the message's start is fixed here; the file must still be mode
                        // 0000.
                        EXPECT_EQ(outcome.rfind(cannot, 0), 0u) << outcome;
                        EXPECT_EQ(entryState(target.path), "file 0000");
                        break;
                }
            } else {
                switch (*target.extra) {
                    case Extra::LinkToRegular:
                        // The file the link names is replaced; the link stays.
                        replacedKeeping(std::filesystem::read_symlink(target.path), "file 0664");
                        break;
                    case Extra::LinkToFolder:
                        EXPECT_EQ(outcome, refused + "a folder" + onlyAFile);
                        break;
                    case Extra::LinkToFifo:
                        EXPECT_EQ(outcome, refused + "a pipe" + onlyAFile);
                        break;
                    case Extra::ReadOnly:
                        // Root writes past mode 0444, so there the file is replaced, still 0444;
                        // any other user is refused.
                        if (::geteuid() == 0) {
                            replacedKeeping(target.path, "file 0444");
                        } else {
                            keptAsItWas(target.path, "file 0444");
                        }
                        break;
                    case Extra::FailsHalfWay:
                        keptAsItWas(target.path, "file 0664");
                        break;
                }
            }
            // For a link to a file, the link itself is unchanged even though the file it names was
            // replaced.
            if (outcome != "done" || target.extra == Extra::LinkToRegular) {
                EXPECT_EQ(entryState(target.path), before);
            }
            if (target.kind == FileKind::LinkToDevice) {
                EXPECT_EQ(entryState(std::filesystem::read_symlink(target.path)), "device");
            }
            // A device entry under /dev sits among the system's devices, so the one-entry count
            // holds only elsewhere.
            if (target.path.parent_path() != "/dev") {
                // No temporary file was left behind.
                EXPECT_EQ(entriesIn(target.path.parent_path()), 1u);
            }
        }
    }
}

}  // namespace
}  // namespace clavix::testing
#endif
