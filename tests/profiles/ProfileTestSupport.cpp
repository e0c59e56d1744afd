/*
 * Builds the layouts, libraries and folder listings the profile tests share, and points the home
 * and preference variables of the whole test program at a temporary place. The redirect is
 * registered during static initialization, so googletest sets it up before the first test and
 * takes it down after the last.
 */
#include "tests/profiles/ProfileTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/TempHome.h"

namespace quorvel::test {

namespace fs = std::filesystem;

std::string listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no specified order, so only the sort makes the text
    // comparable. A folder holding one file gives "profiles.json\n", an empty one gives "".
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
        std::vector<std::pair<std::string, std::string>> folders;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "QUORVEL_PREFERENCES_DIR", "QUORVEL_APPLICATIONS_PATH", "HOME"}) {
            folders.emplace_back(name, name);
        }
        home_ =
            std::make_unique<TempHome>(std::vector<std::pair<std::string, std::string>>{}, folders);
    }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<TempHome> home_;
};

// googletest takes ownership of the environment and deletes it, so nothing here may.
[[maybe_unused]] auto* const isolatedHome = ::testing::AddGlobalTestEnvironment(new IsolatedHome);

}  // namespace

ProfileLibrary richLibrary() {
    using D = PlistValue::Dictionary;
    DockLayout layout = appsLayout({"Mail", "Notes"});
    layout.values.edit()["extra"] = PlistValue::dictionary(
        D{{"when", PlistValue::date({787000000.125})},
          {"bytes", PlistValue::data({0, 1, 254, 255})},
          {"list", PlistValue::array({PlistValue::real(48.0), PlistValue::boolean(true),
                                      PlistValue::integer(-5), PlistValue::array({})})},
          {"empty", PlistValue::dictionary({})},
          {"text", PlistValue::string("a/b \"q\" \x01 \xC3\xA9")}});
    Profile work(Uuid::random(), "Work/Play", "rocket", layout, 1.5, 700000000.25);
    // The constructor replaces a symbol it doesn't know, so "rocket" has to be assigned again
    // afterwards to stay in the profile.
    work.symbol = "rocket";
    // The list copies work instead of moving it, so work.id is still valid as the active id.
    return ProfileLibrary({work, makeProfile("Home")}, work.id);
}

}  // namespace quorvel::test
