#pragma once

#include <QObject>

namespace clavix {

// A menu opened from the keyboard (the Menu key or Shift+F10) comes up with its first enabled
// command active, so that one Enter runs it, as on the desktops the stores use; one opened by
// the mouse comes up with nothing active. Watches the whole application; installed once.
class KeyboardMenus : public QObject {
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool armed_ = false;
};

}  // namespace clavix
