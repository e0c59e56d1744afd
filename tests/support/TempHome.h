#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {

// A temporary folder that holds the home, the XDG folders, the Dock's preferences and the
// applications folder, each made and pointed at through its variable until the home goes. Tests
// and benchmarks never reach the real home. Needs nothing of the test framework.
class TempHome {
public:
    // The folder each variable points at, relative to the home's root.
    static std::vector<std::pair<std::string, std::string>> standardFolders() {
        return {{"HOME", "home"},
                {"XDG_CONFIG_HOME", "config"},
                {"XDG_DATA_HOME", "data"},
                {"XDG_CACHE_HOME", "cache"},
                {"QUORVEL_PREFERENCES_DIR", "preferences"},
                {"QUORVEL_APPLICATIONS_PATH", "Applications"}};
    }

    // `folders` replaces the standard set when given; `extra` adds to it.
    explicit TempHome(
        std::vector<std::pair<std::string, std::string>> extra = {},
        std::vector<std::pair<std::string, std::string>> folders = standardFolders()) {
        folders.insert(folders.end(), extra.begin(), extra.end());
        for (const auto& [name, folder] : folders) {
            const std::filesystem::path place = root_.path() / folder;
            std::filesystem::create_directories(place);
            environment_.set(name, place.string());
        }
    }

    const std::filesystem::path& path() const { return root_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return root_.path() / name; }
    // For variables a case changes beyond the home's own; put back with the home.
    EnvironmentGuard& environment() { return environment_; }

private:
    TempFolder root_;  // removed last, after the variables are put back
    EnvironmentGuard environment_;
};

}  // namespace quorvel::test
