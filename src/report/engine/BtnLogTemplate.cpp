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

Band ReportTitle1() {
    ReportObject Memo1 = text("Memo1", {0.00, 0.00, 277.00, 11.00}, "Clavix", Qt::AlignHCenter);
    Memo1.font.pointSize = 24.0;
    Memo1.font.bold = true;
    Memo1.wordWrap = false;
    Memo1.fullBandWidth = true;
    Memo1.stretch = StretchMode::ActualHeight;

    ReportObject memoFilter = text("memoFilter", {27.00, 15.00, 103.00, 5.00}, "");
    memoFilter.stretch = StretchMode::MaxHeight;
    // The filter description is printed as it stands: brackets in a filtered value are no
    // expression of ours.
    memoFilter.expressions = false;

    ReportObject Memo7 = text("Memo7", {0.00, 15.00, 25.00, 5.00}, "Applied Filter:");
    Memo7.font.bold = true;
    return {
        QStringLiteral("ReportTitle1"), BandKind::ReportTitle, 33.00, {Memo1, memoFilter, Memo7}};
}

Band PageHeader1() {
    ReportObject Shape1 = rectangle("Shape1", {0.00, 4.00, 277.00, 8.00});
    Shape1.fill = Qt::black;
    Shape1.frameColour = Qt::black;
    Shape1.frameWidth = 0.26;
    constexpr double top = 5.79;
    return {
        QStringLiteral("PageHeader1"),
        BandKind::PageHeader,
        12.00,
        {Shape1, headerCaption("Memo2", {1.00, top, 19.00, 5.00}, "Date", Qt::AlignHCenter),
         headerCaption("Memo3", {22.00, top, 15.00, 5.00}, "Time", Qt::AlignHCenter),
         headerCaption("Memo4", {38.00, top, 60.00, 5.00}, "POS Prompt"),
         headerCaption("Memo5", {99.00, top, 40.00, 5.00}, "Button Pressed"),
         headerCaption("Memo6", {140.00, top, 19.00, 5.00}, "Order #", Qt::AlignRight),
         headerCaption("Memo8", {160.00, top, 60.00, 5.00}, "Employee # / Name", Qt::AlignHCenter),
         headerCaption("Memo9", {221.00, top, 7.00, 5.00}, "St#", Qt::AlignHCenter),
         headerCaption("Memo10", {229.00, top, 40.00, 5.00}, "POS Mode"),
         headerCaption("Memo11", {268.68, top, 10.05, 5.00}, "Area", Qt::AlignHCenter)}};
}

Band MasterData1() {
    ReportObject BandBack = rectangle("BandBack", {0.00, 0.00, 277.00, 6.00});
    BandBack.fill = cl3DLight;
    BandBack.fillsBand = true;
    constexpr double top = 0.53;
    return {QStringLiteral("MasterData1"),
            BandKind::MasterData,
            6.00,
            {BandBack, field("fdsBTNLogDate", {0.00, top, 19.00, 5.00}, "Date"),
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

Band PageFooter1() {
    ReportObject Line1;
    Line1.name = QStringLiteral("Line1");
    Line1.kind = ObjectKind::Line;
    Line1.geometry = {0.00, 0.00, 277.00, 0.00};
    Line1.frameColour = Qt::black;
    Line1.frameWidth = 0.26;
    return {QStringLiteral("PageFooter1"),
            BandKind::PageFooter,
            6.00,
            {Line1, text("Date", {0.00, 1.00, 21.00, 5.00}, "[Date]"),
             text("Time", {22.00, 1.00, 21.00, 5.00}, "[Time]"),
             text("Page", {220.00, 1.00, 57.00, 5.00}, "Page [Page#] of [TotalPages#]",
                  Qt::AlignRight)}};
}

}  // namespace

ReportTemplate repBTNLogTemplate() {
    ReportTemplate report;
    report.bands = {ReportTitle1(), PageHeader1(), MasterData1(), PageFooter1()};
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
