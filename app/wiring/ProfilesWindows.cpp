/*
 * Registers the main window with a factory for its content and adds a hook that installs the
 * menus; both lambdas hold references and run later.
 */
#include "app/wiring/ProfilesWindows.h"

#include <QMainWindow>

#include "app/commands/AppCommands.h"
#include "app/model/AppModel.h"
#include "app/shell/WindowRegistry.h"
#include "app/windows/MainView.h"

namespace quorvel {

void installProfilesWindows(WindowRegistry& registry, AppModel& model, AppCommands& commands) {
    // The profiles window's title is the product's name in every language.
    registry.registerWindow(QString::fromLatin1(WindowRegistry::mainWindow),
                            {QStringLiteral("Quorvel"), {980, 640}, true, {760, 480}, [&model] {
                                 return new MainView(model);
                             }});
    // The hook ignores the window's id, so the menus do not depend on which window it is given.
    registry.addWindowHook(
        [&commands](QMainWindow& window, const QString&) { commands.install(window); });
}

}  // namespace quorvel
