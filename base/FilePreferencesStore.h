#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/PreferencesStore.h"

namespace quorvel::platform {

// Each domain is the property list "<domain>.plist" in the preferences folder. Any format
// libplist reads (binary or XML) is accepted; writing is binary, through a temporary file renamed
// over the old one, so a reader never sees half a file. An absent file is an empty domain.
class FilePreferencesStore final : public PreferencesStore {
public:
    // The folder from QUORVEL_PREFERENCES_DIR, else ~/Library/Preferences. Without a home
    // folder there is none, and every domain fails to read (unreadable), saying so.
    FilePreferencesStore();
    explicit FilePreferencesStore(std::filesystem::path folder);

    // Throws std::filesystem::filesystem_error when it needs a home folder and there is none.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return folder_; }
    // Throws PreferencesError(invalidDomain) for a name that is empty, ".", ".." or holds "/".
    std::filesystem::path fileOf(const std::string& domain) const;

    bool synchronize(const std::string& domain) override;
    std::vector<std::string> keyList(const std::string& domain) override;
    PlistNode copyMultiple(const std::vector<std::string>& keys,
                           const std::string& domain) override;
    void setMultiple(plist_t set, const std::vector<std::string>& remove,
                     const std::string& domain) override;

private:
    struct Pending {
        bool removed = false;  // true: remove the key; false: set it to `value`
        PlistNode value;
    };
    struct Domain {
        PlistNode loaded;                        // a dictionary node
        std::string bytes;                       // the file `loaded` was parsed from
        std::map<std::string, Pending> pending;  // changes not yet persisted, by key
    };

    Domain& loadedDomain(const std::string& domain);
    // The domain as the file holds it now; `previous` is reused when the file is unchanged.
    Domain readFile(const std::filesystem::path& file, Domain* previous = nullptr) const;
    bool writeFile(const std::filesystem::path& file, plist_t dictionary) const;

    std::filesystem::path folder_;
    std::string noFolder_;  // why there is no folder, when there is none
    std::map<std::string, Domain> domains_;
};

}  // namespace quorvel::platform
