// The menus of rows and display bars, made by BarLauncher.
#include <QMenu>

#include "app/bars/BarLauncher.h"
#include "app/bars/ClosureMenuItem.h"
#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "core/bars/BarProfiles.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

// The menu has no parent: closing it frees it together with the items parented to it, so a menu
// that is never shown must be deleted by its caller.
QMenu* newMenu() {
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// A profile's item: its name as plain text ("&" is no mnemonic), its symbol, its check mark.
ClosureMenuItem* profileItem(QMenu* menu, const Profile& profile, bool checked,
                             std::function<void()> run) {
    // A name such as "R&D" is stored as "R&&D", which the menu shows as "R&D" again.
    QString title = QString::fromStdString(profile.name);
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* item = new ClosureMenuItem(title, std::move(run), menu);
    item->setIcon(SymbolIcons::icon(QString::fromStdString(profile.symbol)));
    item->setCheckable(true);
    item->setChecked(checked);
    menu->addAction(item);
    return item;
}

ClosureMenuItem* plainItem(QMenu* menu, const char* english, std::function<void()> run) {
    auto* item = new ClosureMenuItem(ModelText::localized(english), std::move(run), menu);
    menu->addAction(item);
    return item;
}

}  // namespace

// The check mark reflects the settings at the time of the call. An unknown row still gets the full
// menu, with no profile checked.
QMenu* BarLauncher::rowMenu(const Uuid& rowID) {
    QMenu* menu = newMenu();
    AppModel& model = services_.model;
    const ProfileLibrary& library = model.library();
    const std::optional<BarRow> row = model.settings().bars.row(rowID);
    const std::optional<Profile> shown =
        row ? BarProfiles::barProfile(library, *row) : std::nullopt;
    // The actions run after this method has returned, when the launcher may be gone, so each holds
    // its own copy. The model behind the copy must still exist then.
    BarLauncher self = *this;
    for (const Profile& profile : library.profiles) {
        // Captured by value instead of the profile, which is a reference into the library and may
        // not outlast a change to it.
        const Uuid id = profile.id;
        profileItem(menu, profile, shown && shown->id == id, [self, rowID, id]() mutable {
            self.editRow(rowID, [id](BarRow& edited) { edited.profileID = id; });
        });
    }
    // Left out when there are no profiles, so the menu does not begin with a separator.
    if (!library.profiles.empty()) menu->addSeparator();
    plainItem(menu, "Row Settings…",
              [self]() mutable { self.openSettings(QStringLiteral("rows")); });
    // Clears the setting shared by all rows, not just the row this menu was opened on.
    plainItem(menu, "Hide Rows Above the Dock", [self] {
        self.services_.model.editSettings(
            [](AppSettings& settings) { settings.bars.showRows = false; });
    });
    return menu;
}

// Unlike a row's menu, an unknown bar gives an empty menu, as the mirror item's check mark needs
// the bar's mode.
QMenu* BarLauncher::displayBarMenu(const Uuid& barID) {
    QMenu* menu = newMenu();
    AppModel& model = services_.model;
    const std::optional<DisplayBar> bar = model.settings().bars.displayBar(barID);
    if (!bar) return menu;
    const ProfileLibrary& library = model.library();
    BarLauncher self = *this;
    ClosureMenuItem* mirror = plainItem(menu, "Mirror Dock", [self, barID]() mutable {
        self.editDisplayBar(barID,
                            [](DisplayBar& edited) { edited.mode = DisplayBarMode::mirror; });
    });
    mirror->setIcon(SymbolIcons::icon(QStringLiteral("dock.rectangle")));
    mirror->setCheckable(true);
    mirror->setChecked(bar->mode == DisplayBarMode::mirror);
    if (!library.profiles.empty()) menu->addSeparator();
    // Looked up in profile mode only, so a profile is not checked beside "Mirror Dock" when a
    // mirroring bar still has a stored profile.
    const std::optional<Profile> shown = bar->mode == DisplayBarMode::profile
                                             ? BarProfiles::displayProfile(library, *bar)
                                             : std::nullopt;
    for (const Profile& profile : library.profiles) {
        const Uuid id = profile.id;
        profileItem(menu, profile, shown && shown->id == id, [self, barID, id]() mutable {
            // Mode and profile change in one edit, so choosing a profile on a mirroring bar also
            // ends the mirroring.
            self.editDisplayBar(barID, [id](DisplayBar& edited) {
                edited.mode = DisplayBarMode::profile;
                edited.profileID = id;
            });
        });
    }
    menu->addSeparator();
    plainItem(menu, "Display Settings…",
              [self]() mutable { self.openSettings(QStringLiteral("displays")); });
    plainItem(menu, "Hide the Bar on This Display", [self, barID]() mutable {
        // Only the mode changes; the stored profile stays as it was.
        self.editDisplayBar(barID, [](DisplayBar& edited) { edited.mode = DisplayBarMode::none; });
    });
    return menu;
}

}  // namespace quorvel
