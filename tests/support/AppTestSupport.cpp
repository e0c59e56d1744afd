#include "tests/support/AppTestSupport.h"

#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/BackupShelf.h"
#include "core/LibraryFile.h"
#include "core/Profile.h"
#include "core/ProfileLibrary.h"
#include "core/Quorveler.h"

namespace quorvel::test {

void pointHomeInto(const std::string& base,
                   const std::vector<std::pair<const char*, const char*>>& extra) {
    std::vector<std::pair<const char*, const char*>> folders{
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"QUORVEL_PREFERENCES_DIR", "preferences"},
        {"QUORVEL_APPLICATIONS_PATH", "Applications"}};
    folders.insert(folders.end(), extra.begin(), extra.end());
    for (auto [name, folder] : folders) {
        const std::string path = base + "/" + folder;
        std::filesystem::create_directories(path);
        ::setenv(name, path.c_str(), 1);
    }
}

void clearDefaults() {
    QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    defaults.clear();
    defaults.sync();
}

AppModel::Services servicesOnClock(const std::shared_ptr<ManualClock>& clock,
                                   std::shared_ptr<DockPreferences> preferences,
                                   std::shared_ptr<FileLocator> locator, bool withFile) {
    AppModel::Services services;
    if (withFile) {
        services.file = LibraryFile::inApplicationSupport("Quorvel", [clock] {
            // Seconds since 2001-01-01, the library's reference date.
            return std::chrono::duration<double>(clock->now().time_since_epoch()).count() -
                   978307200.0;
        });
    }
    services.locator = locator;
    services.switcher = std::make_shared<Quorveler>(
        std::move(preferences), BackupShelf::inApplicationSupport("Quorvel"), std::move(locator),
        [clock] { return clock->now(); });
    return services;
}

Uuid addProfileTo(AppModel& model, const std::string& name, const DockLayout& layout) {
    Profile profile(Uuid::random(), name, Profile::defaultSymbol, layout, 800000000.0);
    Uuid id;
    model.editLibrary([&](ProfileLibrary& library) { id = library.add(profile).id; });
    return id;
}

std::vector<std::string> profileNames(const AppModel& model) {
    std::vector<std::string> result;
    for (const auto& profile : model.library().profiles) result.push_back(profile.name);
    return result;
}

}  // namespace quorvel::test
