/*
 * Tests the report file format and PDF export: round trips through saveReport and openReport and
 * through reportBytes and reportFromBytes, a hand-written version-one file, the exact bytes
 * written for a subject, and the reader's messages for damaged or oversized input. threePageReport
 * supplies a real report to damage. ReportBytes and the helpers built on it write files value by
 * value in little-endian order, for contents the engine never produces, and withU32 patches one
 * value in place. Offsets named in the expected messages follow from the layout those writers
 * produce: the magic at byte 0, the version at 8 and the text count at 10.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <regex>

#include "PdfExport.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "TempFolder.h"

namespace clavix::testing {
namespace {

QString pathIn(const TempFolder& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

// Sixty rows plus one extra record fill three pages, and the filter line contains brackets.
QByteArray threePageReport() {
    PrintedLog log;
    log.appendRows(60);
    // The bytes \xE9 and \x80 come back as é and the euro sign, as the round trip below checks, so
    // the report carries non-ASCII characters through the file.
    log.tables.vtblPrint.AppendRecord({Value(), Value::text("caf\xE9 \x80")});
    return reportBytes(log.build(QStringLiteral("Station = 2 [sic]")));
}

TEST(ReportFile, saveThenOpenGivesIdenticalPages) {
    PrintedLog log;
    log.appendRows(60);
    log.tables.vtblPrint.AppendRecord({Value(), Value::text("caf\xE9 \x80")});
    log.repBTNLog.setSubject({QStringLiteral("Harbour Street"), QStringLiteral("12")});
    // built refers to the report's own prepared pages, so the page settings set below are part of
    // what is saved.
    BuiltReport& built = log.repBTNLog.preparedPages() = log.build();
    PageSettings portrait;
    portrait.orientation = QPageLayout::Portrait;
    portrait.margins = QMarginsF(12.5, 10, 10, 7.25);
    // One page gets portrait orientation and uneven margins, so a passing round trip shows the
    // file keeps each page's own settings.
    built.setPageSettings(1, portrait);

    TempFolder folder;
    saveReport(built, pathIn(folder, "log.fr3"));
    const BuiltReport opened = openReport(pathIn(folder, "log.fr3"));
    ASSERT_EQ(opened.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(opened.page(page), built.page(page)) << "page " << page + 1;
    }
    // Page index 2 is the third page, the one holding the extra record.
    EXPECT_TRUE(pageTexts(opened.page(2)).contains(QString::fromUtf8("caf\u00E9 \u20AC")));
    EXPECT_EQ(opened.subject(), built.subject());
    EXPECT_EQ(opened.subject().location, "Harbour Street");
    // Saving the opened report writes the same bytes.
    EXPECT_EQ(reportBytes(opened), reportBytes(built));
}

TEST(ReportFile, aVersionOneFileReadsWithoutASubject) {
    // Writes a version-one file by hand: the magic, the version 1 as two little-endian bytes, then
    // texts, fonts and pages, with no subject anywhere.
    QByteArray bytes("CLAVIXRP", 8);
    const auto u8 = [&bytes](quint8 value) { bytes.append(static_cast<char>(value)); };
    const auto u32 = [&bytes](quint32 value) {
        bytes.append(QByteArray(4, '\0'));
        // Appends four zero bytes and overwrites them in little-endian order, so the result does
        // not depend on the host's byte order.
        qToLittleEndian(value, bytes.data() + bytes.size() - 4);
    };
    u8(1);
    u8(0);
    u32(2);
    // Text 0 is the font name and text 1 the line's text, each written as a 32-bit length followed
    // by its bytes.
    for (const QByteArray& text : {QByteArray("Arial"), QByteArray("Kept")}) {
        u32(static_cast<quint32>(text.size()));
        bytes.append(text);
    }
    u32(1);  // one font: Arial 10 pt, regular, black
    u32(0);
    u32(1000);
    u8(0);
    u32(0xFF000000u);
    u32(1);  // one page: A4 landscape, 10 mm margins
    // Lengths are in thousandths of a millimetre, as 10'000 for the 10 mm margins shows.
    for (const quint32 length : {210'000u, 297'000u}) {
        u32(length);
    }
    u8(1);
    for (int margin = 0; margin < 4; ++margin) {
        u32(10'000);
    }
    u32(1);  // one text item with one line
    u8(1);
    for (const quint32 length : {0u, 0u, 50'000u, 5'000u}) {
        u32(length);
    }
    u32(0);
    u8(0);
    u32(1);
    u32(530);
    u32(4'000);
    u32(1);

    const BuiltReport report = reportFromBytes(bytes);
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(pageTexts(report.page(0)), QStringList{"Kept"});
    // A version-one file has no subject, so the report reads with a default-constructed
    // ReportSubject.
    EXPECT_EQ(report.subject(), ReportSubject{});
}

TEST(ReportFile, writesTheSubjectAsTheFormatsDocumentShowsIt) {
    // The expected bytes of an otherwise empty report with a subject; the test checks both writing
    // these bytes and reading them back.
    const QByteArray documented = QByteArray::fromHex(
        "434c4156495852500200020000000e000000486172626f7572205374726565740200000031320000"
        "0000000000000100000000000000");
    BuiltReport report;
    report.setSubject({QStringLiteral("Harbour Street"), QStringLiteral("12")});
    EXPECT_EQ(reportBytes(report).toHex(), documented.toHex());
    EXPECT_EQ(reportFromBytes(documented).subject(), report.subject());
}

TEST(ReportFile, anEmptyReportRoundTrips) {
    EXPECT_TRUE(reportFromBytes(reportBytes(BuiltReport())).isEmpty());
}

// One damage case: a label, a function that turns the good report's bytes into damaged ones, and
// the message the reader must give.
struct Damage {
    const char* what;
    std::function<QByteArray(QByteArray)> damage;
    // "#" stands for the byte offset where it depends on the report's layout.
    const char* message;
};

class DamagedReport : public ::testing::TestWithParam<Damage> {};

// Replaces every "at byte N" with "at byte #", so an expected message need not know offsets that
// depend on the report's layout.
std::string withOffsetsAsHash(const std::string& message) {
    return std::regex_replace(message, std::regex("at byte [0-9]+"), "at byte #");
}

// Any exception other than ReportFileError escapes and fails the test, and a read that succeeds
// fails it explicitly.
TEST_P(DamagedReport, failsWithAClearMessage) {
    const QByteArray bytes = GetParam().damage(threePageReport());
    try {
        reportFromBytes(bytes);
        FAIL() << "read a damaged report";
    } catch (const ReportFileError& error) {
        const std::string expected = GetParam().message;
        const bool anyOffset = expected.find("at byte #") != std::string::npos;
        // Offsets are masked only when the expected text itself uses "#"; all other messages must
        // match exactly, offset included.
        EXPECT_EQ(anyOffset ? withOffsetsAsHash(error.what()) : error.what(), expected);
    }
}

// Takes the bytes by value, so the caller's copy stays intact; the four bytes at the given offset
// are overwritten in little-endian order.
QByteArray withU32(QByteArray bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// The first text's length sits after the magic, the version and the text count.
constexpr qsizetype kFirstTextLength = 8 + 2 + 4;

// A report file written value by value, for contents the report engine never makes.
class ReportBytes {
public:
    // Every file this writer starts is version one, so no subject block follows and the text count
    // sits at byte 10.
    ReportBytes() : bytes_("CLAVIXRP") { u16(1); }
    ReportBytes& u8(quint8 value) {
        bytes_.append(static_cast<char>(value));
        return *this;
    }
    // qToLittleEndian gives the value in little-endian layout, and append copies its raw bytes, so
    // the file's byte order does not depend on the host.
    ReportBytes& u16(quint16 value) { return append(qToLittleEndian(value)); }
    ReportBytes& u32(quint32 value) { return append(qToLittleEndian(value)); }
    ReportBytes& text(const QByteArray& utf8) {
        u32(static_cast<quint32>(utf8.size()));
        bytes_.append(utf8);
        return *this;
    }
    // An A4 landscape page's settings with 10 mm margins.
    ReportBytes& a4Page() {
        // Width 210'000, height 297'000 and the flag 1, then four 10'000 margins: 25 bytes in all.
        u32(210'000).u32(297'000).u8(1);
        return u32(10'000).u32(10'000).u32(10'000).u32(10'000);
    }
    ReportBytes& zeros(qsizetype count) {
        bytes_.append(QByteArray(count, '\0'));
        return *this;
    }
    QByteArray bytes() const { return bytes_; }

private:
    template <typename T>
    ReportBytes& append(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    QByteArray bytes_;
};

// One text, "Arial", and one font of it, 10 pt.
ReportBytes withArial() {
    ReportBytes bytes;
    // Text count 1 and "Arial", then one font with the same fields as the hand-written version-one
    // file.
    bytes.u32(1).text("Arial").u32(1).u32(0).u32(1000).u8(0).u32(0xFF000000u);
    return bytes;
}

// Two pages: one line of a 16 KiB text, then lines of that text, one under the other.
ReportBytes pageOfLongLines(quint32 lines) {
    ReportBytes bytes;
    // The second text is 16384 bytes, the longest text the reader's limit allows.
    bytes.u32(2).text("Arial").text(QByteArray(16 * 1024, 'W'));
    bytes.u32(1).u32(0).u32(1000).u8(0).u32(0xFF000000u);
    // Page 1 holds one text item with a single line of the long text, which stays within every
    // limit.
    bytes.u32(2).a4Page().u32(1).u8(1).zeros(16).u32(0).u8(0).u32(1).zeros(8).u32(1);
    // Page 2 holds the given number of lines of the long text: 1000 lines make 16,384,000 bytes,
    // far past the 131072-byte limit (eight full lines), while 1000 stays under the 1500-line
    // limit.
    bytes.a4Page().u32(1).u8(1).zeros(16).u32(0).u8(0).u32(lines);
    for (quint32 line = 0; line < lines; ++line) {
        // Tops step 1000 apart and wrap at 190'000, so the lines stay within the same range
        // however many there are.
        bytes.u32(0).u32(line * 1000 % 190'000).u32(1);
    }
    return bytes;
}

// Each case breaks one rule; the message says "damaged" for input that ends too soon or overruns
// its data, and "not one Clavix makes" for input that exceeds a limit.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReport,
    ::testing::Values(
        Damage{"empty", [](QByteArray) { return QByteArray(); }, "The file is not a Clavix report"},
        Damage{"another file",
               [](QByteArray) { return QByteArray("%PDF-1.4 not a report at all"); },
               "The file is not a Clavix report"},
        Damage{"newer version",
               [](QByteArray bytes) {
                   // Byte 8 is the low byte of the little-endian version; 3 is above the versions
                   // the reader accepts and 0 below them.
                   bytes[8] = 3;
                   return bytes;
               },
               "The report was written in format 3, which this version of Clavix does not read"},
        Damage{"version 0",
               [](QByteArray bytes) {
                   bytes[8] = 0;
                   return bytes;
               },
               "The report was written in format 0, which this version of Clavix does not read"},
        Damage{"cut in its header", [](QByteArray bytes) { return bytes.left(12); },
               "The report is damaged at byte 10: it ends too soon"},
        Damage{"cut short", [](QByteArray bytes) { return bytes.left(bytes.size() - 1); },
               "The report is damaged at byte #: a count larger than its data"},
        Damage{"cut in half", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); },
               "The report is damaged at byte #: a count larger than its data"},
        Damage{"huge text count", [](QByteArray bytes) { return withU32(bytes, 10, 0xFFFFFFFFu); },
               "The report is damaged at byte 10: a count larger than its data"},
        Damage{"huge text length",
               [](QByteArray bytes) { return withU32(bytes, kFirstTextLength, 0x7FFFFFFFu); },
               "The report is not one Clavix makes: at byte 14, a text longer than 16384 bytes"},
        Damage{"too many pages",
               [](QByteArray) {
                   // The text count (byte 10) and font count (byte 14) are 0, so the page count
                   // 400'001, one over the limit, sits at byte 18; 29 zero bytes per page, 25 of
                   // settings and 4 of object count, give enough data that the limit fails rather
                   // than the length check.
                   return ReportBytes().u32(0).u32(0).u32(400'001).zeros(29 * 400'001).bytes();
               },
               "The report is not one Clavix makes: at byte 18, more than 400000 pages"},
        Damage{"too many objects on a page",
               [](QByteArray) {
                   // 10 + 4 + 4 + 4 + 25 puts the object count 10'001 at byte 47; one zero byte
                   // per object again keeps the count within the remaining data.
                   return ReportBytes()
                       .u32(0)
                       .u32(0)
                       .u32(1)
                       .a4Page()
                       .u32(10'001)
                       .zeros(10'001)
                       .bytes();
               },
               "The report is not one Clavix makes: at byte 47, a page with more than 10000 "
               "objects"},
        Damage{"too many lines of text on a page",
               [](QByteArray) {
                   ReportBytes bytes = withArial();
                   bytes.u32(1).a4Page().u32(3);
                   // 750 + 750 + 1 makes 1501 lines spread over three items, so the limit must
                   // count the whole page's lines, not each item's.
                   for (const quint32 lines : {750u, 750u, 1u}) {
                       bytes.u8(1).zeros(16).u32(0).u8(0).u32(lines);
                       for (quint32 line = 0; line < lines; ++line) {
                           // Each line is eight zero bytes of position followed by text index 0.
                           bytes.zeros(8).u32(0);
                       }
                   }
                   return bytes.bytes();
               },
               "The report is not one Clavix makes: at byte #, a page with more than 1500 "
               "lines of text"},
        // Each line's text is the longest there may be, 16 KiB: drawing the page would hold
        // the window for a minute. The page before it is fine.
        Damage{"a page of more text than it can show",
               [](QByteArray) { return pageOfLongLines(1'000).bytes(); },
               "The report is not one Clavix makes: at byte #, page 2 holds more than 131072 "
               "bytes of text, more than a page can show"},
        Damage{"a page filled over and over",
               [](QByteArray) {
                   ReportBytes bytes;
                   bytes.u32(0).u32(0).u32(1).a4Page().u32(21);
                   for (int rect = 0; rect < 21; ++rect) {
                       // 21 filled rectangles, each the size of the paper, one more than the 20
                       // coverings allowed; the negative origin is written as the two's-complement
                       // value of its cast.
                       bytes.u8(2)
                           .u32(static_cast<quint32>(-10'000))
                           .u32(static_cast<quint32>(-10'000));
                       bytes.u32(297'000).u32(210'000).u8(1).u32(0xFFFFCC00u).u32(0).u32(0);
                   }
                   return bytes.bytes();
               },
               "The report is not one Clavix makes: at byte #, page 1 covers its paper more "
               "than 20 times over"}));

// Appending one byte puts it at an offset equal to the good file's size, which the message must
// name.
TEST(ReportFile, namesTheByteAfterTheLastPage) {
    const QByteArray bytes = threePageReport();
    try {
        reportFromBytes(bytes + "x");
        FAIL() << "read data after the last page";
    } catch (const ReportFileError& error) {
        EXPECT_EQ(std::string(error.what()), "The report is damaged at byte " +
                                                 std::to_string(bytes.size()) +
                                                 ": more data after its last page");
    }
}

// A damaged byte either fails with the reader's own message, or reads as a report of three
// pages, each drawable, that is written and read back as it was: nothing half read.
TEST(ReportFile, damagedBytesAnywhereFailCleanlyOrReadSound) {
    const QByteArray bytes = threePageReport();
    int failed = 0;
    int read = 0;
    // Damages every 53rd byte in turn; XOR with the non-zero 0xA5 always changes the byte.
    for (qsizetype at = 0; at < bytes.size(); at += 53) {
        SCOPED_TRACE(at);
        QByteArray damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
        try {
            const BuiltReport report = reportFromBytes(damaged);
            ++read;
            EXPECT_EQ(report.pageCount(), 3);
            for (int page = 0; page < report.pageCount(); ++page) {
                // Lays out each page and discards the result; only a throw or a crash would fail
                // here.
                report.page(page);
            }
            const QByteArray written = reportBytes(report);
            // A report read from damaged bytes must write out and read back to the very same
            // bytes.
            EXPECT_EQ(reportBytes(reportFromBytes(written)).toHex(), written.toHex());
        } catch (const ReportFileError& error) {
            ++failed;
            const std::string message = error.what();
            // Every reader message either starts with "The report is " or is the not-a-report
            // message.
            EXPECT_TRUE(message.starts_with("The report is ") ||
                        message == "The file is not a Clavix report")
                << message;
        }
    }
    // Both ways are taken: the header and counts fail, the texts read.
    EXPECT_GT(failed, 0);
    EXPECT_GT(read, 0);
}

TEST(ReportFile, openNamesTheFileItCannotRead) {
    TempFolder folder;
    // A file holding only the magic, with no version after it.
    folder.writeBytes("bad.fr3", "CLAVIXRP");
    try {
        openReport(pathIn(folder, "bad.fr3"));
        FAIL();
    } catch (const ReportFileError& error) {
        // openReport puts the path, in single quotes, in front of the reader's message.
        EXPECT_EQ(std::string(error.what()), "'" + pathIn(folder, "bad.fr3").toStdString() +
                                                 "': The file is not a Clavix report");
    }
    // A file that does not exist also ends in ReportFileError, not in some other exception.
    EXPECT_THROW(openReport(pathIn(folder, "missing.fr3")), ReportFileError);
}

TEST(ReportFile, aFailedSaveLeavesTheOldFile) {
    TempFolder folder;
    folder.writeBytes("kept.pdf", "old");
    // Saving into a folder that does not exist must throw ReportFileError.
    EXPECT_THROW(saveReport(BuiltReport(), pathIn(folder, "no/such/folder/log.fr3")),
                 ReportFileError);
    // Exporting an empty report over an existing file throws, and the old contents must survive
    // the failure.
    EXPECT_THROW(exportPdf(BuiltReport(), pathIn(folder, "kept.pdf")), std::runtime_error);
    QFile kept(pathIn(folder, "kept.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

TEST(PdfExport, writesEveryPage) {
    PrintedLog log;
    log.appendRows(30);
    TempFolder folder;
    exportPdf(log.build(), pathIn(folder, "log.pdf"));
    QFile pdf(pathIn(folder, "log.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // "/Type /Page" followed by a newline, a carriage return or a space matches page objects but
    // not "/Type /Pages"; 30 rows give two pages.
    EXPECT_EQ(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
        2);
    // /FontFile2 is the PDF key for an embedded TrueType font program.
    EXPECT_TRUE(bytes.contains("/FontFile2"));
}

}  // namespace
}  // namespace clavix::testing
