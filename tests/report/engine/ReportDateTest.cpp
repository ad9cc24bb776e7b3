/*
 * Checks that report dates print in full and inside the Date column. A parameterised test exports
 * a two-page report under several default locales and reads the PDF's words back with pdftotext.
 * Two unit tests pin the date form chosen for each locale and the numeric format derived from a
 * locale's pattern. dateColumnLines turns pdftotext's bounding-box output into printed lines, page
 * by page, and LocaleScope keeps each change of the default locale to one test.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>

#include "DateForm.h"
#include "PdfExport.h"
#include "ReportFixture.h"
#include "TempFolder.h"
#include "TextLayout.h"

namespace clavix::testing {
namespace {

// There are 72 points to the inch and 25.4 mm to the inch, so about 2.835 points per millimetre;
// pdftotext reports points, so a word at xMin 30 pt sits at 10.58 mm, inside the column.
constexpr double kPointsPerMillimetre = 72.0 / 25.4;
// The data band's Date box: 10 mm margin, 19 mm wide, less its insets.
constexpr double kDateBoxLeft = 10.0;
// A word whose left edge is at or past 29 mm belongs to the next column; the test's bound on a
// date's right edge is also taken from this edge.
constexpr double kDateBoxRight = 10.0 + 19.0;

// Sets the process-wide default locale for one scope and restores the earlier one on destruction;
// copying is deleted so that exactly one restore happens.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // Default-constructed before the constructor body runs, so it holds the default locale in
    // force before setDefault replaces it.
    QLocale previous_;
};

struct PrintedLine {
    QString text;
    double right = 0.0;  // millimetres from the paper's left edge
};

// The lines of words pdftotext finds starting inside the Date column, page by page and from the
// top: the column's caption, the row dates and the footer's date.
std::vector<PrintedLine> dateColumnLines(const QString& pdf) {
    // pdftotext must be on the executable path; without it the test records a failure and gets no
    // lines, so the count check below fails as well.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
        return {};
    }
    QProcess process;
    // -bbox writes an HTML-like document of word boxes measured in points, and "-" sends it to
    // standard output.
    process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Gives up after 60 seconds; a timeout fails this expectation, but parsing still goes on with
    // whatever output was read.
    EXPECT_TRUE(process.waitForFinished(60'000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Static, so each pattern compiles once; the lazy page pattern keeps the pages apart, and
    // DotMatchesEverything lets one page span many lines.
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    std::vector<PrintedLine> lines;
    for (auto pages = page.globalMatch(html); pages.hasNext();) {
        std::map<long, PrintedLine> byTop;
        const QString content = pages.next().captured(1);
        for (auto words = word.globalMatch(content); words.hasNext();) {
            const auto match = words.next();
            // Only the left edge decides membership, so a word that starts inside the column and
            // runs past it still counts, and the test then checks its right edge.
            const double left = match.captured(1).toDouble() / kPointsPerMillimetre;
            if (left < kDateBoxLeft || left >= kDateBoxRight) {
                continue;
            }
            // Words are grouped by their top rounded to the nearest point, so words of one printed
            // line whose tops differ slightly still join; std::map keeps the groups in top-down
            // order.
            PrintedLine& line = byTop[std::lround(match.captured(2).toDouble())];
            line.text +=
                (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + match.captured(4);
            // The line's right edge is the furthest end of any of its words.
            line.right = std::max(line.right, match.captured(3).toDouble() / kPointsPerMillimetre);
        }
        for (const auto& [top, line] : byTop) {
            lines.push_back(line);
        }
    }
    return lines;
}

class PrintedDates : public ::testing::TestWithParam<const char*> {};

// Rows of 11 December 2026 and a build of the same day: the year's "26" can come from nothing
// but the year.
TEST_P(PrintedDates, showTheWholeDateWithinTheirBoxInEveryRowAndFooter) {
    const LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
    PrintedLog log;
    // Every row carries the date 11 December 2026.
    log.appendRows(30);
    const BuiltReport& report = log.build(QStringLiteral("Emp No. = 5"));
    ASSERT_EQ(report.pageCount(), 2);
    TempFolder folder;
    const QString pdf = QString::fromStdString((folder / "dates.pdf").string());
    exportPdf(report, pdf);

    const std::vector<PrintedLine> lines = dateColumnLines(pdf);
    std::vector<PrintedLine> dates;
    for (const PrintedLine& line : lines) {
        // Drops the column caption and the footer's filter label and filter text, which also start
        // inside the column, leaving only dates.
        if (line.text != "Applied Filter:" && line.text != "Date" && line.text != "Emp No. = 5") {
            dates.push_back(line);
        }
    }
    // 30 rows and a footer on each of the 2 pages.
    ASSERT_EQ(dates.size(), 32u);
    for (const PrintedLine& date : dates) {
        SCOPED_TRACE(date.text.toStdString());
        // Year 26, day 11, and the month as 12 or as a name containing "Dec"; the order of the
        // fields is left to the locale.
        EXPECT_TRUE(date.text.contains("26"));
        EXPECT_TRUE(date.text.contains("11"));
        EXPECT_TRUE(date.text.contains("12") || date.text.contains("Dec"));
        // The box edge 29 mm less the 0.53 mm inset gives 28.47 mm; 0.1 mm of tolerance allows a
        // right edge of up to 28.57 mm.
        EXPECT_LE(date.right, kDateBoxRight - 0.53 + 0.1);
    }
}

// The generator's lambda turns each locale name, "C" included, into the test's name.
INSTANTIATE_TEST_SUITE_P(Locales, PrintedDates,
                         ::testing::Values("C", "en_US", "en_GB", "de_DE", "ja_JP", "sv_SE",
                                           "hr_HR", "nl_NL"),
                         [](const auto& locale) { return std::string(locale.param); });

TEST(DateForm, fitsTheDateBoxWithItsYearInEveryLocale) {
    TextMeasures measures;
    // The 19 mm column less a 0.53 mm inset on each side leaves 17.94 mm, measured with the
    // default text font.
    const std::vector<DateBox> boxes{{&measures.of(TextFont{}), 19.0 - 2 * 0.53}};
    const QDate sample(2026, 12, 11);
    // Walks every locale Qt knows of, not just the ones printed above.
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        const DateForm form = fittingDateForm(locale, boxes, 2026);
        const QString text = form.text(sample);
        // The year must appear, either as the locale renders a two-digit year or as a plain "26".
        EXPECT_TRUE(text.contains(locale.toString(sample, QStringLiteral("yy"))) ||
                    text.contains(QStringLiteral("26")))
            << text.toStdString();
        // The 1e-6 allows for floating-point error in the measured width.
        EXPECT_LE(boxes[0].measure->width(text), boxes[0].width + 1e-6) << text.toStdString();
    }
}

TEST(DateForm, keepsTheShortFormWhereItFitsAndOtherwiseGoesNumeric) {
    TextMeasures measures;
    const std::vector<DateBox> boxes{{&measures.of(TextFont{}), 19.0 - 2 * 0.53}};
    const struct {
        const char* locale;
        const char* printed;
    } cases[] = {
        {"en_US", "12/11/26"},   {"de_DE", "11.12.26"},   {"en_GB", "11/12/2026"},
        {"ja_JP", "2026/12/11"}, {"C", "11/12/2026"},     {"hr_HR", "11.12.2026"},
        {"hu_HU", "2026.12.11"}, {"nl_NL", "11/12/2026"}, {"sv_SE", "2026/12/11"},
    };
    // A two-digit year in the expected text shows that the locale's short form fit the box; a
    // four-digit year shows the numeric fallback, which keeps the locale's field order and
    // separator.
    for (const auto& given : cases) {
        SCOPED_TRACE(given.locale);
        EXPECT_EQ(fittingDateForm(QLocale(QString::fromLatin1(given.locale)), boxes, 2026)
                      .text(QDate(2026, 12, 11)),
                  given.printed);
    }
}

TEST(DateForm, numericFormFollowsTheFormatsOrderAndSeparator) {
    const struct {
        const char* format;
        const char* numeric;
    } cases[] = {
        {"d MMM yyyy", "dd/MM/yyyy"},
        {"M/d/yy", "MM/dd/yyyy"},
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"yyyy. MM. dd.", "yyyy.MM.dd"},
        {"dddd d 'de' MMMM", "dd/MM/yyyy"},
        {"yyyy-MM-dd", "yyyy-MM-dd"},
        {"", "dd/MM/yyyy"},
    };
    // The numeric form always uses two-digit day and month and a four-digit year. A pattern with a
    // spelled-out month, or an empty one, falls back to dd/MM/yyyy, and spaces and a trailing
    // separator are dropped, as in "yyyy. MM. dd.".
    for (const auto& given : cases) {
        EXPECT_EQ(numericDateFormat(QString::fromLatin1(given.format)), given.numeric)
            << given.format;
    }
}

}  // namespace
}  // namespace clavix::testing
