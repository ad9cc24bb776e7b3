#pragma once

#include <QString>
#include <functional>

namespace clavix {

// A long command of the preview (find, PDF export, printing), run a step at a time from the
// event loop so that the window stays live and the user can cancel it.
struct PreviewTask {
    QString label;  // what the progress bar stands for
    int stepCount = 0;
    // Runs the next step; false when it was the last.
    std::function<bool()> step;
    // After the last step; not after a cancel.
    std::function<void()> finish;
    // After a cancel, before the task is dropped; may be empty.
    std::function<void()> cancel;
};

}  // namespace clavix
