#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/switching/DockPreferences.h"
#include "core/switching/PreferencesStore.h"

namespace quorvel {

// The Dock's domain in the user's preferences store; the Dock restarted by killall.
class SystemDockPreferences final : public DockPreferences {
public:
    static constexpr std::string_view killallPath = "/usr/bin/killall";

    // The file store of the user's preferences folder and /usr/bin/killall.
    SystemDockPreferences();
    // `restartCommand` is run with the single argument "Dock".
    explicit SystemDockPreferences(std::shared_ptr<PreferencesStore> store,
                                   std::string restartCommand = std::string(killallPath));

    const std::string& domain() const { return domain_; }
    const std::string& restartCommand() const { return restartCommand_; }

    // Values without a PlistValue form are left out with their keys. Throws PreferencesError
    // when the stored domain cannot be read.
    DomainDictionary readDomain() override;
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override;
    void restartDock() override;

private:
    std::shared_ptr<PreferencesStore> store_;
    std::string restartCommand_;
    std::string domain_;
};

}  // namespace quorvel
