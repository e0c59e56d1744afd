/*
 * Gives the switching tests a sandbox, file helpers, two substitute interfaces and sample Dock
 * data. The fixture points the folder variables into one temporary folder, and its path methods
 * return places under that same root. Tests put bytes at those places with the write helpers and
 * read them back to compare. The recording class forwards calls to another DockPreferences, so a
 * test sees both the calls and their effect. The sample domain builds its tiles with fileTile and
 * is new on every call, so a test may change its copy freely.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/FileLocator.h"
#include "core/dock/PlistValue.h"
#include "core/switching/DockPreferences.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {

namespace fs = std::filesystem;

// Every folder the program could reach points into a temporary folder, never the real home.
class SwitchingTest : public ::testing::Test {
protected:
    SwitchingTest() {
        // These lines only name folders and create none, so a test starts without a Dock file
        // until something writes one.
        environment_.set("HOME", (root_.path() / "home").string());
        environment_.set("XDG_CONFIG_HOME", (root_.path() / "config").string());
        environment_.set("XDG_DATA_HOME", (root_.path() / "data").string());
        environment_.set("XDG_CACHE_HOME", (root_.path() / "cache").string());
        environment_.set("QUORVEL_PREFERENCES_DIR", preferencesFolder().string());
        environment_.set("QUORVEL_APPLICATIONS_PATH", (root_.path() / "Applications").string());
        environment_.keep("TZ");
    }

    // Every change a case makes to the environment goes back when the case ends.
    EnvironmentGuard& environment() { return environment_; }

    fs::path root() const { return root_.path(); }
    fs::path preferencesFolder() const { return root_.path() / "Preferences"; }
    fs::path dockFile() const { return preferencesFolder() / "com.apple.dock.plist"; }
    fs::path backupsFolder() const { return root_.path() / "Backups"; }

private:
    // Members are destroyed in reverse order, so the environment is put back before the temporary
    // folder it points to goes away.
    TempFolder root_;
    EnvironmentGuard environment_;
};

inline std::vector<std::uint8_t> readBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty vector, not an error, so an absent file and an
    // empty one look the same to the caller.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // Making the parent first lets a test write dockFile() straight away. It throws when a parent
    // is a regular file.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const fs::path& file, const std::string& text) {
    writeBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> names;
    // With an error code, a folder that cannot be opened gives no entries instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename());
    }
    // Directory order is unspecified, so sorting makes the result comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file locator for which every file exists.
class EverythingExists final : public FileLocator {
public:
    bool fileExists(const Url&) const override { return true; }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

// Records the arguments of every call and passes them on.
class RecordingPreferences final : public DockPreferences {
public:
    // The pointer must not be null, because every call goes through it unchecked.
    explicit RecordingPreferences(std::shared_ptr<DockPreferences> passedTo)
        : inner(std::move(passedTo)) {}
    DomainDictionary readDomain() override {
        ++reads;
        return inner->readDomain();
    }
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override {
        // Recorded before the call is passed on, so a write that throws still appears in the list.
        // The two counters work the same way.
        writes.push_back({set, remove});
        inner->write(set, remove);
    }
    void restartDock() override {
        ++restarts;
        inner->restartDock();
    }

    struct Write {
        DomainDictionary set;
        std::vector<std::string> remove;
    };
    std::shared_ptr<DockPreferences> inner;
    int reads = 0;
    int restarts = 0;
    std::vector<Write> writes;
};

// A tile dictionary of the Dock for a file, folder or application at `path`.
inline PlistValue fileTile(const std::string& label, const std::string& path,
                           const std::optional<std::string>& bundleID = std::nullopt) {
    PlistValue::Dictionary data = {
        {"file-label", PlistValue::string(label)},
        {"file-data", PlistValue::dictionary({
                          {"_CFURLString", PlistValue::string("file://" + path + "/")},
                          {"_CFURLStringType", PlistValue::integer(15)},
                      })},
    };
    // Without a bundle ID the key is absent, not empty. This must come before data is moved into
    // the tile.
    if (bundleID) data.emplace("bundle-identifier", PlistValue::string(*bundleID));
    return PlistValue::dictionary({
        {"tile-type", PlistValue::string("file-tile")},
        {"tile-data", PlistValue::dictionary(std::move(data))},
    });
}

// A Dock domain with two apps, one folder, settings, and keys a profile does not keep.
inline DomainDictionary sampleDomain() {
    // Sizes use both number kinds on purpose of comparison: tilesize is a real, largesize an
    // integer.
    return {
        {"persistent-apps", PlistValue::array({fileTile("Mail", "/Applications/Mail.app"),
                                               fileTile("Notes", "/Applications/Notes.app")})},
        {"persistent-others", PlistValue::array({fileTile("Downloads", "/Users/me/Downloads")})},
        {"tilesize", PlistValue::real(48)},
        {"largesize", PlistValue::integer(64)},
        {"magnification", PlistValue::boolean(true)},
        {"orientation", PlistValue::string("bottom")},
        {"show-recents", PlistValue::boolean(false)},
        {"wvous-tl-corner", PlistValue::integer(2)},
        {"wvous-tl-modifier", PlistValue::integer(0)},
        {"mod-count", PlistValue::integer(117)},
        {"lastShowIndicatorTime", PlistValue::real(731112345.5)},
        {"loc", PlistValue::string("en_GB")},
    };
}

}  // namespace quorvel::test
