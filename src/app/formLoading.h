#pragma once

#include <QWidget>

namespace clavix {

class ShadowLabel;

// The loading splash: a borderless, slightly see-through window that stays on top while a
// session is loaded. It places itself (FormCreate) and shows itself when it is created.
class TfrmLoading : public QWidget {
    Q_OBJECT

public:
    // owner: the main window, over which the splash is centred while it is visible.
    explicit TfrmLoading(QWidget* owner);

    // Shows the splash above every other window and draws it on screen at once, before the
    // caller goes on with work that handles no events. Handles no user input.
    void showPainted();

    ShadowLabel* RzLabel1() const { return RzLabel1_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    ShadowLabel* RzLabel1_ = nullptr;
    bool painted_ = false;
};

}  // namespace clavix
