#pragma once

#include <QLabel>

namespace clavix {

// A one-line label that shows as much of its text as fits, ending in "...", and the whole
// text as its tooltip. Its text, and so its accessible name, stays whole.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // The part that shows at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace clavix
