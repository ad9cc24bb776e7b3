#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChangeListeners.h"
#include "PickList.h"
#include "SessionFixture.h"
#include "TempFolder.h"
#include "formMain.h"

namespace clavix::testing {

// Closes every error box that comes up while it lives, and keeps what each one showed.
class ErrorBoxes {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    ErrorBoxes();
    const std::vector<Box>& shown() const { return shown_; }
    QStringList texts() const;

private:
    void closeOpenBox();

    QTimer poll_;
    std::vector<Box> shown_;
};

// What each load that put up the splash saw while the splash was on screen.
class LoadProbe {
public:
    struct Load {
        QRect splash;
        QRect mainWindow;  // its outer rectangle
        bool mainWindowOnScreen;
        bool locationControlsHidden;
    };

    explicit LoadProbe(TfrmMain& frmMain);
    const std::vector<Load>& loads() const { return loads_; }

private:
    TfrmMain& frmMain_;
    QPointer<QWidget> splash_;
    std::vector<Load> loads_;
    Subscription subscription_;
};

// A viewer started in a fixture folder, the working directory while the test runs.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest();

    // Creates the main window and shows it, which runs FormShow.
    TfrmMain& start();
    std::filesystem::path folder(const std::string& name) const;

    TempFolder dataFolder;
    ErrorBoxes errorBoxes;
    std::unique_ptr<LoadProbe> probe;  // goes after the viewer, whose tables call it
    std::unique_ptr<TfrmMain> viewer;
};

QStringList entryTexts(const PickList& list);
QStringList entryValues(const PickList& list);
int gridRows(const TfrmMain& frmMain);

}  // namespace clavix::testing
