/*
 * Paints a QLabel's plain text cut short with a trailing ellipsis to fit the width it has, while
 * text() and the tooltip keep the whole string.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace clavix {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The Ignored horizontal policy lets layouts shrink the label below its text's width, which is
    // when eliding takes effect.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

QString ElidedLabel::shownText() const {
    // The contents width less margin and indent on both sides, clamped to 0 so that elidedText
    // never gets a negative width.
    const int width = contentsRect().width() - 2 * margin() - 2 * indent();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(width, 0));
}

QSize ElidedLabel::minimumSizeHint() const {
    // The minimum width is two ellipses' advance, so the label never shrinks to nothing.
    return {fontMetrics().horizontalAdvance(QStringLiteral("...")) * 2,
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

}  // namespace clavix
