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
#include "app/model/ManualClock.h"
#include "core/DockPreferences.h"
#include "core/FileLocator.h"

namespace quorvel::test {

// Points HOME, the XDG folders, the Dock's preferences and the applications folder into `base`,
// making each folder; `extra` adds more variable/folder pairs. Call before anything reads them.
void pointHomeInto(const std::string& base,
                   const std::vector<std::pair<const char*, const char*>>& extra = {});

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

// Adds a profile through the model's in-place edit; returns the identifier it got.
Uuid addProfileTo(AppModel& model, const std::string& name, const DockLayout& layout);
// The library's profile names in order.
std::vector<std::string> profileNames(const AppModel& model);

}  // namespace quorvel::test
