#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace clavix {

// The preview's find bar: the text to find, next and previous, match case, close.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    Qt::CaseSensitivity sensitivity() const;
    // Shows the bar with its text selected for typing over.
    void activate();

    QLineEdit* textEdit() const { return text_; }

signals:
    void searchChanged();
    void findNext();
    void findPrevious();

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
};

}  // namespace clavix
