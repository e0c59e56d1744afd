#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/FileLocator.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/DockPreferences.h"
#include "core/switching/FilePreferencesStore.h"
#include "core/switching/SystemDockPreferences.h"
#include "tests/support/TempFolder.h"

namespace quorvel::bench {

// A file locator for which every file exists, so a switch leaves no tile out.
class EverythingExists final : public FileLocator {
public:
    bool fileExists(const Url&) const override { return true; }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

// The file store for reading and writing; the Dock restart is a no-op.
class NoRestart final : public DockPreferences {
public:
    explicit NoRestart(std::shared_ptr<DockPreferences> inner) : inner_(std::move(inner)) {}
    DomainDictionary readDomain() override { return inner_->readDomain(); }
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override {
        inner_->write(set, remove);
    }
    void restartDock() override {}

private:
    std::shared_ptr<DockPreferences> inner_;
};

// A temporary folder whose Preferences/com.apple.dock.plist holds `domain`, with the Dock
// preferences that read and write that file, as a switcher over the real file store needs them.
class FileStoreFixture {
public:
    explicit FileStoreFixture(const DomainDictionary& domain) {
        const std::filesystem::path preferencesFolder = temp_.path() / "Preferences";
        std::filesystem::create_directories(preferencesFolder);
        const std::vector<std::uint8_t> bytes = PlistCoding::binaryData(domain);
        std::ofstream(preferencesFolder / "com.apple.dock.plist", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        auto store = std::make_shared<FilePreferencesStore>(preferencesFolder);
        preferences_ = std::make_shared<NoRestart>(std::make_shared<SystemDockPreferences>(store));
    }

    const std::filesystem::path& folder() const { return temp_.path(); }
    std::shared_ptr<DockPreferences> preferences() const { return preferences_; }
    std::shared_ptr<EverythingExists> locator() const { return locator_; }

private:
    test::TempFolder temp_;
    std::shared_ptr<DockPreferences> preferences_;
    std::shared_ptr<EverythingExists> locator_ = std::make_shared<EverythingExists>();
};

}  // namespace quorvel::bench
