#pragma once

#include <QImage>

namespace clavix::testing {

// Whether anything is drawn on the image: a pixel of another colour than its top-left one.
bool isNotBlank(const QImage& image);

}  // namespace clavix::testing
