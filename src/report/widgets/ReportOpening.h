#pragma once

#include <QString>

#include "BuiltReport.h"

class QWidget;

namespace clavix {

// openReport on a worker thread, the window live meanwhile (painted, moved, its status bar
// telling what it reads) but taking no command until the read ends. Throws what openReport
// throws.
BuiltReport openReportWhileLive(const QString& fileName, QWidget& window);

}  // namespace clavix
