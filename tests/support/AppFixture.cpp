/*
 * Provides fixtures for tests of the viewer's window. ErrorBoxes polls every 5 ms for a visible
 * modal message box, records its caption, text, icon and buttons, and closes it with Ok so the
 * test can go on. LoadProbe watches vtblEMP and, once for each new splash widget, records the
 * splash and main window geometry, whether the main window is on screen and whether the location
 * controls are hidden. ViewerTest makes its temporary folder the working directory. Its start
 * builds the window, then the probe, then shows the window. The free helpers read a pick list's
 * texts and values and the grid's row count.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>

#include "LogGrid.h"
#include "LogGridModel.h"
#include "formLoading.h"

namespace clavix::testing {

ErrorBoxes::ErrorBoxes() {
    poll_.setInterval(5);
    // The timer fires inside the nested event loop of a modal box's exec(), which is how a box
    // that blocks the test gets closed.
    QObject::connect(&poll_, &QTimer::timeout, [this] { closeOpenBox(); });
    poll_.start();
}

void ErrorBoxes::closeOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    shown_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    // Ends the box's exec with Ok as its result.
    box->done(QMessageBox::Ok);
}

QStringList ErrorBoxes::texts() const {
    QStringList texts;
    for (const Box& box : shown_) {
        texts << box.text;
    }
    return texts;
}

LoadProbe::LoadProbe(TfrmMain& frmMain) : frmMain_(frmMain) {
    // vtblEMP changes early in every load that gets as far as the employee table.
    subscription_ = frmMain.session().tables().vtblEMP.subscribe([this] {
        QWidget* splash = frmMain_.frmLoading();
        // A splash already recorded is skipped, so a load is logged once even though vtblEMP
        // changes several times during it.
        if (splash == nullptr || splash == splash_.data()) {
            return;
        }
        splash_ = splash;
        const QWindow* window = frmMain_.windowHandle();
        loads_.push_back(
            {splash->frameGeometry(), frmMain_.frameGeometry(),
             window != nullptr && window->isVisible(),
             frmMain_.lblLocation()->isHidden() && frmMain_.comboLocations()->isHidden()});
    });
}

ViewerTest::ViewerTest() {
    std::filesystem::current_path(dataFolder.path());
}

TfrmMain& ViewerTest::start() {
    viewer = std::make_unique<TfrmMain>();
    // The probe needs the viewer's tables, so it is made after the viewer. It is made before
    // show(), so that loads run by FormShow are recorded.
    probe = std::make_unique<LoadProbe>(*viewer);
    viewer->show();
    return *viewer;
}

std::filesystem::path ViewerTest::folder(const std::string& name) const {
    const std::filesystem::path path = dataFolder / name;
    // Creates the folder and any missing parents; a folder that already exists is not an error.
    std::filesystem::create_directories(path);
    return path;
}

QStringList entryTexts(const PickList& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.itemText(i);
    }
    return texts;
}

QStringList entryValues(const PickList& list) {
    QStringList values;
    for (int i = 0; i < list.count(); ++i) {
        values << list.entryValue(i);
    }
    return values;
}

int gridRows(const TfrmMain& frmMain) {
    return frmMain.gridBTNLog()->model()->rowCount();
}

}  // namespace clavix::testing
