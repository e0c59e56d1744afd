#include "app/bars/TileDrop.h"

#include <QMetaObject>
#include <QString>
#include <filesystem>
#include <limits>
#include <system_error>

#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/UnicodeText.h"
#include "core/dock/Url.h"
#include "platform/AppBundle.h"

namespace quorvel {

TileDrop::TileDrop(Target target, AppModel& model, BarState& state, Highlight highlight)
    : target_(std::move(target)), model_(model), state_(state), highlight_(std::move(highlight)) {}

bool TileDrop::validateDrop(const Info& info) const {
    if (!target_.profileID) return false;
    if (const auto& dragged = state_.dragging()) {
        return dragged->profileID == *target_.profileID &&
               (!target_.section || *target_.section == dragged->section);
    }
    return !info.files.empty();
}

void TileDrop::dropEntered(const Info& info) {
    if (highlight_) highlight_(validateDrop(info));
}

void TileDrop::dropExited() {
    if (highlight_) highlight_(false);
}

Qt::DropAction TileDrop::dropUpdated() const {
    return state_.dragging() ? Qt::MoveAction : Qt::CopyAction;
}

bool TileDrop::performDrop(const Info& info) {
    if (highlight_) highlight_(false);
    if (!target_.profileID) return false;
    if (state_.dragging()) return performTileDrag();
    if (info.files.empty()) return false;

    // Files that land on a tile of their own section go before it in the order they were
    // dropped, so each one after the first goes one place further along.
    std::int64_t inserted = 0;
    for (const std::string& path : info.files) {
        auto [tile, section] = droppedTile(path);
        std::optional<std::int64_t> at;
        if (target_.index && target_.section == section) at = *target_.index + inserted++;
        // Added from the event loop: the profile is looked up when the change is made, and the
        // view that took the drop is never rebuilt inside its own drop handler.
        QMetaObject::invokeMethod(
            &model_,
            [&model = model_, id = *target_.profileID, tile = std::move(tile), section, at] {
                add(model, id, tile, section, at);
            },
            Qt::QueuedConnection);
    }
    return true;
}

bool TileDrop::performTileDrag() {
    const BarState::Dragged dragged = *state_.dragging();
    state_.setDragging(std::nullopt);
    if (dragged.profileID != *target_.profileID) return false;
    if (target_.section && *target_.section != dragged.section) return false;
    const Profile* profile = model_.library().profile(dragged.profileID);
    if (!profile) return true;
    const DockLayout layout =
        profile->layout.moving(dragged.section, dragged.index,
                               target_.index.value_or(std::numeric_limits<std::int64_t>::max()));
    if (layout != profile->layout) model_.replaceLayout(dragged.profileID, layout);
    return true;
}

void TileDrop::add(AppModel& model, const Uuid& profileID, const PlistValue& tile,
                   DockSection section, std::optional<std::int64_t> at) {
    const Profile* profile = model.library().profile(profileID);
    if (!profile) return;
    const DockLayout layout = profile->layout.adding(tile, section, at);
    if (layout != profile->layout) model.replaceLayout(profileID, layout);
}

std::pair<PlistValue, DockSection> TileDrop::droppedTile(const std::string& path) {
    std::error_code error;
    const bool isDirectory = std::filesystem::is_directory(path, error);
    std::optional<std::string> bundleID;
    if (UnicodeText::lowercased(Url::fromFilePath(path, isDirectory).pathExtension()) == "app") {
        try {
            const QString identifier =
                AppBundle::read(QString::fromStdString(path)).bundleIdentifier;
            if (!identifier.isEmpty()) bundleID = identifier.toStdString();
        } catch (const std::exception&) {
            // A bundle we cannot read is still an app tile, found again by its path only.
        }
    }
    return DockTile::dropped(path, isDirectory, bundleID);
}

}  // namespace quorvel
