/*
 * Describes the two guide windows to the registry, each with a factory that makes its content
 * later. The three overloads end in the same two helpers and differ in where the window commands
 * come from and when the workspace is obtained.
 */
#include "app/guide/GuideWindows.h"

#include <memory>

#include "app/guide/HelpView.h"
#include "app/guide/WelcomeView.h"
#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

using ModelText::localized;

void registerWelcome(WindowRegistry& registry, std::function<QWidget*()> makeContent) {
    WindowSpec welcome;
    welcome.title = localized("Welcome to Quorvel");
    welcome.contentSize = {540, 400};
    welcome.resizable = false;
    welcome.makeContent = std::move(makeContent);
    registry.registerWindow(QString::fromLatin1(WelcomeView::windowID), std::move(welcome));
}

void registerHelp(WindowRegistry& registry, std::function<QWidget*()> makeContent) {
    WindowSpec help;
    help.title = localized("Quorvel Help");
    help.contentSize = {800, 560};
    help.resizable = true;
    // Below the opening size of 800 by 560, so the window can shrink by 120 each way.
    help.minimumContentSize = {680, 440};
    help.makeContent = std::move(makeContent);
    // The menu bar's help item in AppCommands opens this same id, so the two literals must change
    // together.
    registry.registerWindow(QStringLiteral("help"), std::move(help));
}

WindowCommands commandsOf(AppWindows& windows) {
    WindowCommands commands;
    commands.open = [&windows](const QString& id) { windows.openAppWindow(id); };
    commands.close = [&windows](const QString& id) { windows.closeAppWindow(id); };
    return commands;
}

}  // namespace

void installGuideWindows(WindowRegistry& registry, AppWindows& windows, AppModel& model,
                         Workspace& workspace) {
    installGuideWindows(registry, commandsOf(windows), model, workspace);
}

void installGuideWindows(WindowRegistry& registry, WindowCommands commands, AppModel& model,
                         Workspace& workspace) {
    // `commands` is captured by copy because the parameter is gone when the factory runs; `model`
    // is only referenced.
    registerWelcome(registry, [&model, commands] { return new WelcomeView(model, commands); });
    registerHelp(registry, [&workspace] { return new HelpView(workspace); });
}

void installGuideWindows(WindowRegistry& registry, AppWindows& windows, AppModel& model,
                         std::function<Workspace&()> workspace) {
    // The window commands are made now, during registration; only the workspace waits.
    registerWelcome(registry, [&model, commands = commandsOf(windows)] {
        return new WelcomeView(model, commands);
    });
    // The function is called inside the factory, so registering the windows doesn't create a
    // workspace.
    registerHelp(registry,
                 [workspace = std::move(workspace)] { return new HelpView(workspace()); });
}

}  // namespace quorvel
