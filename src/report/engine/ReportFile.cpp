#include "ReportFile.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <variant>

#include "FileAccess.h"
#include "PlacedBand.h"
#include "ReadOnlyFile.h"
#include "SafeSaveFile.h"

namespace clavix {

namespace {

constexpr char kMagic[] = "CLAVIXRP";
constexpr qsizetype kMagicSize = 8;
constexpr qsizetype kStartSize = kMagicSize + 2;
// Its pages take little more than the file's own bytes in memory.
constexpr qint64 kLargestFile = qint64{256} << 20;
// What a report file may hold, well above what the report engine makes of a session: a page of
// the log report holds a few hundred objects and a line or two of text in each, the largest
// paper the preview offers well under a thousand objects; ten million rows fill some 360,000
// pages.
constexpr quint32 kMostPages = 400'000;
constexpr quint32 kMostObjectsPerPage = 10'000;
constexpr quint32 kMostTextLinesPerPage = 1'500;
constexpr quint32 kMostTextBytes = 16 * 1024;
// What one page may cost to draw, so that drawing any page the reader accepts keeps the window
// answering: the bytes of its lines of text together (the engine's largest pages hold some
// 30 KiB), and the area its fills, frames and lines cover on the paper, a stroke counting
// four times its area (it is drawn at some four times the cost), in page areas (the engine's
// pages cover about one).
constexpr quint64 kMostTextBytesPerPage = quint64{128} * 1024;
constexpr double kMostPaintedPagesPerPage = 20.0;
constexpr double kStrokeCost = 4.0;
// Lengths in micrometres: 10 m either way is more than any paper.
constexpr qint32 kLargestCoordinate = 10'000'000;
constexpr qint32 kSmallestPaper = 1'000;
constexpr qint32 kLargestPaper = 2'000'000;
constexpr quint32 kSmallestPointSize = 100;  // hundredths of a point
constexpr quint32 kLargestPointSize = 100'000;

enum ItemKind : quint8 { kText = 1, kRect = 2, kLine = 3 };
enum RectFlags : quint8 { kHasFill = 1, kHasFrame = 2 };

qint32 micrometres(double millimetres) {
    return static_cast<qint32>(std::lround(millimetres * 1000.0));
}

class ByteWriter {
public:
    void u8(quint8 value) { bytes_.append(static_cast<char>(value)); }
    void u16(quint16 value) { append(qToLittleEndian(value)); }
    void u32(quint32 value) { append(qToLittleEndian(value)); }
    void length(double millimetres) { append(qToLittleEndian(micrometres(millimetres))); }
    void rect(const QRectF& rect) {
        length(rect.x());
        length(rect.y());
        length(rect.width());
        length(rect.height());
    }
    void colour(const QColor& colour) { u32(colour.rgba()); }
    void raw(const QByteArray& bytes) { bytes_.append(bytes); }
    QByteArray take() { return std::move(bytes_); }

private:
    template <typename T>
    void append(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    QByteArray bytes_;
};

// Reads the file's values in order; a fault names the byte offset of the value at fault.
class ByteReader {
public:
    ByteReader(QByteArrayView bytes, qsizetype start) : bytes_(bytes), at_(start), last_(start) {}

    qsizetype remaining() const { return bytes_.size() - at_; }
    qsizetype at() const { return at_; }
    quint8 u8() { return static_cast<quint8>(take(1)[0]); }
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).data()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).data()); }
    double length(qint32 smallest = -kLargestCoordinate, qint32 largest = kLargestCoordinate) {
        const auto value = qFromLittleEndian<qint32>(take(4).data());
        if (value < smallest || value > largest) {
            throw damaged("a length out of range");
        }
        return value / 1000.0;
    }
    QRectF rect() {
        const double x = length();
        const double y = length();
        const double width = length(0);
        const double height = length(0);
        return QRectF(x, y, width, height);
    }
    QColor colour() { return QColor::fromRgba(u32()); }
    QByteArrayView take(qsizetype size) {
        last_ = at_;
        if (size > remaining()) {
            throw damaged("it ends too soon");
        }
        const QByteArrayView part = bytes_.sliced(at_, size);
        at_ += size;
        return part;
    }
    // A count of things each at least minimumSize bytes long, which the rest must hold.
    quint32 count(qsizetype minimumSize) {
        const quint32 value = u32();
        if (static_cast<qint64>(value) * minimumSize > remaining()) {
            throw damaged("a count larger than its data");
        }
        return value;
    }
    quint32 index(std::size_t size) {
        const quint32 value = u32();
        if (value >= size) {
            throw damaged("a reference to nothing");
        }
        return value;
    }

    // The fault of the value read last.
    ReportFileError damaged(const std::string& why) const { return damagedAt(last_, why); }
    // The fault of what follows the values read.
    ReportFileError damagedFromHere(const std::string& why) const { return damagedAt(at_, why); }
    // The value read last claims more than the report engine ever makes.
    ReportFileError beyondBounds(const std::string& what) const {
        return ReportFileError("The report is not one Clavix makes: at byte " +
                               std::to_string(last_) + ", " + what);
    }

private:
    static ReportFileError damagedAt(qsizetype offset, const std::string& why) {
        return ReportFileError("The report is damaged at byte " + std::to_string(offset) + ": " +
                               why);
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    qsizetype last_ = 0;
};

// Texts and fonts are written once each and referred to by number.
class Dictionary {
public:
    quint32 text(const QString& text) {
        const auto found = texts_.constFind(text);
        if (found != texts_.constEnd()) {
            return found.value();
        }
        const auto number = static_cast<quint32>(textOrder_.size());
        texts_.insert(text, number);
        textOrder_.push_back(text);
        return number;
    }
    quint32 font(const TextFont& font) {
        for (std::size_t at = 0; at < fonts_.size(); ++at) {
            if (fonts_[at] == font) {
                return static_cast<quint32>(at);
            }
        }
        text(font.family);
        fonts_.push_back(font);
        return static_cast<quint32>(fonts_.size() - 1);
    }
    void write(ByteWriter& out) {
        out.u32(static_cast<quint32>(textOrder_.size()));
        for (const QString& text : textOrder_) {
            const QByteArray utf8 = text.toUtf8();
            out.u32(static_cast<quint32>(utf8.size()));
            out.raw(utf8);
        }
        out.u32(static_cast<quint32>(fonts_.size()));
        for (const TextFont& font : fonts_) {
            out.u32(texts_.value(font.family));
            out.u32(static_cast<quint32>(std::lround(font.pointSize * 100)));
            out.u8(font.bold ? 1 : 0);
            out.colour(font.colour);
        }
    }

private:
    QHash<QString, quint32> texts_;
    std::vector<QString> textOrder_;
    std::vector<TextFont> fonts_;
};

void writeSettings(const PageSettings& settings, ByteWriter& out) {
    out.length(settings.paperSize.width());
    out.length(settings.paperSize.height());
    out.u8(settings.orientation == QPageLayout::Landscape ? 1 : 0);
    out.length(settings.margins.left());
    out.length(settings.margins.top());
    out.length(settings.margins.right());
    out.length(settings.margins.bottom());
}

void writeItem(const PageItem& item, Dictionary& dictionary, ByteWriter& out) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
        out.u8(kText);
        out.rect(text->box);
        out.u32(dictionary.font(text->font));
        out.u8(text->clipped ? 1 : 0);
        out.u32(static_cast<quint32>(text->lines.size()));
        for (const TextLine& line : text->lines) {
            out.length(line.baseline.x());
            out.length(line.baseline.y());
            out.u32(dictionary.text(line.text));
        }
    } else if (const auto* rect = std::get_if<RectItem>(&item)) {
        out.u8(kRect);
        out.rect(rect->rect);
        out.u8((rect->fill.isValid() ? kHasFill : 0) |
               (rect->frameColour.isValid() ? kHasFrame : 0));
        out.colour(rect->fill);
        out.colour(rect->frameColour);
        out.length(rect->frameWidth);
    } else if (const auto* line = std::get_if<LineItem>(&item)) {
        out.u8(kLine);
        out.length(line->line.x1());
        out.length(line->line.y1());
        out.length(line->line.x2());
        out.length(line->line.y2());
        out.colour(line->colour);
        out.length(line->width);
    }
}

PageSettings readSettings(ByteReader& in) {
    PageSettings settings;
    const double width = in.length(kSmallestPaper, kLargestPaper);
    const double height = in.length(kSmallestPaper, kLargestPaper);
    settings.paperSize = QSizeF(width, height);
    const quint8 orientation = in.u8();
    if (orientation > 1) {
        throw in.damaged("an unknown orientation");
    }
    settings.orientation = orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double left = in.length(0, kLargestPaper);
    const double top = in.length(0, kLargestPaper);
    const double right = in.length(0, kLargestPaper);
    const double bottom = in.length(0, kLargestPaper);
    settings.margins = QMarginsF(left, top, right, bottom);
    if (settings.printableArea().isEmpty()) {
        throw in.damaged("margins that leave no room on the page");
    }
    return settings;
}

// The text and font tables of a report file, kept as the file holds them: where each entry
// starts. Texts and fonts are made when a page that uses them is.
class FileTables {
public:
    explicit FileTables(const std::string& bytes) : bytes_(bytes) {}

    std::size_t textCount() const { return textAt_.size(); }
    std::size_t fontCount() const { return fontAt_.size(); }
    quint32 textSize(quint32 number) const { return u32At(textAt_[number]); }
    QString text(quint32 number) const {
        const quint32 at = textAt_[number];
        return QString::fromUtf8(bytes_.data() + at + 4, u32At(at));
    }
    // Font entries were checked when the file was read.
    TextFont font(quint32 number) const {
        const quint32 at = fontAt_[number];
        TextFont font;
        font.family = text(u32At(at));
        font.pointSize = u32At(at + 4) / 100.0;
        font.bold = bytes_[at + 8] != 0;
        font.colour = QColor::fromRgba(u32At(at + 9));
        return font;
    }

    void addText(qsizetype at) { textAt_.push_back(static_cast<quint32>(at)); }
    void addFont(qsizetype at) { fontAt_.push_back(static_cast<quint32>(at)); }

private:
    quint32 u32At(quint32 at) const { return qFromLittleEndian<quint32>(bytes_.data() + at); }

    const std::string& bytes_;
    std::vector<quint32> textAt_;
    std::vector<quint32> fontAt_;
};

// What a page holds so far, against its bounds.
struct PageLoad {
    int number = 0;  // counted from 1, for messages
    QRectF paper;    // in the items' coordinates
    quint32 textLines = 0;
    quint64 textBytes = 0;
    double paintedArea = 0.0;  // square millimetres, strokes weighted

    void paint(ByteReader& in, const QRectF& bounds, double fillArea, double strokeArea) {
        // What lies wholly off the paper is not drawn.
        if (bounds.left() > paper.right() || bounds.right() < paper.left() ||
            bounds.top() > paper.bottom() || bounds.bottom() < paper.top()) {
            return;
        }
        const double paperArea = paper.width() * paper.height();
        paintedArea +=
            std::min(fillArea, paperArea) + kStrokeCost * std::min(strokeArea, paperArea);
        if (paintedArea > kMostPaintedPagesPerPage * paperArea) {
            throw in.beyondBounds(
                "page " + std::to_string(number) + " covers its paper more than " +
                std::to_string(static_cast<int>(kMostPaintedPagesPerPage)) + " times over");
        }
    }
};

PageItem readItem(ByteReader& in, const FileTables& tables, PageLoad& load) {
    switch (in.u8()) {
        case kText: {
            TextItem text;
            text.box = in.rect();
            text.font = tables.font(in.index(tables.fontCount()));
            text.clipped = in.u8() != 0;
            const quint32 lines = in.count(12);
            if (lines > kMostTextLinesPerPage - load.textLines) {
                throw in.beyondBounds("a page with more than " +
                                      std::to_string(kMostTextLinesPerPage) + " lines of text");
            }
            load.textLines += lines;
            text.lines.reserve(lines);
            for (quint32 line = 0; line < lines; ++line) {
                const double x = in.length();
                const double y = in.length();
                const quint32 number = in.index(tables.textCount());
                load.textBytes += tables.textSize(number);
                if (load.textBytes > kMostTextBytesPerPage) {
                    throw in.beyondBounds("page " + std::to_string(load.number) +
                                          " holds more than " +
                                          std::to_string(kMostTextBytesPerPage) +
                                          " bytes of text, more than a page can show");
                }
                text.lines.push_back({QPointF(x, y), tables.text(number)});
            }
            return text;
        }
        case kRect: {
            RectItem rect;
            rect.rect = in.rect();
            const quint8 flags = in.u8();
            const QColor fill = in.colour();
            const QColor frame = in.colour();
            rect.fill = (flags & kHasFill) ? fill : QColor();
            rect.frameColour = (flags & kHasFrame) ? frame : QColor();
            rect.frameWidth = in.length(0);
            const QRectF shape = rect.rect.normalized();
            const double reach = rect.frameWidth / 2;
            load.paint(
                in, shape.adjusted(-reach, -reach, reach, reach),
                rect.fill.isValid()
                    ? shape.intersected(load.paper).width() * shape.intersected(load.paper).height()
                    : 0.0,
                rect.frameColour.isValid() ? 2 * (shape.width() + shape.height()) * rect.frameWidth
                                           : 0.0);
            return rect;
        }
        case kLine: {
            LineItem line;
            const double x1 = in.length();
            const double y1 = in.length();
            const double x2 = in.length();
            const double y2 = in.length();
            line.line = QLineF(x1, y1, x2, y2);
            line.colour = in.colour();
            line.width = in.length(0);
            const double reach = line.width / 2;
            load.paint(in,
                       QRectF(line.line.p1(), line.line.p2())
                           .normalized()
                           .adjusted(-reach, -reach, reach, reach),
                       0.0, line.line.length() * line.width);
            return line;
        }
        default:
            throw in.damaged("an unknown kind of object");
    }
}

}  // namespace

QByteArray reportBytes(const BuiltReport& report) {
    Dictionary dictionary;
    const quint32 location = dictionary.text(report.subject().location);
    const quint32 session = dictionary.text(report.subject().session);
    ByteWriter pages;
    pages.u32(static_cast<quint32>(report.pageCount()));
    for (int index = 0; index < report.pageCount(); ++index) {
        const PageContent page = report.page(index);
        writeSettings(page.settings, pages);
        pages.u32(static_cast<quint32>(page.items.size()));
        for (const PageItem& item : page.items) {
            writeItem(item, dictionary, pages);
        }
    }
    ByteWriter out;
    out.raw(QByteArray(kMagic, kMagicSize));
    out.u16(kReportFormatVersion);
    dictionary.write(out);
    out.u32(location);
    out.u32(session);
    out.raw(pages.take());
    return out.take();
}

namespace {

// The magic and the version, which must be one this version reads.
quint16 readStart(QByteArrayView bytes) {
    if (bytes.size() < kStartSize || bytes.first(kMagicSize) != QByteArrayView(kMagic)) {
        throw ReportFileError("The file is not a Clavix report");
    }
    const auto version = qFromLittleEndian<quint16>(bytes.sliced(kMagicSize, 2).data());
    if (version < kOldestReportFormatVersion || version > kReportFormatVersion) {
        throw ReportFileError("The report was written in format " + std::to_string(version) +
                              ", which this version of Clavix does not read");
    }
    return version;
}

}  // namespace

namespace {

// A report file's pages as the file holds them, made into primitives as they are drawn, so
// that the pages take little beyond the file's own bytes: every value was checked when the
// file was read.
class FilePages : public PageSource {
public:
    explicit FilePages(std::string bytes) : bytes_(std::move(bytes)), tables_(bytes_) {}

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    const PageSettings& settings(int index) const override { return at(index).settings; }
    void appendItems(int index, std::vector<PageItem>& items) const override {
        const Page& page = at(index);
        ByteReader in(QByteArrayView(bytes_.data(), static_cast<qsizetype>(bytes_.size())),
                      page.itemsAt);
        PageLoad load = loadOf(index);
        items.reserve(items.size() + page.items);
        for (quint32 item = 0; item < page.items; ++item) {
            items.push_back(readItem(in, tables_, load));
        }
    }
    bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const override {
        std::vector<PageItem> items;
        appendItems(index, items);
        return itemsShow(items, text, sensitivity);
    }

    // Reads and checks the whole file; throws ReportFileError at the first fault.
    ReportSubject read();

private:
    struct Page {
        PageSettings settings;
        quint32 itemsAt = 0;
        quint32 items = 0;
    };

    const Page& at(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    PageLoad loadOf(int index) const {
        const PageSettings& settings = at(index).settings;
        return PageLoad{index + 1,
                        QRectF(QPointF(-settings.margins.left(), -settings.margins.top()),
                               settings.pageSize())};
    }

    std::string bytes_;
    FileTables tables_;
    std::vector<Page> pages_;
};

ReportSubject FilePages::read() {
    const QByteArrayView bytes(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    const quint16 version = readStart(bytes);
    ByteReader in(bytes, kStartSize);
    // Each thing read is taken from the data before the next is made, so that memory grows
    // with what the file holds, not with what its counts claim.
    for (quint32 count = in.count(4); count > 0; --count) {
        tables_.addText(in.at());
        const quint32 size = in.u32();
        if (size > kMostTextBytes) {
            throw in.beyondBounds("a text longer than " + std::to_string(kMostTextBytes) +
                                  " bytes");
        }
        in.take(size);
    }
    for (quint32 count = in.count(13); count > 0; --count) {
        tables_.addFont(in.at());
        in.index(tables_.textCount());
        const quint32 size = in.u32();
        if (size < kSmallestPointSize || size > kLargestPointSize) {
            throw in.damaged("a font size out of range");
        }
        in.u8();
        in.colour();
    }
    ReportSubject subject;
    if (version >= 2) {
        subject.location = tables_.text(in.index(tables_.textCount()));
        subject.session = tables_.text(in.index(tables_.textCount()));
    }
    const quint32 pageCount = in.count(29);
    if (pageCount > kMostPages) {
        throw in.beyondBounds("more than " + std::to_string(kMostPages) + " pages");
    }
    // Counts are bounded above and by the bytes left, so reserving for them is safe.
    pages_.reserve(pageCount);
    for (quint32 count = pageCount; count > 0; --count) {
        Page& page = pages_.emplace_back();
        page.settings = readSettings(in);
        page.items = in.count(1);
        if (page.items > kMostObjectsPerPage) {
            throw in.beyondBounds("a page with more than " + std::to_string(kMostObjectsPerPage) +
                                  " objects");
        }
        page.itemsAt = static_cast<quint32>(in.at());
        PageLoad load = loadOf(static_cast<int>(pageCount - count));
        for (quint32 item = 0; item < page.items; ++item) {
            readItem(in, tables_, load);
        }
    }
    if (in.remaining() != 0) {
        throw in.damagedFromHere("more data after its last page");
    }
    return subject;
}

BuiltReport reportFromFileBytes(std::string bytes) {
    auto pages = std::make_shared<FilePages>(std::move(bytes));
    ReportSubject subject = pages->read();
    BuiltReport report(std::shared_ptr<const PageSource>(std::move(pages)));
    report.setSubject(std::move(subject));
    return report;
}

}  // namespace

BuiltReport reportFromBytes(QByteArrayView bytes) {
    return reportFromFileBytes(std::string(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

void saveReport(const BuiltReport& report, const QString& fileName) {
    try {
        saveFileBytes(fileName, reportBytes(report));
    } catch (const FileAccessError& error) {
        throw ReportFileError(error.what());
    }
}

void checkReportFileStart(const QString& fileName) {
    const std::filesystem::path path(fileName.toStdU16String());
    auto opened = ReadOnlyFile::openOrRefuse(path);
    const auto* file = std::get_if<ReadOnlyFile>(&opened);
    if (file == nullptr) {
        // What is no file is refused at once, with the message a read gives.
        openReport(fileName);
        return;
    }
    char start[kStartSize];
    const std::size_t got = file->readAt(0, std::span<char>(start, sizeof start));
    try {
        readStart(QByteArrayView(start, static_cast<qsizetype>(got)));
    } catch (const ReportFileError& error) {
        throw ReportFileError("'" + pathForMessage(path) + "': " + error.what());
    }
}

BuiltReport openReport(const QString& fileName) {
    const std::filesystem::path path(fileName.toStdU16String());
    try {
        return reportFromFileBytes(readWholeFile(path, kLargestFile, "report file"));
    } catch (const FileAccessError& error) {
        throw ReportFileError(error.what());
    } catch (const ReportFileError& error) {
        throw ReportFileError("'" + pathForMessage(path) + "': " + error.what());
    } catch (const std::bad_alloc&) {
        throw ReportFileError("'" + pathForMessage(path) +
                              "' cannot be opened: there is not enough memory for its pages");
    }
}

}  // namespace clavix
