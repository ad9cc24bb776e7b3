#include "formLoading.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "ShadowLabel.h"

namespace clavix {

namespace {

constexpr double kOpacity = 225.0 / 255.0;
// Long enough for any window system to map the splash; a bound, so a load never hangs on it.
constexpr int kFirstPaintTimeoutMs = 2000;

QFont splashFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(85);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

TfrmLoading::TfrmLoading(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmLoading"));
    // The splash must never take the focus: that would run a selector's exit handler.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(kOpacity);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    RzLabel1_ = new ShadowLabel(tr(" Loading.... "), splashFont(), this);
    RzLabel1_->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1_->move(0, 0);
    setFixedSize(RzLabel1_->size());

    FormCreate();
    show();
}

void TfrmLoading::FormCreate() {
    const QWidget* owner = parentWidget();
    const QScreen* screen = QGuiApplication::primaryScreen();
    QPoint topLeft;
    // The main window counts as visible from the moment its first showing begins.
    if (owner != nullptr && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        topLeft = {outer.left() + (outer.width() - width()) / 2,
                   outer.top() + (outer.height() - height()) / 2};
    } else {
        const QRect workArea = screen->availableGeometry();
        topLeft = {workArea.left() + (workArea.width() - width()) / 2,
                   workArea.top() + (workArea.height() - height()) / 2};
    }
    const QRect desktop = screen->virtualGeometry();
    move(std::max(topLeft.x(), desktop.left()), std::max(topLeft.y(), desktop.top()));
}

void TfrmLoading::showPainted() {
    show();
    raise();
    repaint();
    if (painted_) {
        return;
    }
    // A window system that maps windows asynchronously (X11) draws the splash only once it
    // is exposed; wait for that first paint, leaving user input queued.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(kFirstPaintTimeoutMs);
    while (!painted_ && bound.isActive()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
}

void TfrmLoading::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    painted_ = true;
}

}  // namespace clavix
