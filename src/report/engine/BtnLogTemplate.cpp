#include "BtnLogTemplate.h"

namespace clavix {

namespace {

ReportObject text(const char* name, QRectF geometry, const char* content,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    ReportObject object;
    object.name = QString::fromLatin1(name);
    object.geometry = geometry;
    object.text = QString::fromLatin1(content);
    object.alignment = alignment;
    return object;
}

ReportObject headerCaption(const char* name, QRectF geometry, const char* caption,
                           Qt::Alignment alignment = Qt::AlignLeft) {
    ReportObject object = text(name, geometry, caption, alignment);
    object.font.bold = true;
    object.font.colour = Qt::white;
    return object;
}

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

Band reportTitleBand() {
    ReportObject title = text("Memo1", {0.00, 0.00, 277.00, 11.00}, "Clavix", Qt::AlignHCenter);
    title.font.pointSize = 24.0;
    title.font.bold = true;
    title.wordWrap = false;
    title.fullBandWidth = true;
    title.stretch = StretchMode::ActualHeight;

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

}  // namespace

ReportTemplate repBTNLogTemplate() {
    ReportTemplate report;
    report.bandWidth = 277.0;
    report.bands = {reportTitleBand(), pageHeaderBand(), masterDataBand(), pageFooterBand()};
    report.datasetName = QStringLiteral("fdsBTNLog");
    for (const char* alias :
         {"BTN_DATE=Date", "BTN_TIME=Time", "BTN_EMP=Emp No", "BTN_STN=Station No",
          "BTN_BILLNO=Order No", "BTN_TYPE=Trans Type", "BTN_AREA=Area", "BTN_TRANID=Trans No",
          "BTN_PROMPT=POS Prompt", "BTN_NAME=Button Pressed", "EMP_NAME=Emp Name",
          "TRANS_TYPE=POS Mode"}) {
        report.fieldAliases.push_back(QString::fromLatin1(alias));
    }
    return report;
}

}  // namespace clavix
