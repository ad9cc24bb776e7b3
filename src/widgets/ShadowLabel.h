#pragma once

#include <QLabel>

namespace clavix {

// A label whose text is drawn twice: first in the button-shadow colour, shifted right and down
// by the shadow's depth, then in the font colour at its own place. It sizes itself to its text
// plus the depth each way, so that the shadow fits.
class ShadowLabel : public QLabel {
    Q_OBJECT

public:
    static constexpr int kShadowDepth = 5;

    ShadowLabel(const QString& text, const QFont& font, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace clavix
