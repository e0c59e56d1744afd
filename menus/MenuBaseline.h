#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "menus/CloseWindowAction.h"
#include "menus/MenuHelp.h"

class QAction;
class QMenu;
class QObject;

namespace quorvel {

class PackageLocalization;

// The standard items every window's menus get: "Close Window" (Ctrl+W) in the File menu, and
// the application's help item (with further help items of its own) at the top of the Help
// menu. The value never changes once made. Each menu gets its own "Close Window" and help item;
// the further help items are the same objects in every menu.
class MenuBaseline {
public:
    using HelpItemsBuilder = std::function<QList<QAction*>()>;

    explicit MenuBaseline(CloseWindowAction close, std::optional<MenuHelp> help = std::nullopt);
    // The builder runs once, now; the items it makes are kept and shown after the help item.
    // Items without a parent are owned by the baseline.
    MenuBaseline(CloseWindowAction close, MenuHelp help, const HelpItemsBuilder& helpItems);

    const CloseWindowAction& close() const { return close_; }
    const std::optional<MenuHelp>& help() const { return help_; }
    QList<QAction*> helpItems() const;

    struct Items {
        QAction* close = nullptr;
        QAction* help = nullptr;
    };

    // Puts "Close Window" into the File menu right before `saveGroup` (the first item of the
    // group that holds saving; the end of the menu when none), and, when help is given, the help
    // item and the further help items at the top of the Help menu; without help the Help menu
    // is left as it is. Titles come from the kit's own string tables (or `texts`) and are shown
    // as plain text. F1 opens help too whenever the help item has a key equivalent.
    Items addTo(QMenu* fileMenu, QAction* saveGroup, QMenu* helpMenu) const;
    Items addTo(QMenu* fileMenu, QAction* saveGroup, QMenu* helpMenu,
                PackageLocalization& texts) const;

private:
    CloseWindowAction close_;
    std::optional<MenuHelp> help_;
    std::shared_ptr<QObject> itemsOwner_;
    QList<QPointer<QAction>> helpItems_;
};

}  // namespace quorvel
