/*
 * Assembles the model's services: the library file, a locator, and a switcher with its backup
 * shelf. The file and the switcher read the time through lambdas that share ownership of the
 * clock, so it lives as long as they do.
 */
#include "app/wiring/SystemServices.h"

#include "app/model/Clock.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/SystemDockPreferences.h"
#include "platform/SystemLocator.h"

namespace quorvel::SystemServices {

namespace {

constexpr const char* productFolder = "Quorvel";
constexpr const char* fallbackBackupsFolder = "Quorvel Backups";

}  // namespace

std::filesystem::path libraryPath() {
    return LibraryFile::pathInApplicationSupport(productFolder);
}

AppModel::Services make(const std::shared_ptr<Clock>& clock) {
    AppModel::Services services;
    try {
        services.file = LibraryFile::inApplicationSupport(
            productFolder, [clock] { return referenceDateOf(clock->now()); });
    } catch (const std::exception&) {
        // Without a usable library file the services are still made, with `file` left empty.
        services.file.reset();
    }
    auto locator = std::make_shared<SystemLocator>();
    services.locator = locator;
    // Empty only until one of the two branches below assigns it, so the dereference for the
    // switcher finds a shelf.
    std::optional<BackupShelf> shelf;
    try {
        shelf = BackupShelf::inApplicationSupport(productFolder);
    } catch (const std::exception&) {
        // Never a name in the shared temporary folder, which another user could take first.
        shelf = BackupShelf::inTemporaryFolder(fallbackBackupsFolder);
    }
    services.switcher =
        std::make_shared<Quorveler>(std::make_shared<SystemDockPreferences>(), *shelf, locator,
                                    [clock] { return clock->now(); });
    return services;
}

}  // namespace quorvel::SystemServices
