#pragma once

#include "core/dock/Uuid.h"

class QMenu;

namespace quorvel {

class AppModel;

// The context-menu items of one profile in the sidebar. They act on the profile the menu was
// opened for, which need not be the selected one, and are never disabled: the model ignores a
// switch while it is busy and a profile that has gone meanwhile.
namespace ProfileActions {

void addTo(QMenu& menu, AppModel& model, const Uuid& id);

}  // namespace ProfileActions

}  // namespace quorvel
