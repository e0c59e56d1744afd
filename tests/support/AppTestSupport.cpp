#include "tests/support/AppTestSupport.h"

#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/model/UserDefaults.h"
#include "core/dock/DockTile.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileLibrary.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/Quorveler.h"

namespace quorvel::test {

void clearDefaults() {
    QSettings defaults = UserDefaults::open();
    defaults.clear();
    UserDefaults::write(defaults);
}

AppModel::Services servicesOnClock(const std::shared_ptr<ManualClock>& clock,
                                   std::shared_ptr<DockPreferences> preferences,
                                   std::shared_ptr<FileLocator> locator, bool withFile) {
    AppModel::Services services;
    if (withFile) {
        services.file = LibraryFile::inApplicationSupport(
            "Quorvel", [clock] { return referenceDateOf(clock->now()); });
    }
    services.locator = locator;
    services.switcher = std::make_shared<Quorveler>(
        std::move(preferences), BackupShelf::inApplicationSupport("Quorvel"), std::move(locator),
        [clock] { return clock->now(); });
    return services;
}

PlistValue appTile(const std::string& label, const std::string& bundleID) {
    return DockTile::app(label, "/Applications/" + label + ".app",
                         bundleID.empty() ? "com.example." + label : bundleID);
}

DockLayout layoutOf(const std::vector<std::string>& appLabels) {
    std::vector<PlistValue> apps;
    for (const auto& label : appLabels) apps.push_back(appTile(label));
    return DockLayout::make(apps, {}, 48.0);
}

DomainDictionary domainOf(const std::vector<std::string>& appLabels) {
    DomainDictionary domain = layoutOf(appLabels).values;
    domain["wvous-tl-corner"] = PlistValue::integer(2);
    return domain;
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
