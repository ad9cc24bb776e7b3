#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QToolButton;

namespace clavix {

class DeskSettings;
class TfrmMain;

// The way from the window to a store's data: "Open Folder..." (Ctrl+O, the folder button in the
// bottom strip's free space, the window's and the grid's context menus, the link beside an
// empty grid) and "Open Recent", the last folders opened. An opened folder becomes the working
// directory and the window starts over in it, as "clavix FOLDER" starts. Each folder in which a
// start finds session logs or a location list is remembered at once.
//
// While the folder in use has neither, a notice beside the empty grid says so and offers
// "Open Folder...".
class FolderCommands : public QObject {
    Q_OBJECT

public:
    // Asks for a folder, starting at the given one; empty when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;

    // The system's folder dialog, unless the caller gives a chooser of its own (tests).
    FolderCommands(TfrmMain& frmMain, DeskSettings& settings, FolderChooser chooser = {});

    QAction* openFolderAction() const { return openFolder_; }
    QMenu* recentMenu() const { return recent_; }
    QToolButton* openFolderButton() const { return button_; }
    QLabel* notice() const { return notice_; }

    // Asks for a folder and opens it; nothing when the user cancels.
    void askForFolder();
    // Makes the folder the working directory and starts over in it; throws with the message to
    // show when the folder cannot be entered.
    void openFolder(const QString& folder,
                    const std::optional<std::string>& sessionFile = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRecentMenu();
    void showFolderState();
    void placeNotice();

    TfrmMain& frmMain_;
    DeskSettings& settings_;
    FolderChooser chooser_;
    QAction* openFolder_;
    QMenu* recent_;
    QToolButton* button_;
    // A child of the grid's viewport, which goes before the window's other children.
    QPointer<QLabel> notice_;
};

// The message for a folder the viewer cannot enter, its name in the platform's form.
QString cannotOpenFolderMessage(const QString& folder);

}  // namespace clavix
