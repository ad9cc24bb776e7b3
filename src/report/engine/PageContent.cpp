#include "PageContent.h"

#include <cmath>

namespace clavix {

double toMicrometreGrid(double millimetres) {
    return std::round(millimetres * 1000.0) / 1000.0;
}

QRectF toMicrometreGrid(const QRectF& rect) {
    return QRectF(toMicrometreGrid(rect.x()), toMicrometreGrid(rect.y()),
                  toMicrometreGrid(rect.width()), toMicrometreGrid(rect.height()));
}

QLineF toMicrometreGrid(const QLineF& line) {
    return QLineF(toMicrometreGrid(line.x1()), toMicrometreGrid(line.y1()),
                  toMicrometreGrid(line.x2()), toMicrometreGrid(line.y2()));
}

}  // namespace clavix
