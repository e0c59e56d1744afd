/*
 * Builds the pieces that model tests share: services over the test home, ports that need no user,
 * and sample tiles, layouts and libraries. The samples build on one another, from tile to layout
 * to profile, so a change to appTile reaches them all. servicesOnClock and completedPorts together
 * supply what an AppModel is constructed from.
 */
#include "tests/support/AppTestSupport.h"

#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/model/QtClock.h"
#include "app/model/UserDefaults.h"
#include "base/Files.h"
#include "core/dock/DockTile.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileLibrary.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/Quorveler.h"
#include "tests/support/MemoryConfirmer.h"
#include "tests/support/MemoryDockRestartListener.h"
#include "tests/support/MemoryFileChooser.h"
#include "tests/support/MemoryFileViewer.h"
#include "tests/support/MemoryWindowOpener.h"

namespace quorvel::test {

void clearDefaults() {
    QSettings defaults = UserDefaults::open();
    defaults.clear();
    UserDefaults::write(defaults);
}

// Without a file, services.file is left as it was default-made, while the locator and switcher are
// still filled in. The clock callbacks hold their own share of the clock, so they stay valid after
// the caller lets go of it.
AppModel::Services servicesOnClock(const std::shared_ptr<ManualClock>& clock,
                                   std::shared_ptr<DockPreferences> preferences,
                                   std::shared_ptr<FileLocator> locator, bool withFile) {
    AppModel::Services services;
    if (withFile) {
        // A load that waits for a file that does not decode makes its pauses at once.
        std::filesystem::create_directories(files::dataHome());
        // The library file wants a reference date and the switcher below a plain time point, both
        // from the same clock, so the times they record agree.
        services.file = LibraryFile(
            LibraryFile::pathInApplicationSupport("Quorvel"),
            [clock] { return referenceDateOf(clock->now()); }, [](std::chrono::milliseconds) {});
    }
    // Copied here because the switcher takes the pointer by move just below; in the other order
    // this would be left null.
    services.locator = locator;
    services.switcher = std::make_shared<Quorveler>(
        std::move(preferences), BackupShelf::inApplicationSupport("Quorvel"), std::move(locator),
        [clock] { return clock->now(); });
    return services;
}

// Works on its own copy, fills only the empty ports and leaves the caller's as they were.
ModelPorts completedPorts(ModelPorts given) {
    if (!given.clock) given.clock = std::make_shared<QtClock>();
    if (!given.confirmer) {
        auto refusing = std::make_shared<MemoryConfirmer>();
        // Set explicitly, so a test that forgets its confirmer sees the action refused and not
        // silently carried out.
        refusing->answer = false;
        given.confirmer = refusing;
    }
    if (!given.fileChooser) given.fileChooser = std::make_shared<MemoryFileChooser>();
    if (!given.fileViewer) given.fileViewer = std::make_shared<MemoryFileViewer>();
    if (!given.windowOpener) given.windowOpener = std::make_shared<MemoryWindowOpener>();
    if (!given.restartListener) {
        given.restartListener = std::make_shared<MemoryDockRestartListener>();
    }
    if (!given.fileWorker) given.fileWorker = std::make_shared<ImmediateFileWorker>();
    return given;
}

PlistValue appTile(const std::string& label, const std::string& bundleID) {
    return DockTile::app(label, "/Applications/" + label + ".app",
                         bundleID.empty() ? "com.example." + label : bundleID);
}

DockLayout layoutOf(const std::vector<std::string>& appLabels) {
    // Tiles keep the order of the labels, and no labels give a layout without apps.
    std::vector<PlistValue> apps;
    for (const auto& label : appLabels) apps.push_back(appTile(label));
    return DockLayout::make(apps, {}, 48.0);
}

ProfileLibrary oneAppProfiles(int count) {
    ProfileLibrary library;
    for (int i = 0; i < count; ++i) {
        // Dates rise by one with the index, so profile 2 gets 700000002 and no two profiles tie.
        // Identifiers are random and differ from run to run.
        library.profiles.emplace_back(Uuid::random(), "Profile " + std::to_string(i), "house",
                                      layoutOf({"App " + std::to_string(i)}), 700000000.0 + i);
    }
    return library;
}

DomainDictionary domainOf(const std::vector<std::string>& appLabels) {
    DomainDictionary domain = layoutOf(appLabels).values;
    domain["wvous-tl-corner"] = PlistValue::integer(2);
    return domain;
}

Uuid addProfileTo(AppModel& model, const std::string& name, const DockLayout& layout) {
    Profile profile(Uuid::random(), name, Profile::defaultSymbol, layout, 800000000.0);
    // Filled in by the callback, so this relies on editLibrary running it before it returns. The
    // identifier comes from the entry add() returns and not from the profile passed in, as the
    // library may decide on another.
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
