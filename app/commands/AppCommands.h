#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/commands/CommandStates.h"
#include "menus/MenuBaseline.h"

class QMainWindow;
class QMenuBar;
class QWidget;

namespace quorvel {

class AppModel;

// The application's menus, given to every window it opens: the application menu (About, More
// Mac Apps, Check for Updates, Settings), File, Edit (acting on the window's undo manager), the
// "Profile" menu that acts on the profile selected in the profiles window, and Help, with the
// standard menus kit's "Close Window" and help item. The items' enabled states follow the
// model's selection, busy flag and backups.
class AppCommands : public QObject {
    Q_OBJECT

public:
    // What the items outside the model do: the application's window opener, updater, More Mac
    // Apps window, About panel and quit, or a test's own to watch them.
    struct Actions {
        std::function<void(const QString& id)> openWindow;
        std::function<void()> checkForUpdates;
        std::function<void()> showMoreApps;
        std::function<void()> showAbout;
        std::function<void()> quit;
    };

    AppCommands(AppModel& model, Actions actions, QObject* parent = nullptr);

    // Gives the window its menu bar.
    QMenuBar* install(QMainWindow& window);
    // A menu bar for `window` (whose undo manager the Edit menu acts on), owned by `window`.
    QMenuBar* createMenuBar(QWidget* window);

    CommandStates states() const { return CommandStates::of(model_); }
    const MenuBaseline& baseline() const { return baseline_; }

private:
    AppModel& model_;
    Actions actions_;
    MenuBaseline baseline_;
};

}  // namespace quorvel
