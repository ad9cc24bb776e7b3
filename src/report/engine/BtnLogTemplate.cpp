/*
 * Builds the button log report's template in code as four bands (title, page header, master data,
 * footer), each a list of ReportObjects placed in millimetres across a 277 mm band. Helpers make
 * plain text, bold white captions for the black header bar, data fields bound by alias, and
 * rectangles. withSetColumns adds session, and optionally location, captions and fields to the
 * header and data bands, then moves columns by object name using one of two placement tables.
 * repBTNLogTemplate also lists the dataset's fields as "SOURCE=Alias" pairs, and the fields'
 * aliases match them.
 */
#include "BtnLogTemplate.h"

#include <span>

namespace clavix {

namespace {

// Converts the Latin-1 name and content and leaves every other member of ReportObject at its
// default.
ReportObject text(const char* name, QRectF geometry, const char* content,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    ReportObject object;
    object.name = QString::fromLatin1(name);
    object.geometry = geometry;
    object.text = QString::fromLatin1(content);
    object.alignment = alignment;
    return object;
}

// The white bold text is readable only on the black bar that pageHeaderBand draws under the
// captions.
ReportObject headerCaption(const char* name, QRectF geometry, const char* caption,
                           Qt::Alignment alignment = Qt::AlignLeft) {
    ReportObject object = text(name, geometry, caption, alignment);
    object.font.bold = true;
    object.font.colour = Qt::white;
    return object;
}

// The text stays empty, and the alias binds the field to a dataset column. Each alias used in this
// file appears on the right of an entry in repBTNLogTemplate's list.
ReportObject field(const char* name, QRectF geometry, const char* alias,
                   Qt::Alignment alignment = Qt::AlignLeft) {
    ReportObject object = text(name, geometry, "", alignment);
    object.fieldAlias = QString::fromLatin1(alias);
    return object;
}

ReportObject rectangle(const char* name, QRectF geometry) {
    ReportObject object;
    object.name = QString::fromLatin1(name);
    object.kind = ObjectKind::Rectangle;
    object.geometry = geometry;
    return object;
}

// The 33 mm band holds the 11 mm title at the top and the filter row at 15 mm. The filter caption
// spans 0 to 25, the filter text 27 to 130 and the subject 140 to 277.
Band reportTitleBand() {
    ReportObject title = text("Memo1", {0.00, 0.00, 277.00, 11.00}, "Clavix", Qt::AlignHCenter);
    title.font.pointSize = 24.0;
    title.font.bold = true;
    title.wordWrap = false;
    title.fullBandWidth = true;
    title.stretch = StretchMode::ActualHeight;

    // MaxHeight lets a long filter description take more lines instead of being cut.
    ReportObject filterLine = text("memoFilter", {27.00, 15.00, 103.00, 5.00}, "");
    filterLine.stretch = StretchMode::MaxHeight;
    // The filter description is printed as it stands: brackets in a filtered value are no
    // expression of ours.
    filterLine.expressions = false;

    ReportObject filterCaption = text("Memo7", {0.00, 15.00, 25.00, 5.00}, "Applied Filter:");
    filterCaption.font.bold = true;

    // What the printout is of, beside the filter line and as high as it, so that page 1 holds
    // as many rows as before; a name too long for one line wraps rather than being lost.
    ReportObject subject = text("memoSession", {140.00, 15.00, 137.00, 5.00}, "", Qt::AlignRight);
    subject.font.bold = true;
    subject.stretch = StretchMode::ActualHeight;
    subject.expressions = false;
    return {QStringLiteral("ReportTitle1"),
            BandKind::ReportTitle,
            33.00,
            {title, filterLine, filterCaption, subject}};
}

// The bar runs from 4 to 12 mm, the band's full 12 mm height, and the 5 mm captions at 5.79 end at
// 10.79, inside the bar. The Area caption starts at 277 − 10.05 = 266.95 and so ends exactly at
// 277.
Band pageHeaderBand() {
    ReportObject bar = rectangle("Shape1", {0.00, 4.00, 277.00, 8.00});
    bar.fill = Qt::black;
    bar.frameColour = Qt::black;
    bar.frameWidth = 0.26;
    constexpr double top = 5.79;
    // "Area" keeps its width but ends at the band's right edge. At 268.68 its box reached 1.73
    // past the bar and the printable area, and the centred caption's last letter ran off the
    // bar's end, white on white paper.
    constexpr double areaWidth = 10.05;
    return {
        QStringLiteral("PageHeader1"),
        BandKind::PageHeader,
        12.00,
        {bar, headerCaption("Memo2", {1.00, top, 19.00, 5.00}, "Date", Qt::AlignHCenter),
         headerCaption("Memo3", {22.00, top, 15.00, 5.00}, "Time", Qt::AlignHCenter),
         headerCaption("Memo4", {38.00, top, 60.00, 5.00}, "POS Prompt"),
         headerCaption("Memo5", {99.00, top, 40.00, 5.00}, "Button Pressed"),
         headerCaption("Memo6", {140.00, top, 19.00, 5.00}, "Order #", Qt::AlignRight),
         headerCaption("Memo8", {160.00, top, 60.00, 5.00}, "Employee # / Name", Qt::AlignHCenter),
         headerCaption("Memo9", {221.00, top, 7.00, 5.00}, "St#", Qt::AlignHCenter),
         headerCaption("Memo10", {229.00, top, 40.00, 5.00}, "POS Mode"),
         headerCaption("Memo11", {277.00 - areaWidth, top, areaWidth, 5.00}, "Area",
                       Qt::AlignHCenter)}};
}

// Most fields start 1 mm left of their caption. The single "Employee # / Name" caption, from 160
// to 220, spans both the number field (159 to 168) and the name field (169 to 219).
Band masterDataBand() {
    ReportObject background = rectangle("BandBack", {0.00, 0.00, 277.00, 6.00});
    background.fill = cl3DLight;
    background.fillsBand = true;
    constexpr double top = 0.53;
    return {QStringLiteral("MasterData1"),
            BandKind::MasterData,
            6.00,
            {background, field("fdsBTNLogDate", {0.00, top, 19.00, 5.00}, "Date"),
             field("fdsBTNLogTime", {21.00, top, 15.00, 5.00}, "Time"),
             field("fdsBTNLogPOSPrompt", {37.00, top, 60.00, 5.00}, "POS Prompt"),
             field("fdsBTNLogButtonPressed", {98.00, top, 40.00, 5.00}, "Button Pressed"),
             field("fdsBTNLogOrderNo", {139.00, top, 19.00, 5.00}, "Order No", Qt::AlignRight),
             field("fdsBTNLogEmpNo", {159.00, top, 9.00, 5.00}, "Emp No", Qt::AlignRight),
             field("fdsBTNLogEmpName", {169.00, top, 50.00, 5.00}, "Emp Name"),
             field("fdsBTNLogStationNo", {220.00, top, 7.00, 5.00}, "Station No", Qt::AlignHCenter),
             field("fdsBTNLogPOSMode", {228.00, top, 40.00, 5.00}, "POS Mode"),
             field("fdsBTNLogArea", {269.00, top, 7.00, 5.00}, "Area", Qt::AlignHCenter)}};
}

// A zero-height line across the band's top separates the footer, and the bracketed names in the
// texts are placeholders.
Band pageFooterBand() {
    ReportObject line;
    line.name = QStringLiteral("Line1");
    line.kind = ObjectKind::Line;
    line.geometry = {0.00, 0.00, 277.00, 0.00};
    line.frameColour = Qt::black;
    line.frameWidth = 0.26;
    return {QStringLiteral("PageFooter1"),
            BandKind::PageFooter,
            6.00,
            {line, text("Date", {0.00, 1.00, 21.00, 5.00}, "[Date]"),
             text("Time", {22.00, 1.00, 21.00, 5.00}, "[Time]"),
             text("Page", {220.00, 1.00, 57.00, 5.00}, "Page [Page#] of [TotalPages#]",
                  Qt::AlignRight)}};
}

// Where an object of the header bar and the data band stands in a set's layout: x and width.
struct SetPlace {
    // Must match an object name already in the report for FindObject to find it.
    const char* name;
    double x;
    double width;
};

// With Location: 40 mm at the left for it and the session number, taken from the widest
// texts (POS Prompt 60 to 36 mm, Employee Name 50 to 42, POS Mode 40 to 32).
constexpr SetPlace kLocationSetPlaces[] = {
    {"MemoLocation", 1.00, 21.00},
    {"MemoSessionNo", 24.00, 17.00},
    {"Memo2", 41.00, 19.00},
    {"Memo3", 62.00, 15.00},
    {"Memo4", 78.00, 36.00},
    {"Memo5", 115.00, 40.00},
    {"Memo6", 156.00, 19.00},
    {"Memo8", 176.00, 52.00},
    {"Memo9", 229.00, 7.00},
    {"Memo10", 237.00, 32.00},
    {"fdsBTNLogLocation", 0.00, 23.00},
    {"fdsBTNLogSessionNo", 24.00, 15.00},
    {"fdsBTNLogDate", 40.00, 19.00},
    {"fdsBTNLogTime", 61.00, 15.00},
    {"fdsBTNLogPOSPrompt", 77.00, 36.00},
    {"fdsBTNLogButtonPressed", 114.00, 40.00},
    {"fdsBTNLogOrderNo", 155.00, 19.00},
    {"fdsBTNLogEmpNo", 175.00, 9.00},
    {"fdsBTNLogEmpName", 185.00, 42.00},
    {"fdsBTNLogStationNo", 228.00, 7.00},
    {"fdsBTNLogPOSMode", 236.00, 32.00},
};

// Sessions of one store: 18 mm at the left for the session number, from POS Prompt.
constexpr SetPlace kSessionSetPlaces[] = {
    {"MemoSessionNo", 1.00, 17.00},
    {"Memo2", 19.00, 19.00},
    {"Memo3", 40.00, 15.00},
    {"Memo4", 56.00, 42.00},
    {"fdsBTNLogSessionNo", 0.00, 17.00},
    {"fdsBTNLogDate", 18.00, 19.00},
    {"fdsBTNLogTime", 39.00, 15.00},
    {"fdsBTNLogPOSPrompt", 55.00, 42.00},
};

}  // namespace

// The new objects start at x 0 with zero width, and the table then places them; objects not in the
// table keep their place. Without location, POS Prompt goes from 38 (width 60) to 56 (width 42),
// still ending at 98, so the columns after it do not move. With location, POS Mode still ends at
// 269 and Area is untouched.
ReportTemplate withSetColumns(ReportTemplate report, bool withLocation) {
    for (Band& band : report.bands) {
        // These match the caption and field tops of pageHeaderBand and masterDataBand.
        constexpr double headerTop = 5.79;
        constexpr double rowTop = 0.53;
        if (band.kind == BandKind::PageHeader) {
            if (withLocation) {
                band.objects.push_back(
                    headerCaption("MemoLocation", {0.0, headerTop, 0.0, 5.00}, "Location"));
            }
            band.objects.push_back(
                headerCaption("MemoSessionNo", {0.0, headerTop, 0.0, 5.00}, "Session"));
        } else if (band.kind == BandKind::MasterData) {
            if (withLocation) {
                band.objects.push_back(
                    field("fdsBTNLogLocation", {0.0, rowTop, 0.0, 5.00}, "Location"));
            }
            band.objects.push_back(
                field("fdsBTNLogSessionNo", {0.0, rowTop, 0.0, 5.00}, "Session No"));
        }
    }
    const auto places = withLocation ? std::span<const SetPlace>(kLocationSetPlaces)
                                     : std::span<const SetPlace>(kSessionSetPlaces);
    for (const SetPlace& place : places) {
        ReportObject* object = report.FindObject(QString::fromLatin1(place.name));
        // setLeft keeps the right edge and changes the width, so setWidth has to come second. A
        // new object at 0 with width 0 becomes 24 with width −24 and then spans 24 to 41 after
        // setWidth(17).
        object->geometry.setLeft(place.x);
        object->geometry.setWidth(place.width);
    }
    return report;
}

// Bands are listed in print order. Each alias entry maps a dataset column, left of "=", to the
// alias that field() binds to.
ReportTemplate repBTNLogTemplate() {
    ReportTemplate report;
    report.bandWidth = 277.0;
    report.bands = {reportTitleBand(), pageHeaderBand(), masterDataBand(), pageFooterBand()};
    report.datasetName = QStringLiteral("fdsBTNLog");
    for (const char* alias :
         {"BTN_DATE=Date", "BTN_TIME=Time", "BTN_EMP=Emp No", "BTN_STN=Station No",
          "BTN_BILLNO=Order No", "BTN_TYPE=Trans Type", "BTN_AREA=Area", "BTN_TRANID=Trans No",
          "BTN_PROMPT=POS Prompt", "BTN_NAME=Button Pressed", "EMP_NAME=Emp Name",
          "TRANS_TYPE=POS Mode", "LOCATION=Location", "SESSION_NO=Session No"}) {
        report.fieldAliases.push_back(QString::fromLatin1(alias));
    }
    return report;
}

}  // namespace clavix
