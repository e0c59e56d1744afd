/*
 * Builds the standard menu items on demand from a close action and optional help fixed at
 * construction. Each call creates new close and help actions owned by their menus, but puts the
 * same further help actions into every Help menu it is given. The new actions capture copies of
 * the callbacks, so they keep working after the baseline is gone.
 */
#include "menus/MenuBaseline.h"

#include <QAction>
#include <QMenu>

#include "menus/MenuvineBundle.h"
#include "menus/PackageLocalization.h"
#include "menus/WindowRoles.h"

namespace quorvel {

namespace {

// Menu titles treat "&" as a mnemonic marker; these titles are meant literally.
QString plainTitle(QString text) {
    // An application named "R&D" would otherwise lose its "&" and gain a mnemonic on "D".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

MenuBaseline::MenuBaseline(CloseWindowAction close, std::optional<MenuHelp> help)
    : close_(std::move(close)), help_(std::move(help)) {}

MenuBaseline::MenuBaseline(CloseWindowAction close, MenuHelp help,
                           const HelpItemsBuilder& helpItems)
    : close_(std::move(close)), help_(std::move(help)), itemsOwner_(std::make_shared<QObject>()) {
    if (!helpItems) return;
    for (QAction* item : helpItems()) {
        if (!item) continue;
        // Only parentless items move to the shared owner, which copies of this baseline hold
        // together; those items live until the last copy goes.
        if (!item->parent()) item->setParent(itemsOwner_.get());
        helpItems_.append(item);
    }
}

QList<QAction*> MenuBaseline::helpItems() const {
    QList<QAction*> items;
    for (const QPointer<QAction>& item : helpItems_) {
        if (item) items.append(item);
    }
    return items;
}

MenuBaseline::Items MenuBaseline::addTo(QMenu* fileMenu, QAction* saveGroup,
                                        QMenu* helpMenu) const {
    return addTo(fileMenu, saveGroup, helpMenu, MenuvineBundle::localization());
}

MenuBaseline::Items MenuBaseline::addTo(QMenu* fileMenu, QAction* saveGroup, QMenu* helpMenu,
                                        PackageLocalization& texts) const {
    // The guarded close needs to know the main window by the time it is chosen.
    WindowRoles::track();
    Items items;
    if (fileMenu) {
        items.close =
            new QAction(plainTitle(texts.localized(QStringLiteral("Close Window"))), fileMenu);
        items.close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        QObject::connect(items.close, &QAction::triggered, items.close, [run = close_.run] {
            if (run) run();
        });
        // An anchor that is not in this menu counts as none, and inserting before null appends.
        const bool anchored = saveGroup && fileMenu->actions().contains(saveGroup);
        fileMenu->insertAction(anchored ? saveGroup : nullptr, items.close);
    }
    if (help_ && helpMenu) {
        const QString title = texts.localized(QStringLiteral("%@ Help"), {help_->appName});
        items.help = new QAction(plainTitle(title), helpMenu);
        if (help_->shortcut && !help_->shortcut->isEmpty()) {
            // The given shortcut stays first and F1 follows as an alternative, unless the shortcut
            // is F1 itself.
            QList<QKeySequence> shortcuts{*help_->shortcut};
            const QKeySequence helpKey(Qt::Key_F1);
            if (*help_->shortcut != helpKey) shortcuts.append(helpKey);
            items.help->setShortcuts(shortcuts);
        }
        QObject::connect(items.help, &QAction::triggered, items.help, [action = help_->action] {
            if (action) action();
        });
        // Everything goes before the item that was first, or at the end of an empty menu, so a
        // menu holding A with further items X and Y reads help, X, Y, A.
        QAction* top = helpMenu->actions().value(0);
        helpMenu->insertAction(top, items.help);
        for (QAction* item : helpItems()) helpMenu->insertAction(top, item);
    }
    return items;
}

}  // namespace quorvel
