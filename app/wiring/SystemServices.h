#pragma once

#include <filesystem>
#include <memory>

#include "app/model/AppModel.h"

namespace quorvel {

class Clock;

// The model's services as the running application has them, made by the composition root.
namespace SystemServices {

// The library file and the backups in the data folder's "Quorvel" (the backups in "Quorvel
// Backups" of the user's private folder in the temporary folder when that fails, and nowhere when
// there is none), the Dock's preferences and one system locator for the model and the switcher,
// so the bundles are looked at once. Dates come from `clock`.
AppModel::Services make(const std::shared_ptr<Clock>& clock);
// Where make() puts the library file; nothing is created.
std::filesystem::path libraryPath();

}  // namespace SystemServices

}  // namespace quorvel
