/*
 * Keeps preferences domains as property list files in one folder, with a cache in front. A domain
 * is read on first use; setMultiple() only records changes as pending, and keyList() and
 * copyMultiple() lay those over the loaded dictionary. Nothing reaches the disk until
 * synchronize(), which applies the pending changes to a fresh read, writes the result and caches
 * what the file then holds.
 */
#include "base/FilePreferencesStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/Files.h"

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {

std::string describe(const fs::path& file, const std::string& problem) {
    return "The preferences file “" + file.string() + "” " + problem;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore() {
    try {
        folder_ = defaultFolder();
    } catch (const fs::filesystem_error& error) {
        // Without a home there is no folder: every domain then fails to read, saying why.
        noFolder_ = error.what();
    }
}

FilePreferencesStore::FilePreferencesStore(fs::path folder) : folder_(std::move(folder)) {}

// An empty variable counts as unset. The home folder lookup may throw, which the default
// constructor turns into a stored reason.
fs::path FilePreferencesStore::defaultFolder() {
    if (const char* dir = std::getenv("QUORVEL_PREFERENCES_DIR"); dir && *dir) return dir;
    return files::homeFolder() / "Library" / "Preferences";
}

// The domain "com.example.app" gives "com.example.app.plist" in the folder. The name is checked
// first, so a bad one is reported as such even when there is no folder.
fs::path FilePreferencesStore::fileOf(const std::string& domain) const {
    // The name becomes a file name: it must not reach outside the folder.
    if (domain.empty() || domain == "." || domain == ".." ||
        domain.find('/') != std::string::npos || domain.find('\0') != std::string::npos) {
        throw PreferencesError(PreferencesError::Kind::invalidDomain,
                               "“" + domain + "” is not a preferences domain name.");
    }
    if (folder_.empty()) {
        throw PreferencesError(PreferencesError::Kind::unreadable,
                               "There is no preferences folder: " + noFolder_);
    }
    return folder_ / (domain + ".plist");
}

// When the bytes are unchanged, the parsed dictionary is moved out of `previous`, which must not
// be used as a loaded domain afterwards. The result never carries pending changes; a caller that
// needs those of `previous` takes them itself.
FilePreferencesStore::Domain FilePreferencesStore::readFile(const fs::path& file,
                                                            Domain* previous) const {
    std::string bytes;
    try {
        bytes = files::readWhole(file, "cannot be read");
    } catch (const fs::filesystem_error& error) {
        // No file (or no folder) is an empty domain; anything else must not pass for one, or a
        // switch would back up an empty Dock as the original.
        if (error.code() == std::errc::no_such_file_or_directory ||
            error.code() == std::errc::not_a_directory) {
            return Domain{PlistNode(plist_new_dict()), {}, {}};
        }
        throw PreferencesError(PreferencesError::Kind::unreadable,
                               describe(file, "cannot be read: " + error.code().message() + "."));
    }
    // Reading is cheap, parsing is not: the same bytes as last time give the same domain.
    if (previous && previous->loaded && !bytes.empty() && bytes == previous->bytes) {
        return Domain{std::move(previous->loaded), std::move(bytes), {}};
    }
    plist_t root = nullptr;
    // The parser takes a 32-bit length, so a larger file is not handed over with a cut-off size;
    // `root` stays null and the file is refused.
    if (!bytes.empty() && bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
        plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    }
    // Owns the parsed tree from here on, so the throws below release it.
    PlistNode node(root);
    if (!node) {
        throw PreferencesError(PreferencesError::Kind::unreadable,
                               describe(file, "is not a property list."));
    }
    if (plist_get_node_type(node.get()) != PLIST_DICT) {
        throw PreferencesError(PreferencesError::Kind::unreadable,
                               describe(file, "does not hold a dictionary."));
    }
    return Domain{std::move(node), std::move(bytes), {}};
}

// Writes the binary format, whatever format the file had before. Failure is returned, not thrown,
// so synchronize() can still read the file back.
bool FilePreferencesStore::writeFile(const fs::path& file, plist_t dictionary) const {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(dictionary, &bytes, &length);
    if (!bytes) return false;
    std::unique_ptr<char, void (*)(char*)> owned(bytes, plist_to_bin_free);

    try {
        // A new file is the user's own; one that exists keeps its permissions.
        files::replaceAtomically(file, std::string_view(bytes, length), 0600, "cannot be written");
    } catch (const fs::filesystem_error&) {
        return false;
    }
    return true;
}

// If the read throws, nothing is cached and the next call tries the file again.
FilePreferencesStore::Domain& FilePreferencesStore::loadedDomain(const std::string& domain) {
    fs::path file = fileOf(domain);
    auto found = domains_.find(domain);
    if (found != domains_.end()) return found->second;
    return domains_.emplace(domain, readFile(file)).first->second;
}

// Returns true when there was nothing to write, otherwise whether the write succeeded. After
// false, the cache holds the file's contents without the changes. An unreadable file throws
// instead.
bool FilePreferencesStore::synchronize(const std::string& domain) {
    fs::path file = fileOf(domain);
    auto found = domains_.find(domain);
    // Until the file is read back the domain is not cached, so an error leaves nothing stale.
    std::optional<Domain> taken;
    if (found != domains_.end()) {
        taken = std::move(found->second);
        domains_.erase(found);
    }
    if (!taken || taken->pending.empty()) {
        domains_.emplace(domain, readFile(file, taken ? &*taken : nullptr));
        return true;
    }

    // Changes go on top of what is on disk now, so keys another program wrote since the last
    // load survive.
    std::map<std::string, Pending> pending = std::move(taken->pending);
    // The pending changes were moved out first; this call may take the parsed dictionary from
    // `taken`, and the changes are then applied to it in place.
    Domain current = readFile(file, &*taken);
    for (auto& [key, change] : pending) {
        if (change.removed) {
            if (plist_dict_get_item(current.loaded.get(), key.c_str())) {
                plist_dict_remove_item(current.loaded.get(), key.c_str());
            }
        } else {
            // The dictionary takes ownership of the value, hence release(): keeping it here as
            // well would free it twice.
            plist_dict_set_item(current.loaded.get(), key.c_str(), change.value.release());
        }
    }
    bool persisted = writeFile(file, current.loaded.get());
    // Read back from the file, not from memory: what is cached is what is really stored.
    domains_.emplace(domain, readFile(file));
    return persisted;
}

// Merges pending changes into the sorted keys of the loaded dictionary. With "a" and "c" loaded,
// "b" set and "c" removed, the result is "a", "b".
std::vector<std::string> FilePreferencesStore::keyList(const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    std::vector<std::string> keys;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(loaded.loaded.get(), &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(loaded.loaded.get(), iterator, &key, &value);
        if (!key) break;
        keys.emplace_back(key);
        std::free(key);
    }
    std::free(iterator);
    // The dictionary's own order is not sorted, and the binary search below needs it to be.
    // Inserting at the found position keeps it so.
    std::sort(keys.begin(), keys.end());
    for (const auto& [key, change] : loaded.pending) {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        bool present = at != keys.end() && *at == key;
        if (change.removed && present) keys.erase(at);
        if (!change.removed && !present) keys.insert(at, key);
    }
    return keys;
}

// A key that is absent or pending removal is left out of the result, so callers tell a missing
// value by its absence.
PlistNode FilePreferencesStore::copyMultiple(const std::vector<std::string>& keys,
                                             const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    PlistNode result(plist_new_dict());
    for (const std::string& key : keys) {
        plist_t value = nullptr;
        if (auto change = loaded.pending.find(key); change != loaded.pending.end()) {
            value = change->second.removed ? nullptr : change->second.value.get();
        } else {
            value = plist_dict_get_item(loaded.loaded.get(), key.c_str());
        }
        // The result takes ownership of what is put in it, so it gets a copy; the original stays
        // with the cache.
        if (value) plist_dict_set_item(result.get(), key.c_str(), plist_copy(value));
    }
    return result;
}

// Removals are recorded before values, so a key in both `remove` and `set` ends up set. A later
// call replaces an earlier pending change to the same key. With a null `set`, just the removals
// count.
void FilePreferencesStore::setMultiple(plist_t set, const std::vector<std::string>& remove,
                                       const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    for (const std::string& key : remove) loaded.pending[key] = Pending{true, nullptr};
    if (!set || plist_get_node_type(set) != PLIST_DICT) return;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(set, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(set, iterator, &key, &value);
        if (!key) break;
        // `value` still belongs to `set`, so it is copied, while `key` was allocated for this loop
        // and is freed here.
        loaded.pending[key] = Pending{false, PlistNode(plist_copy(value))};
        std::free(key);
    }
    std::free(iterator);
}

}  // namespace quorvel::platform
