#pragma once

#include <QFrame>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace clavix {

// Shown over the grid while a set of sessions loads, in place of the loading splash: how many
// sessions and presses are read so far, and Cancel (or Esc). The window stays live around it.
class SetLoadPanel : public QFrame {
    Q_OBJECT

public:
    explicit SetLoadPanel(QWidget* parent);

    void setProgress(std::size_t sessionsRead, std::size_t sessions, std::uint64_t presses);
    // Centred over the parent, at its preferred size.
    void placeOverParent();

    QLabel* progressLabel() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* progress_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// "3 of 12 sessions, 84,000 presses read"; before the set is known, that it is being found.
QString setLoadProgressText(std::size_t sessionsRead, std::size_t sessions, std::uint64_t presses);

}  // namespace clavix
