/*
 * Keeps the desk settings in an INI file through QSettings: recent folders as a string list, the
 * window geometry as bytes, and the column layout as two comma-separated lists of numbers. Every
 * setter syncs at once. Readers check what they get, dropping repeats and extras from the folder
 * list and refusing a column layout that does not fit the grid.
 */
#include "DeskSettings.h"

#include <QDir>
#include <algorithm>

namespace clavix {

namespace {

const QString recentKey = QStringLiteral("folders/recent");
const QString geometryKey = QStringLiteral("window/geometry");
const QString orderKey = QStringLiteral("grid/columnOrder");
const QString widthsKey = QStringLiteral("grid/columnWidths");

QString joined(const std::vector<int>& numbers) {
    QStringList texts;
    for (const int number : numbers) {
        texts.append(QString::number(number));
    }
    return texts.join(QLatin1Char(','));
}

// The numbers of a stored list, or nothing when any of them is not a number.
std::optional<std::vector<int>> numbers(const QVariant& stored) {
    std::vector<int> result;
    // Empty items are skipped, so a missing value gives an empty list rather than nothing, while
    // "3,,x" gives nothing because "x" is not a number.
    for (const QString& text : stored.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
        result.push_back(number);
    }
    return result;
}

}  // namespace

DeskSettings::DeskSettings()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("clavix"),
                QStringLiteral("clavix")) {}

DeskSettings::DeskSettings(const QString& fileName) : settings_(fileName, QSettings::IniFormat) {}

QStringList DeskSettings::recentFolders() const {
    QStringList folders;
    for (const QString& folder : settings_.value(recentKey).toStringList()) {
        // The first occurrence of a folder wins, and empty entries are dropped.
        if (!folder.isEmpty() && !folders.contains(folder) && folders.size() < kRecentFolders) {
            folders.append(folder);
        }
    }
    return folders;
}

void DeskSettings::rememberFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    QStringList folders = recentFolders();
    // Reopening the newest folder writes nothing.
    if (folders.value(0) == clean) {
        return;
    }
    // A folder already listed moves to the front instead of appearing twice. The prepend can leave
    // one more than kRecentFolders, so the list is cut back.
    folders.removeAll(clean);
    folders.prepend(clean);
    settings_.setValue(recentKey, folders.mid(0, kRecentFolders));
    settings_.sync();
}

QByteArray DeskSettings::windowGeometry() const {
    return settings_.value(geometryKey).toByteArray();
}

void DeskSettings::setWindowGeometry(const QByteArray& geometry) {
    settings_.setValue(geometryKey, geometry);
    settings_.sync();
}

std::optional<DeskSettings::ColumnLayout> DeskSettings::columnLayout(int columnCount) const {
    const auto order = numbers(settings_.value(orderKey));
    const auto widths = numbers(settings_.value(widthsKey));
    if (!order || !widths || std::ssize(*order) != columnCount ||
        std::ssize(*widths) != columnCount) {
        return std::nullopt;
    }
    // Sorting the order and comparing it with 0 to columnCount-1 checks that each column appears
    // exactly once: for three columns "2,0,1" passes and "2,0,0" fails.
    std::vector<int> sorted = *order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < columnCount; ++i) {
        if (sorted[static_cast<std::size_t>(i)] != i) {
            return std::nullopt;
        }
    }
    return ColumnLayout{*order, *widths};
}

void DeskSettings::setColumnLayout(const ColumnLayout& layout) {
    settings_.setValue(orderKey, joined(layout.order));
    settings_.setValue(widthsKey, joined(layout.widths));
    settings_.sync();
}

}  // namespace clavix
