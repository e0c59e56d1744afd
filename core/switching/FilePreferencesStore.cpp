#include "core/switching/FilePreferencesStore.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "base/Files.h"
#include "core/dock/BinaryPlist.h"
#include "core/dock/XmlPlist.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

std::string describe(const fs::path& file, const std::string& problem) {
    return "The preferences file “" + file.string() + "” " + problem;
}

[[noreturn]] void unreadable(const fs::path& file, const std::string& problem) {
    throw PreferencesError(PreferencesError::Kind::unreadable, describe(file, problem));
}

// The whole file, or none when there is none.
bool readFileIfAny(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    try {
        bytes = files::readBytes(file, "cannot read the preferences file");
        return true;
    } catch (const fs::filesystem_error& error) {
        // No file (or no folder) is an empty domain; anything else must not pass for one, or a
        // switch would back up an empty Dock as the original.
        const std::error_code code = error.code();
        if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory) {
            return false;
        }
        if (code == files::notRegularFile()) unreadable(file, "is not a regular file.");
        unreadable(file, "cannot be read: " + code.message() + ".");
    }
}

}  // namespace

FilePreferencesStore::FilePreferencesStore() {
    try {
        folder_ = defaultFolder();
    } catch (const fs::filesystem_error& error) {
        noFolder_ = error.what();
    }
}

FilePreferencesStore::FilePreferencesStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path FilePreferencesStore::defaultFolder() {
    if (const char* dir = std::getenv("QUORVEL_PREFERENCES_DIR"); dir && *dir) return dir;
    return files::homeFolder() / "Library" / "Preferences";
}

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

FilePreferencesStore::Domain FilePreferencesStore::readFile(const fs::path& file,
                                                            Domain* previous) const {
    Domain read;
    if (!readFileIfAny(file, read.bytes)) return read;
    // Reading is cheap, parsing is not: the same bytes as last time give the same domain.
    if (previous && !read.bytes.empty() && read.bytes == previous->bytes) {
        read.loaded = std::move(previous->loaded);
        return read;
    }
    try {
        read.loaded = BinaryPlist::isBinary(read.bytes) ? BinaryPlist::readDomain(read.bytes)
                                                        : XmlPlist::readDomain(read.bytes);
    } catch (const PlistError& error) {
        if (error.kind() == PlistError::Kind::readCorrupt) {
            unreadable(file, "does not hold a dictionary.");
        }
        unreadable(file, "is not a property list.");
    }
    return read;
}

bool FilePreferencesStore::writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    saveFailure_ = nullptr;
    try {
        // A new file is the user's own; one that exists keeps its permissions.
        files::replaceAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600,
            "cannot be written");
    } catch (const fs::filesystem_error&) {
        saveFailure_ = std::current_exception();
        return false;
    }
    return true;
}

void FilePreferencesStore::removeStaleTemporaries(const std::string& domain) const {
    try {
        const fs::path target = files::linkTarget(fileOf(domain));
        files::removeStaleTemporaries(target.parent_path(), files::temporaryPrefix(target));
    } catch (const PreferencesError&) {
    }
}

FilePreferencesStore::Domain& FilePreferencesStore::loadedDomain(const std::string& domain) {
    // A domain held was named rightly when it was read: its file name is not made again.
    auto found = domains_.find(domain);
    if (found != domains_.end()) return found->second;
    return domains_.emplace(domain, readFile(fileOf(domain))).first->second;
}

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
    // load survive, and so do the values we don't model.
    std::map<std::string, std::optional<PlistValue>> pending = std::move(taken->pending);
    Domain current = readFile(file, &*taken);
    for (auto& [key, change] : pending) {
        if (change) {
            current.loaded.set(key, std::move(*change));
        } else {
            current.loaded.remove(key);
        }
    }
    Domain written;
    try {
        written.bytes = BinaryPlist::write(current.loaded);
        // Nothing is renamed over the file that does not read back as exactly what was meant.
        if (!BinaryPlist::holds(written.bytes, current.loaded)) {
            throw PlistError(PlistError::Kind::write, PlistError::writeFailedCode,
                             "The Dock settings could not be written exactly.");
        }
    } catch (const PlistError&) {
        domains_.emplace(domain, readFile(file));
        throw;
    }
    written.loaded = std::move(current.loaded);  // what the bytes were just proved to hold
    bool persisted = writeFile(file, written.bytes);
    // Read back from the file, not from memory: what is cached is what is really stored (the
    // bytes just proved are not parsed twice when the file holds them).
    domains_.emplace(domain, readFile(file, persisted ? &written : nullptr));
    return persisted;
}

std::vector<std::string> FilePreferencesStore::keyList(const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    std::vector<std::string> keys;
    keys.reserve(loaded.loaded.values.size() + loaded.loaded.extras.size());
    for (const auto& member : loaded.loaded.values) keys.push_back(member.first);
    for (const auto& member : loaded.loaded.extras) keys.push_back(member.first);
    std::sort(keys.begin(), keys.end());
    for (const auto& [key, change] : loaded.pending) {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        bool present = at != keys.end() && *at == key;
        if (!change && present) keys.erase(at);
        if (change && !present) keys.insert(at, key);
    }
    return keys;
}

DomainDictionary FilePreferencesStore::copyMultiple(const std::vector<std::string>& keys,
                                                    const std::string& domain) {
    DomainDictionary result;
    for (const std::string& key : keys) {
        if (const PlistValue* value = find(key, domain)) result.insert_or_assign(key, *value);
    }
    return result;
}

const PlistValue* FilePreferencesStore::find(const std::string& key, const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    if (auto change = loaded.pending.find(key); change != loaded.pending.end()) {
        return change->second ? &*change->second : nullptr;
    }
    auto value = loaded.loaded.values.find(key);
    return value == loaded.loaded.values.end() ? nullptr : &value->second;
}

DomainDictionary FilePreferencesStore::takeAll(const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    if (!loaded.pending.empty()) return copyMultiple(keyList(domain), domain);
    DomainDictionary values = std::move(loaded.loaded.values);
    domains_.erase(domain);
    return values;
}

void FilePreferencesStore::setMultiple(const DomainDictionary& set,
                                       const std::vector<std::string>& remove,
                                       const std::string& domain) {
    Domain& loaded = loadedDomain(domain);
    for (const std::string& key : remove) loaded.pending[key] = std::nullopt;
    for (const auto& [key, value] : set) loaded.pending[key] = value;
}

}  // namespace quorvel
