#include "ActivityChartPainter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>

namespace clavix {
namespace {

// Three quarter-hour slots split by two keys: 2 presses of the first, then 3 of the second,
// then 4 of the first.
ActivityCounts twoKeysOverThreeSlots() {
    ActivityCounts counts;
    counts.baseDay = Date::fromYmd(2026, 12, 11);
    counts.firstSlotStart = 10 * 60;
    counts.slotMinutes = 15;
    counts.slotCount = 3;
    counts.splitColumn = 0;
    counts.keys = {{Value::text("A"), QStringLiteral("A"), 6},
                   {Value::text("B"), QStringLiteral("B"), 3}};
    counts.counts = {2, 0, 0, 0, 3, 0, 4, 0, 0};
    counts.mostInAnySlot = 4;
    return counts;
}

int pixelsOf(const QImage& image, const QRectF& area, const QColor& colour) {
    int found = 0;
    const QRect inside = area.toAlignedRect().intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            found += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return found;
}

// One column per slot and one legend entry per key; each bar is stacked in its keys' colours
// and as tall as its presses on the common scale.
TEST(ActivityChartPainter, drawsEachSlotsPressesToScaleInTheirKeysColours) {
    const ActivityCounts counts = twoKeysOverThreeSlots();
    const ActivityChartPainter painter(counts, QGuiApplication::font());
    const ActivityChartLayout layout = painter.layout(QRectF(0, 0, 800, 300));
    ASSERT_EQ(layout.bars.size(), 3u);
    EXPECT_EQ(layout.legend.size(), 2u);
    EXPECT_GE(layout.scaleMax, 4.0);

    QImage image(800, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter onImage(&image);
        painter.paint(onImage, layout);
    }
    const QColor first = keyColour(0, 2);
    const QColor second = keyColour(1, 2);
    const int firstInSlot0 = pixelsOf(image, layout.bars[0], first);
    const int firstInSlot2 = pixelsOf(image, layout.bars[2], first);
    ASSERT_GT(firstInSlot0, 100);
    EXPECT_NEAR(static_cast<double>(firstInSlot2) / firstInSlot0, 2.0, 0.2);
    EXPECT_EQ(pixelsOf(image, layout.bars[1], first), 0);
    EXPECT_GT(pixelsOf(image, layout.bars[1], second), firstInSlot0);
    EXPECT_EQ(pixelsOf(image, layout.bars[0], second), 0);
}

}  // namespace
}  // namespace clavix
