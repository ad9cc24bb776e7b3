/*
 * Checks that a report page comes out pixel for pixel the same however it is drawn. The reference
 * is wholePage, which paints the page in one call onto white. The tests compare it with
 * paintPageUntil run one step at a time, with four clipped quarters, with a PageView after its
 * tiles finish over turns of the event loop, and with a ThumbnailModel picture once its drawing
 * ends. One more test checks that text below a readable pixel size is drawn as a light grey bar
 * rather than letters. ordinaryPage builds a 60-row report once and shares its first page among
 * the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "PageView.h"
#include "ReportFixture.h"
#include "ReportPainter.h"
#include "ThumbnailModel.h"

namespace clavix::testing {
namespace {

// 96 pixels to the inch divided by 25.4 millimetres to the inch gives about 3.78 pixels per
// millimetre.
constexpr double kScreenScale = 96 / 25.4;  // pixels to the millimetre at 100 %

QImage blankPage(const PageContent& page, double scale) {
    // The page size in millimetres times pixels per millimetre gives the image size, rounded by
    // toSize. The same format is used throughout so that images compare with ==.
    QImage image((page.settings.pageSize() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage wholePage(const PageContent& page, double scale) {
    QImage image = blankPage(page, scale);
    QPainter painter(&image);
    paintPage(painter, page, scale);
    return image;
}

// The number of pixels in the area that are not white.
int markedPixels(const QImage& image, const QRect& area) {
    // QRect's right and bottom are inclusive, so the loops use <= to cover every pixel of the
    // area.
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            marked += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return marked;
}

// The grey level of the area's darkest pixel.
int darkest(const QImage& image, const QRect& area) {
    // The search starts at 255, white, so an area with no marks returns 255.
    int level = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            level = std::min(level, qGray(image.pixel(x, y)));
        }
    }
    return level;
}

// Page 1 of a report of 60 rows: frames, shaded bands, lines and texts of several fonts.
PageContent ordinaryPage() {
    // The log is static and built only while it has no prepared pages, so every test in the
    // process shares one build. Each call returns a copy of page 0.
    static PrintedLog log;
    if (log.repBTNLog.preparedPages().isEmpty()) {
        log.appendRows(60);
        log.build();
    }
    return log.repBTNLog.preparedPages().page(0);
}

TEST(PageDrawingTest, aPageDrawnInStepsOrInPartsIsThePageDrawnWhole) {
    const PageContent page = ordinaryPage();
    const QImage expected = wholePage(page, kScreenScale);

    // A deadline passed already: each step draws one object or line of text.
    QImage stepped = blankPage(page, kScreenScale);
    // One step is expected for each item that is not text or has no lines, and one for each line
    // of every text item.
    std::size_t steps = 0;
    std::size_t lines = 0;
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        lines += text == nullptr || text->lines.empty() ? 1 : text->lines.size();
    }
    {
        QPainter painter(&stepped);
        // A default PagePosition is the start of the page. Each call returns where it stopped, and
        // the next call resumes from there until isPageDrawn.
        for (PagePosition at; !isPageDrawn(page, at); ++steps) {
            // With QDeadlineTimer(0) the deadline has already passed, so each call draws only its
            // minimum of one object or line. That is why steps must equal lines.
            at = paintPageUntil(painter, page, kScreenScale, QRectF(stepped.rect()), at,
                                QDeadlineTimer(0));
        }
    }
    EXPECT_EQ(steps, lines);
    EXPECT_TRUE(stepped == expected);

    // Four quarters, each drawing only what touches it, put together.
    QImage quarters = blankPage(page, kScreenScale);
    // Each part is half the page plus one pixel each way, cut to the image, so quarters overlap
    // along the middle lines. No pixel is missed when a size is odd, and the overlap is drawn the
    // same by both parts.
    const QSize half = quarters.size() / 2;
    for (const QPoint corner : {QPoint(0, 0), QPoint(half.width(), 0), QPoint(0, half.height()),
                                QPoint(half.width(), half.height())}) {
        const QRect area = QRect(corner, half + QSize(1, 1)).intersected(quarters.rect());
        QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::white);
        {
            QPainter painter(&part);
            // Translating by the part's corner puts page pixels at their places within part. area
            // tells paintPageUntil what to draw, and Forever lets the one call finish.
            painter.translate(-area.topLeft());
            paintPageUntil(painter, page, kScreenScale, area, {}, QDeadlineTimer::Forever);
        }
        // The painter is a temporary, so it ends with this statement before the next part is
        // drawn.
        QPainter(&quarters).drawImage(area.topLeft(), part);
    }
    EXPECT_TRUE(quarters == expected);
}

TEST(PageDrawingTest, textTooSmallToReadIsABarWhereItsLineStands) {
    PageContent page;
    TextItem text;
    text.box = QRectF(0, 0, 200, 40);
    text.font.pointSize = 10.0;
    text.lines = {{QPointF(0, 10), QStringLiteral("Harbour Street, Session No. 12")},
                  {QPointF(0, 30), QStringLiteral("  ")}};
    page.items.emplace_back(text);
    // A point is 1/72 inch, so 25.4/72 millimetres, about 0.353 mm.
    const double pointsInMillimetres = 25.4 / 72;
    // 10 pt is about 3.53 mm, so dividing the readable pixel height by that gives the scale at
    // which the text is exactly readable. 0.9 of that puts it just below.
    const double unreadable = kSmallestReadablePixels / (10.0 * pointsInMillimetres) * 0.9;
    const QImage small = wholePage(page, unreadable);
    const QImage readable = wholePage(page, kScreenScale);
    // Margins are in page millimetres, so they are scaled like everything else.
    const auto margin = [&](double scale) {
        return QPointF(page.settings.margins.left(), page.settings.margins.top()) * scale;
    };
    const auto lineArea = [&](double scale, double baseline) {
        // The area reaches from 4 mm above the baseline and is 60 by 5 mm, enough to hold the
        // start of a 10 pt line.
        return QRectF(margin(scale) + QPointF(0, (baseline - 4) * scale), QSizeF(60, 5) * scale)
            .toRect();
    };

    // The first line a bar of grey, lighter than the text's black; the blank line nothing.
    const QRect bar = lineArea(unreadable, 10);
    EXPECT_GT(markedPixels(small, bar), 0);
    // Every marked pixel on the page lies in the first line's bar, so the all-space second line
    // draws nothing.
    EXPECT_EQ(markedPixels(small, small.rect()), markedPixels(small, bar));
    // Darker than white but lighter than grey level 100 makes it a grey bar, not black letters.
    EXPECT_GT(darkest(small, bar), 100);
    EXPECT_LT(darkest(small, bar), 255);
    // Readable, the same line is its letters in black.
    EXPECT_LT(darkest(readable, lineArea(kScreenScale, 10)), 100);
}

// Runs the event loop until drawing() is false, at most a few thousand turns.
template <typename Drawing>
void drawOut(Drawing&& drawing) {
    // FAIL in a void function records the failure and returns, so the caller goes on with whatever
    // was drawn.
    for (int turn = 0; turn < 5000; ++turn) {
        QApplication::processEvents();
        if (!drawing()) {
            return;
        }
    }
    FAIL() << "drawing never ended";
}

// A report of three copies of page 1 of the ordinary report.
BuiltReport threePages() {
    const PageContent page = ordinaryPage();
    // Three identical pages, so the view and the thumbnails can be pointed at pages other than the
    // first.
    std::vector<BuiltPage> pages(3, BuiltPage{page.settings, page.items});
    return BuiltReport(std::move(pages));
}

TEST(PageDrawingTest, theViewShowsPagesDrawnInTilesAsTheyAreDrawnWhole) {
    const BuiltReport report = threePages();
    PageView view;
    view.resize(1400, 1000);
    view.show();
    view.setReport(&report);
    view.setZoom(1.0);
    view.goToPage(1);
    // update schedules a paint; drawOut then turns the event loop until the view has no drawing
    // left.
    view.viewport()->update();
    drawOut([&] { return view.isDrawing(); });
    // The grab is converted to the format of the expected image because == compares formats as
    // well as pixels.
    const QImage shown =
        view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = wholePage(report.page(1), kScreenScale);
    // At zoom 1.0 the page is taken to be centred across the viewport and 12 pixels from its top.
    const QPoint corner((view.viewport()->width() - expected.width()) / 2, 12);
    EXPECT_TRUE(shown.copy(QRect(corner, expected.size())) == expected);
}

TEST(PageDrawingTest, aThumbnailIsDrawnOverTurnsIntoThePageDrawnWhole) {
    const BuiltReport report = threePages();
    ThumbnailModel model;
    model.setReport(report);
    const auto picture = [&] {
        // Row 2 is the third page. Its decoration is read afresh each time because it changes
        // while drawing goes on.
        return model.data(model.index(2), Qt::DecorationRole).value<QPixmap>().toImage();
    };
    QImage shown = picture();
    // shown is refreshed on every turn, so the last copy is taken after drawing has ended.
    drawOut([&] {
        shown = picture();
        return model.isDrawing();
    });
    const PageContent page = report.page(2);
    // Thumbnails are scaled to a fixed width, so the scale comes from the page width alone.
    const double scale = ThumbnailModel::kThumbnailWidth / page.settings.pageSize().width();
    QImage expected = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        paintPage(painter, page, scale);
        painter.setPen(Qt::darkGray);
        // Shrinking by one pixel right and bottom keeps the one-pixel frame inside the image.
        painter.drawRect(expected.rect().adjusted(0, 0, -1, -1));
    }
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected);
}

}  // namespace
}  // namespace clavix::testing
