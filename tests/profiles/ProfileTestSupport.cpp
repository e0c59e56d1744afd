#include "tests/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

namespace quorvel::test {

namespace fs = std::filesystem;

std::string listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += name + "\n";
    return text;
}

DockLayout appsLayout(std::initializer_list<std::string> labels) {
    std::vector<PlistValue> apps;
    for (const auto& label : labels) {
        apps.push_back(
            DockTile::app(label, "/Applications/" + label + ".app", "com.example." + label));
    }
    return DockLayout::make(apps, {}, 48.0);
}

namespace {

// Every location a test could reach points into one temporary folder, never the real home.
class IsolatedHome : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "QUORVEL_PREFERENCES_DIR", "QUORVEL_APPLICATIONS_PATH", "HOME"}) {
            fs::path place = folder_->path() / name;
            fs::create_directories(place);
            ::setenv(name, place.c_str(), 1);
        }
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<TempFolder> folder_;
};

[[maybe_unused]] auto* const isolatedHome = ::testing::AddGlobalTestEnvironment(new IsolatedHome);

}  // namespace

}  // namespace quorvel::test
