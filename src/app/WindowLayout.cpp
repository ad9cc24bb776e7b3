/*
 * Saves and restores the window geometry and the grid header's column order and widths through
 * DeskSettings. Saving records, for each visual position, the logical column shown there, and for
 * each logical column its width. Restoring replays both, in that order.
 */
#include "WindowLayout.h"

#include <QHeaderView>

#include "DeskSettings.h"
#include "LogGrid.h"
#include "LogGridView.h"
#include "formMain.h"

namespace clavix {

void restoreWindowLayout(TfrmMain& frmMain, const DeskSettings& settings) {
    const QByteArray geometry = settings.windowGeometry();
    // An empty geometry means none was saved, so the window keeps its declared place.
    if (!geometry.isEmpty()) {
        frmMain.restoreGeometry(geometry);
    }
    QHeaderView* header = frmMain.gridBTNLog()->viewBTNLog()->horizontalHeader();
    // Asked with the current column count; with no stored layout the columns are left as they are.
    const auto layout = settings.columnLayout(header->count());
    if (!layout) {
        return;
    }
    // Works left to right, moving the wanted column into each position from wherever it is now.
    // Later moves only shift columns at or right of their target, so positions already set stay.
    // For example, with saved order [2,0,1], step 0 moves column 2 to the front.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = layout->order[static_cast<std::size_t>(visual)];
        header->moveSection(header->visualIndex(column), visual);
    }
    for (int column = 0; column < header->count(); ++column) {
        const int width = layout->widths[static_cast<std::size_t>(column)];
        // A saved 0 marks a column that was hidden, so it keeps its current width. A smaller saved
        // width is raised to the header's minimum.
        if (width > 0) {
            header->resizeSection(column, std::max(width, header->minimumSectionSize()));
        }
    }
}

void saveWindowLayout(const TfrmMain& frmMain, DeskSettings& settings) {
    settings.setWindowGeometry(frmMain.saveGeometry());
    const QHeaderView* header = frmMain.gridBTNLog()->viewBTNLog()->horizontalHeader();
    DeskSettings::ColumnLayout layout;
    for (int visual = 0; visual < header->count(); ++visual) {
        layout.order.push_back(header->logicalIndex(visual));
    }
    for (int column = 0; column < header->count(); ++column) {
        // A grouped column is hidden: its width is not known until it comes back.
        layout.widths.push_back(header->isSectionHidden(column) ? 0 : header->sectionSize(column));
    }
    settings.setColumnLayout(layout);
}

}  // namespace clavix
