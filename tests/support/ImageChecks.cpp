/*
 * Reports whether an image has any pixel whose colour differs from its top-left pixel; a null
 * image counts as blank.
 */
#include "ImageChecks.h"

namespace clavix::testing {

bool isNotBlank(const QImage& image) {
    if (image.isNull()) {
        return false;
    }
    // A one-colour image of any size is scanned to the end and reported blank.
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace clavix::testing
