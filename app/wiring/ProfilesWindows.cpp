#include "app/wiring/ProfilesWindows.h"

#include <QMainWindow>

#include "app/commands/AppCommands.h"
#include "app/model/AppModel.h"
#include "app/shell/WindowRegistry.h"
#include "app/windows/MainView.h"

namespace quorvel {

void installProfilesWindows(WindowRegistry& registry) {
    // The profiles window's title is the product's name in every language.
    registry.registerWindow(QString::fromLatin1(WindowRegistry::mainWindow),
                            {QStringLiteral("Quorvel"), {980, 640}, true, {760, 480}, [] {
                                 return new MainView(AppModel::shared());
                             }});
    registry.addWindowHook(
        [](QMainWindow& window, const QString&) { AppCommands::shared().install(window); });
}

void installProfilesWindows() {
    installProfilesWindows(WindowRegistry::shared());
}

}  // namespace quorvel
