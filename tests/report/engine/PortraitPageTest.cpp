#include <gtest/gtest.h>

#include <QPageLayout>
#include <algorithm>

#include "ReportBuilder.h"
#include "ReportFixture.h"

namespace clavix::testing {
namespace {

PageSettings portraitA4() {
    PageSettings settings;
    settings.orientation = QPageLayout::Portrait;
    return settings;
}

// The right and bottom edges of everything the page draws, from the printable area's corner.
QPointF farthestEdge(const PageContent& page) {
    QPointF edge;
    for (const PageItem& item : page.items) {
        QRectF box;
        if (const auto* text = std::get_if<TextItem>(&item)) {
            box = text->box;
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            box = rect->rect;
        } else {
            const QLineF line = std::get<LineItem>(item).line;
            box = QRectF(line.p1(), line.p2()).normalized();
        }
        edge.setX(std::max(edge.x(), box.right()));
        edge.setY(std::max(edge.y(), box.bottom()));
    }
    return edge;
}

// The landscape layout on a portrait page used to be cut off after "Employee # / Name": the
// station, POS mode and area columns, the right of the location line and "Page x of y".
TEST(PortraitPage, thePortraitPageHoldsTheWholeLayoutScaledToItsWidth) {
    PrintedLog log;
    log.appendRows(300);
    log.repBTNLog.setAllPageSettings(portraitA4());
    const BuiltReport& pages = log.build();
    ASSERT_GT(pages.pageCount(), 0);
    const PageContent first = pages.page(0);
    const QSizeF area = first.settings.printableArea().size();
    ASSERT_LT(area.width(), 200.0);

    // The header's "Area" box reaches 1.73 mm past the bands by design: scaled, as far.
    const double fit = area.width() / 277.0;
    const QPointF edge = farthestEdge(first);
    EXPECT_LE(edge.x(), (277.0 + 1.73) * fit + 0.01);
    EXPECT_LE(edge.y(), area.height() + 0.01);
    const QStringList texts = pageTexts(first);
    for (const char* expected : {"St#", "POS Mode", "Area", "Page 1 of"}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.startsWith(expected);
        })) << expected;
    }
    // The page's length is used too: more rows than a landscape page takes.
    PrintedLog landscape;
    landscape.appendRows(300);
    const BuiltReport& landscapePages = landscape.build();
    EXPECT_GT(rowsOn(pages.page(1)).size(), rowsOn(landscapePages.page(1)).size());
}

TEST(PortraitPage, aLandscapePageTurnedAloneIsScaledToFitTheTurnedPage) {
    PrintedLog log;
    log.appendRows(30);
    BuiltReport pages = log.build();
    const PageContent before = pages.page(0);
    pages.setPageSettings(0, portraitA4());
    const PageContent turned = pages.page(0);
    const QSizeF area = turned.settings.printableArea().size();
    const QPointF edge = farthestEdge(turned);
    EXPECT_LE(edge.x(), area.width() * (277.0 + 1.73) / 277.0 + 0.01);
    EXPECT_EQ(pageTexts(turned), pageTexts(before));
    // The other pages, and the same page in landscape, stay as they were.
    pages.setPageSettings(0, before.settings);
    EXPECT_EQ(pages.page(0), before);
}

TEST(PortraitPage, aPageAsWideAsTheBandsOrWiderIsLaidOutAsItIs) {
    EXPECT_EQ(fittedLayoutArea(QSizeF(277, 190), 277.0), QSizeF(277, 190));
    EXPECT_EQ(fittedLayoutArea(QSizeF(400, 277), 277.0), QSizeF(400, 277));
    EXPECT_EQ(fittedLayoutArea(QSizeF(138.5, 100), 277.0), QSizeF(277, 200));
    EXPECT_EQ(fittedLayoutArea(QSizeF(100, 100), 0.0), QSizeF(100, 100));
}

}  // namespace
}  // namespace clavix::testing
