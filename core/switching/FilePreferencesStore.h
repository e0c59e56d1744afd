#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/PlistDomain.h"
#include "core/switching/PreferencesStore.h"

namespace quorvel {

// Each domain is the property list "<domain>.plist" in the preferences folder, binary or XML when
// read and binary when written. A write goes to a temporary file beside the file (beside a
// symbolic link's target, so the link stays), is read back and compared with what was meant
// before it is renamed over the old file, and keeps the old file's mode. Values of kinds we don't
// model are written back as they were read. An absent file is an empty domain.
class FilePreferencesStore final : public PreferencesStore {
public:
    // The folder from QUORVEL_PREFERENCES_DIR, else ~/Library/Preferences. Without a home there is
    // no folder, and every domain then fails to read, saying why.
    FilePreferencesStore();
    explicit FilePreferencesStore(std::filesystem::path folder);

    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return folder_; }
    // Throws PreferencesError(invalidDomain) for a name that is empty, ".", ".." or holds "/".
    std::filesystem::path fileOf(const std::string& domain) const;

    // Removes what interrupted writes left beside the domain's file ("." + name + ".XXXXXX",
    // older than a minute). Never fails.
    void removeStaleTemporaries(const std::string& domain) const;

    bool synchronize(const std::string& domain) override;
    std::exception_ptr saveFailure() const override { return saveFailure_; }
    std::vector<std::string> keyList(const std::string& domain) override;
    DomainDictionary copyMultiple(const std::vector<std::string>& keys,
                                  const std::string& domain) override;
    const PlistValue* find(const std::string& key, const std::string& domain) override;
    DomainDictionary takeAll(const std::string& domain) override;
    void setMultiple(const DomainDictionary& set, const std::vector<std::string>& remove,
                     const std::string& domain) override;

private:
    struct Domain {
        PlistDomain loaded;
        std::vector<std::uint8_t> bytes;  // the file `loaded` was read from
        // Changes not yet persisted, by key: none removes the key.
        std::map<std::string, std::optional<PlistValue>> pending;
    };

    Domain& loadedDomain(const std::string& domain);
    // The domain as the file holds it now; `previous` is reused when the file is unchanged.
    Domain readFile(const std::filesystem::path& file, Domain* previous = nullptr) const;
    // False, with the reason kept for saveFailure(), when the file could not be written.
    bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

    std::filesystem::path folder_;
    std::string noFolder_;  // why there is no folder, when there is none
    std::map<std::string, Domain> domains_;
    std::exception_ptr saveFailure_;
};

}  // namespace quorvel
