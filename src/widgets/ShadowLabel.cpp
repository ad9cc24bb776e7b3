#include "ShadowLabel.h"

#include <QPainter>

namespace clavix {

ShadowLabel::ShadowLabel(const QString& text, const QFont& font, QWidget* parent)
    : QLabel(text, parent) {
    setFont(font);
    setAlignment(Qt::AlignCenter);
    const QFontMetrics metrics(font);
    setFixedSize(metrics.horizontalAdvance(text) + kShadowDepth, metrics.height() + kShadowDepth);
}

void ShadowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect textRect(0, 0, width() - kShadowDepth, height() - kShadowDepth);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(textRect.translated(kShadowDepth, kShadowDepth), static_cast<int>(alignment()),
                     text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, static_cast<int>(alignment()), text());
}

}  // namespace clavix
