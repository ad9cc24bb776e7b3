#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace clavix {

// What the viewer remembers between runs for the person at the desk: the folders opened last,
// the window's size and place, and the grid's column widths and order. A missing, damaged or
// unwritable settings file reads as nothing remembered; it never stops a start.
class DeskSettings {
public:
    static constexpr int kRecentFolders = 8;

    // The grid's columns as the user left them: the columns (gridColumns indexes) in header
    // order, and each column's width by index (0: not known).
    struct ColumnLayout {
        std::vector<int> order;
        std::vector<int> widths;
    };

    // The user's settings file (clavix/clavix.ini in the user's configuration folder).
    DeskSettings();
    // A settings file of the caller's (tests).
    explicit DeskSettings(const QString& fileName);

    QString fileName() const { return settings_.fileName(); }

    // Newest first, at most kRecentFolders, as they were opened (they may have gone since).
    QStringList recentFolders() const;
    // Puts the folder first and writes the file at once, so a program that is killed keeps it.
    void rememberFolder(const QString& folder);

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // The layout remembered for a grid of columnCount columns; nothing when none is, or when
    // what is stored does not name each column once.
    std::optional<ColumnLayout> columnLayout(int columnCount) const;
    void setColumnLayout(const ColumnLayout& layout);

private:
    QSettings settings_;
};

}  // namespace clavix
