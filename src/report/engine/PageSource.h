#pragma once

#include <QString>
#include <vector>

#include "PageContent.h"
#include "PageSettings.h"

namespace clavix {

// Where a report's pages come from: laid out as they are drawn from the rows they print, or
// read whole from a report file. Pages are counted from 0; callers pass only pages there are.
class PageSource {
public:
    virtual ~PageSource() = default;

    virtual int pageCount() const = 0;
    virtual const PageSettings& settings(int index) const = 0;
    // The area, in millimetres, the page's primitives were laid out in: its printable area
    // unless the layout was made for a larger one and is to be scaled down to fit.
    virtual QSizeF layoutArea(int index) const { return settings(index).printableArea().size(); }
    // The page's primitives, in drawing order.
    virtual void appendItems(int index, std::vector<PageItem>& items) const = 0;
    // False when the page shows the text nowhere; true when it may, found without laying out
    // the page where that is quicker.
    virtual bool mayShow(int index, const QString& text, Qt::CaseSensitivity sensitivity) const = 0;
};

}  // namespace clavix
