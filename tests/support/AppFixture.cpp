#include "AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <cstdio>

#include "DbfWriter.h"
#include "LogGrid.h"
#include "LogGridModel.h"
#include "SessionGenerator.h"
#include "formLoading.h"

namespace clavix::testing {

using tools::dbfDate;
using tools::dbfInteger;
using tools::dbfNumber;
using tools::dbfText;
using tools::DbfWriter;

void writeSession(const std::filesystem::path& file, const std::vector<SessionRow>& rows) {
    DbfWriter table(tools::sessionFieldSpecs());
    int second = 0;
    for (const SessionRow& row : rows) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 6 + second / 3600, second / 60 % 60,
                      second % 60);
        ++second;
        table.addRecord({dbfDate(2026, 12, 11), dbfText(time, 8), dbfInteger(row.emp, 4),
                         dbfInteger(1, 4), dbfNumber(1, 10, 0), dbfInteger(row.type, 4),
                         dbfInteger(1, 4), dbfNumber(1, 10, 0), dbfText(row.prompt, 30),
                         dbfText(row.button, 20)});
    }
    table.writeTo(file);
}

void writeSession(const std::filesystem::path& file, int rows) {
    writeSession(file, std::vector<SessionRow>(static_cast<std::size_t>(rows)));
}

void writeEmployees(const std::filesystem::path& folder,
                    const std::vector<std::pair<int, std::string>>& staff) {
    DbfWriter table(tools::employeeFieldSpecs());
    for (const auto& [number, name] : staff) {
        table.addRecord({dbfInteger(number, 4), dbfText(name, 25)});
    }
    table.writeTo(folder / "EMPLOYEE.DBF");
}

void writeLocations(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& locations) {
    DbfWriter table(tools::locationFieldSpecs());
    for (const auto& [name, directory] : locations) {
        table.addRecord({dbfText(name, 30), dbfText(directory, 40)});
    }
    table.writeTo(folder / "ESTBCNFG.DBF");
}

ErrorBoxes::ErrorBoxes() {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] { closeOpenBox(); });
    poll_.start();
}

void ErrorBoxes::closeOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    shown_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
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
    frmMain.tables().vtblEMP.addChangeListener([this] {
        QWidget* splash = frmMain_.frmLoading();
        if (splash == nullptr || splash == splash_.data()) {
            return;
        }
        splash_ = splash;
        const QWindow* window = frmMain_.windowHandle();
        loads_.push_back({splash->frameGeometry(), frmMain_.frameGeometry(),
                          window != nullptr && window->isVisible(),
                          frmMain_.lblLocation->isHidden() && frmMain_.comboLocations->isHidden()});
    });
}

ViewerTest::ViewerTest() {
    std::filesystem::current_path(dataFolder.path());
}

TfrmMain& ViewerTest::start() {
    viewer = std::make_unique<TfrmMain>();
    probe = std::make_unique<LoadProbe>(*viewer);
    viewer->show();
    return *viewer;
}

std::filesystem::path ViewerTest::folder(const std::string& name) const {
    const std::filesystem::path path = dataFolder / name;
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
    return frmMain.gridBTNLog->model()->rowCount();
}

}  // namespace clavix::testing
