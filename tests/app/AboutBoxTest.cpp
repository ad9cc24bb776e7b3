#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "AboutBox.h"
#include "ApplicationIdentity.h"
#include "ClavixVersion.h"
#include "TempFolder.h"
#include "formMain.h"

namespace clavix {
namespace {

struct ShownBox {
    QString title;
    QString text;
    bool hasIcon = false;
};

// Runs action, which opens a modal box, and reads and closes the box once it is up.
ShownBox readModalBox(const std::function<void()>& action) {
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        shown = {box->windowTitle(), box->text(), !box->iconPixmap().isNull()};
        box->accept();
    });
    action();
    return shown;
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { setApplicationIdentity(); }
    void TearDown() override {
        QIcon::setThemeName(themeName_);
        QIcon::setThemeSearchPaths(themePaths_);
    }

    const QString themeName_ = QIcon::themeName();
    const QStringList themePaths_ = QIcon::themeSearchPaths();
};

TEST_F(AboutBoxTest, aboutClavixShowsTheVersionLicenceAndIcon) {
    QWidget window;
    const ShownBox box = readModalBox([&window] { showAboutClavix(&window); });
    EXPECT_EQ(box.title, "About Clavix");
    EXPECT_TRUE(box.text.contains(QStringLiteral("Clavix %1").arg(kVersion)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("MIT"));
    EXPECT_TRUE(box.text.contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(box.hasIcon);
}

TEST_F(AboutBoxTest, f1AndTheWindowsContextMenuOpenTheBoxes) {
    QWidget window;
    window.resize(300, 200);
    addAboutMenu(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const ShownBox clavix = readModalBox([&window] { QTest::keyClick(&window, Qt::Key_F1); });
    EXPECT_EQ(clavix.title, "About Clavix");

    emit window.customContextMenuRequested(QPoint(10, 10));
    auto* menu = window.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "About Clavix");
    EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QAction* aboutQt = menu->actions()[1];
    EXPECT_EQ(aboutQt->text(), "About Qt");
    menu->close();

    const ShownBox qt = readModalBox([aboutQt] { aboutQt->trigger(); });
    EXPECT_EQ(qt.title, "About Qt");
}

// The preview and the filter dialogs are modal: the main window's F1 does not reach them.
TEST_F(AboutBoxTest, f1InAnotherWindowOfTheViewerOpensTheBoxThere) {
    QWidget window;
    addAboutMenu(window);
    QDialog dialog(&window);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();

    const ShownBox box = readModalBox([field] { QTest::keyClick(field, Qt::Key_F1); });
    EXPECT_EQ(box.title, "About Clavix");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutBoxTest, aRightClickOnTheMainWindowsBottomStripOffersTheMenu) {
    TfrmMain frmMain;
    addAboutMenu(frmMain);
    for (QWidget* strip : {frmMain.RzPanel1(), static_cast<QWidget*>(frmMain.RzStatusBar1())}) {
        SCOPED_TRACE(strip->objectName().toStdString());
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                strip->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(strip, &click);
        auto* menu = frmMain.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().size(), 2);
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutBoxTest, theIconIsTheInstalledThemeIconByItsNameOrTheBuiltInOne) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), "clavix");
    EXPECT_EQ(QApplication::applicationVersion(), kVersion);

    QIcon::setThemeSearchPaths({});
    setApplicationIdentity();
    EXPECT_TRUE(QApplication::windowIcon().name().isEmpty());
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 8);

    // Installed as the package installs it, in a desktop whose theme falls back to hicolor.
    const testing::TempFolder share;
    const auto hicolor = share.path() / "icons" / "hicolor";
    std::filesystem::create_directories(hicolor / "48x48" / "apps");
    share.writeBytes("icons/hicolor/index.theme",
                     "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                     "[48x48/apps]\nSize=48\nType=Fixed\n");
    ASSERT_TRUE(QFile::copy(":/clavix/icons/clavix-48.png",
                            QString::fromStdString((hicolor / "48x48/apps/clavix.png").string())));
    QIcon::setThemeName(QStringLiteral("hicolor"));
    QIcon::setThemeSearchPaths({QString::fromStdString((share.path() / "icons").string())});
    setApplicationIdentity();
    EXPECT_EQ(QApplication::windowIcon().name(), "clavix");
    EXPECT_FALSE(QApplication::windowIcon().pixmap(48).isNull());
}

}  // namespace
}  // namespace clavix
