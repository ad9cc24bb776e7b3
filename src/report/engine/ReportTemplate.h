#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <vector>

#include "PageSettings.h"

namespace clavix {

// The desktop's light 3-D edge colour, which the row shading uses; a fixed light grey, so
// that a report looks the same on every desktop and printer.
inline const QColor cl3DLight{227, 227, 227};
// No fill.
inline const QColor clNone{};

struct TextFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    QColor colour = Qt::black;

    friend bool operator==(const TextFont&, const TextFont&) = default;
};

enum class ObjectKind { Text, Rectangle, Line };

// How a text object's height follows its text.
enum class StretchMode {
    Fixed,         // keeps its declared height
    ActualHeight,  // grows to its text's height
    MaxHeight,     // grows to its text's height, then to the bottom of its band
};

// One object of a band. Positions and sizes in millimetres from the band's top-left corner.
struct ReportObject {
    QString name;
    ObjectKind kind = ObjectKind::Text;
    QRectF geometry;

    // Text objects.
    QString text;        // with "[...]" expressions unless expressions is false
    QString fieldAlias;  // bound to this field of the dataset when not empty
    TextFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = true;
    bool expressions = true;
    bool fullBandWidth = false;
    StretchMode stretch = StretchMode::Fixed;
    double insetX = 0.53;
    double insetTop = 0.26;
    double lineSpacing = 0.53;

    // Rectangles and lines.
    QColor fill = clNone;
    QColor frameColour = clNone;
    double frameWidth = 0.0;
    bool fillsBand = false;
};

enum class BandKind { ReportTitle, PageHeader, MasterData, PageFooter };

struct Band {
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0.0;
    std::vector<ReportObject> objects;  // in drawing order
};

// A banded report template: the page, the bands and their objects, and the dataset the data
// band prints, with its field aliases ("FIELD=Alias").
class ReportTemplate {
public:
    PageSettings page;
    // The width the bands are designed for; a page whose printable area is narrower gets the
    // layout scaled down to fit it. 0: the printable area's width, whatever it is.
    double bandWidth = 0.0;
    std::vector<Band> bands;
    QString datasetName;
    std::vector<QString> fieldAliases;

    // The object of that name, letter case ignored; nothing when there is none.
    ReportObject* FindObject(QStringView name);
    const Band* band(BandKind kind) const;
};

// Before every data row: switches the row background between cl3DLight and no fill, so that
// rows alternate from the template's colour on.
void BandBackOnBeforePrint(ReportObject& bandBack);

}  // namespace clavix
