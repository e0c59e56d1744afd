// What a bar tile does when clicked and what its context menu offers.
#include <QMenu>

#include "app/bars/BarLauncher.h"
#include "app/bars/BarTile.h"
#include "app/bars/ClosureMenuItem.h"
#include "app/model/AppModel.h"
#include "app/model/ModelText.h"

namespace quorvel {

namespace {

// Runs on the profile as it is when the item is chosen, not as it was when the menu opened.
void removeTile(AppModel& model, const Uuid& profileID, DockSection section, std::int64_t index) {
    const Profile* profile = model.library().profile(profileID);
    if (!profile) return;
    const DockLayout layout = profile->layout.removing(section, index);
    if (layout == profile->layout) return;
    model.replaceLayout(profileID, layout);
}

// An app comes forward or starts; anything else opens its URL, when it has one.
void openTile(BarLauncher& launcher, const DockTile& tile) {
    if (tile.kind == DockTile::Kind::app) {
        launcher.open(tile);
    } else {
        launcher.openLink(tile);
    }
}

}  // namespace

void BarTile::click() {
    if (!isSpacer()) openTile(services_.launcher, inputs_.tile);
}

void BarTile::removeFromRow() {
    if (!inputs_.profileID) return;
    removeTile(services_.model, *inputs_.profileID, inputs_.section, inputs_.tile.index);
}

QMenu* BarTile::makeContextMenu() {
    if (isSpacer()) return nullptr;
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The items keep values, not the tile: the bar may have reused or dropped it by then.
    const DockTile tile = inputs_.tile;
    BarLauncher& launcher = services_.launcher;
    const char* first = tile.kind == DockTile::Kind::app && running() ? "Show" : "Open";
    menu->addAction(new ClosureMenuItem(
        ModelText::localized(first), [&launcher, tile] { openTile(launcher, tile); }, menu));
    if (tile.url && tile.url->isFileUrl()) {
        menu->addAction(new ClosureMenuItem(
            ModelText::localized("Show in Finder"), [&launcher, tile] { launcher.reveal(tile); },
            menu));
    }
    if (inputs_.profileID) {
        menu->addSeparator();
        AppModel& model = services_.model;
        menu->addAction(new ClosureMenuItem(
            ModelText::localized("Remove from Row"),
            [&model, profileID = *inputs_.profileID, section = inputs_.section,
             index = tile.index] { removeTile(model, profileID, section, index); },
            menu));
    }
    return menu;
}

}  // namespace quorvel
