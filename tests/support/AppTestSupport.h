#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/model/AppModel.h"
#include "core/dock/DockLayout.h"
#include "core/dock/FileLocator.h"
#include "core/dock/PlistValue.h"
#include "core/profiles/ProfileLibrary.h"
#include "core/switching/DockPreferences.h"
#include "tests/support/ManualClock.h"

namespace quorvel::test {

// Empties the user defaults.
void clearDefaults();

// UTF-8 text for comparisons with the model's QString texts.
inline std::string str(const QString& text) {
    return text.toStdString();
}

// Every file exists but the missing ones; apps are installed where the tests say.
class FakeLocator final : public FileLocator {
public:
    std::set<std::string> missing;
    std::map<std::string, std::string> apps;  // bundle id → path
    mutable int existenceChecks = 0;

    bool fileExists(const Url& url) const override {
        ++existenceChecks;
        return !missing.contains(url.path());
    }
    std::optional<Url> appURL(const std::string& bundleID) const override {
        auto it = apps.find(bundleID);
        if (it == apps.end()) return std::nullopt;
        return Url::fromFilePath(it->second, true);
    }
};

// The model's library file and switcher over the test home, dated by the test's clock.
AppModel::Services servicesOnClock(const std::shared_ptr<ManualClock>& clock,
                                   std::shared_ptr<DockPreferences> preferences,
                                   std::shared_ptr<FileLocator> locator, bool withFile = true);

// `given` with every absent port made in memory, as the model had until the windows installed
// theirs: the system clock, nothing confirmed, no file chosen, nothing shown or opened, Dock
// restarts heard by nobody and file work done at once on the calling thread.
ModelPorts completedPorts(ModelPorts given = {});

// One app tile at /Applications/<label>.app, by default with the id com.example.<label>.
PlistValue appTile(const std::string& label, const std::string& bundleID = {});
// A layout of such apps.
DockLayout layoutOf(const std::vector<std::string>& appLabels);
// `count` profiles "Profile 0", "Profile 1", … of one app each ("App 0", …), none of them the
// Dock of the fixtures.
ProfileLibrary oneAppProfiles(int count);
// The domain of a Dock showing those apps, plus a key outside the eight.
DomainDictionary domainOf(const std::vector<std::string>& appLabels);

// Adds a profile through the model's in-place edit; returns the identifier it got.
Uuid addProfileTo(AppModel& model, const std::string& name, const DockLayout& layout);
// The library's profile names in order.
std::vector<std::string> profileNames(const AppModel& model);

}  // namespace quorvel::test
