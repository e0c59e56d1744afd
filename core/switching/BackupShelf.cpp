/*
 * Writes Dock domains as property list files to one folder, reads them back and lists them.
 * saveOriginal() and save() choose a name and leave the writing to publish(), which goes through a
 * temporary file. The members that use the folder first pass needFolder(), directly where the
 * reason for a failure should reach the caller, or through reachable() where it becomes an empty
 * answer. A backup's kind is not stored but read from its file name, so the names save() writes
 * and those list() recognises must change together.
 */
#include "core/switching/BackupShelf.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/Files.h"
#include "core/dock/PlistCoding.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// One prefix for every backup's temporary file, so that those an interrupted write left can be
// found whatever the backup was to be called.
constexpr std::string_view temporaryPrefix = ".quorvel-backup-";

constexpr std::string_view folderFailure = "cannot make the backups folder";

// Rounded down to the second first, because to_time_t may round or truncate as the library
// chooses. The time is written with dots, as in 14.07.09, and the zero padding lets names of one
// kind sort by time.
std::string stamp(std::chrono::system_clock::time_point now) {
    std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d at %H.%M.%S", &local);
    return std::string(text, length);
}

// The link itself is examined, so a dangling symbolic link counts as taken. A lookup that fails
// counts as free, and publishing without replacement is then the last guard.
bool taken(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

}  // namespace

BackupShelf::BackupShelf(fs::path folder, FileDate fileDate)
    : folder_(std::move(folder)), fileDate_(std::move(fileDate)) {}

BackupShelf BackupShelf::inApplicationSupport(const std::string& folder) {
    const fs::path data = files::dataHome();
    fs::create_directories(data);
    return BackupShelf(data / folder / std::string(folderName));
}

BackupShelf BackupShelf::inTemporaryFolder(const std::string& folder) {
    try {
        BackupShelf shelf(
            files::privateFolder(files::privateTemporaryFolder(folderFailure) / folder,
                                 folderFailure, files::OthersMayRead::no));
        shelf.inTemporaryFolder_ = true;
        return shelf;
    } catch (const std::exception&) {
        BackupShelf none{fs::path()};
        // Kept so that a later use can rethrow the real cause; the caller gets a shelf either way.
        none.noFolder_ = std::current_exception();
        return none;
    }
}

void BackupShelf::needFolder() const {
    if (noFolder_) std::rethrow_exception(noFolder_);
    // Elsewhere the folder may still be missing at this point; publish() has it made with the
    // first backup.
    if (!inTemporaryFolder_) return;
    // The parent first: while it is the user's alone, nobody else can put anything in the
    // backups folder's place until the backup is written.
    files::privateFolder(folder_.parent_path(), folderFailure);
    files::privateFolder(folder_, folderFailure, files::OthersMayRead::no);
}

bool BackupShelf::reachable() const {
    try {
        needFolder();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<fs::path> BackupShelf::shownFolder() const {
    if (!reachable()) return std::nullopt;
    std::error_code ignored;
    // A failure to create is ignored, so the returned path may name a folder that does not exist.
    fs::create_directories(folder_, ignored);
    return folder_;
}

std::optional<DockBackup::Time> BackupShelf::birthOrModification(const fs::path& file) {
    struct statx info {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return std::nullopt;
    }
    const struct statx_timestamp* stamp = nullptr;
    // statx succeeds even where the file system keeps no birth time; the mask tells which fields
    // were filled in.
    if (info.stx_mask & STATX_BTIME) {
        stamp = &info.stx_btime;
    } else if (info.stx_mask & STATX_MTIME) {
        // Backups are never modified by the program, so this is when the file was written.
        stamp = &info.stx_mtime;
    } else {
        return std::nullopt;
    }
    using namespace std::chrono;
    return DockBackup::Time(seconds(stamp->tv_sec) +
                            duration_cast<microseconds>(nanoseconds(stamp->tv_nsec)));
}

fs::path BackupShelf::originalURL() const {
    return folder_ / std::string(originalName);
}

bool BackupShelf::hasOriginal() const {
    if (!reachable()) return false;
    std::error_code error;
    return fs::exists(originalURL(), error);
}

fs::path BackupShelf::publish(const std::string& name, const DomainDictionary& domain) const {
    needFolder();
    // Encoding comes before the write, so a domain that cannot be encoded throws without leaving a
    // file.
    std::vector<std::uint8_t> bytes = PlistCoding::xmlData(domain);
    // In the temporary folder, a folder that vanished since the check makes the write fail, as one
    // made during the write would not have passed needFolder().
    const fs::path target = folder_ / name;
    // Nobody ever sees half a backup under its name, and a backup never replaces another.
    files::publish(target,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   "cannot save the backup", temporaryPrefix,
                   inTemporaryFolder_ ? files::MissingFolder::fail : files::MissingFolder::make);
    return target;
}

std::optional<fs::path> BackupShelf::saveOriginal(const DomainDictionary& domain) const {
    if (hasOriginal()) return std::nullopt;
    return publish(std::string(originalName), domain);
}

fs::path BackupShelf::save(const DomainDictionary& domain, DockBackup::Kind kind,
                           std::chrono::system_clock::time_point now) const {
    // The name search below looks into the folder, so the check must come before it and not only
    // in publish().
    needFolder();
    std::string base =
        (kind == DockBackup::Kind::beforeRestore ? "Dock before restore " : "Dock backup ") +
        stamp(now);
    std::string name = base + ".plist";
    for (int n = 2; taken(folder_ / name); ++n) name = base + " " + std::to_string(n) + ".plist";
    return publish(name, domain);
}

DomainDictionary BackupShelf::load(const fs::path& file) const {
    needFolder();
    return PlistCoding::domain(files::readBytes(file, "cannot read the backup"));
}

void BackupShelf::removeStaleTemporaries() const {
    if (!reachable()) return;
    files::removeStaleTemporaries(folder_, temporaryPrefix);
}

std::vector<DockBackup> BackupShelf::list() const {
    if (!reachable()) return {};
    // Each file's name is kept beside it for the sort: backups made within the clock's
    // granularity share a date, and comparing names taken from the paths again costs more than
    // reading the folder.
    std::vector<std::pair<DockBackup, std::string>> found;
    std::error_code error;
    fs::directory_iterator entries(folder_, error);
    if (error) return {};
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return {};
        const fs::path& path = entries->path();
        // Temporary files carry no .plist ending, so unfinished backups stay out of the list.
        if (path.extension() != ".plist") continue;
        std::string name = path.filename().string();
        DockBackup::Kind kind = DockBackup::Kind::manual;
        if (name == originalName) {
            kind = DockBackup::Kind::original;
        } else if (name.starts_with("Dock before restore")) {
            kind = DockBackup::Kind::beforeRestore;
        }
        // A file with no readable date sorts behind the dated ones instead of being dropped.
        std::optional<DockBackup::Time> date = fileDate_ ? fileDate_(path) : std::nullopt;
        found.emplace_back(DockBackup{path, kind, date.value_or(DockBackup::distantPast)},
                           std::move(name));
    }
    // A failed increment also turns the iterator into the end, so only the error tells a broken
    // read from a finished one.
    if (error) return {};
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        bool aOriginal = a.first.kind == DockBackup::Kind::original;
        bool bOriginal = b.first.kind == DockBackup::Kind::original;
        if (aOriginal != bOriginal) return aOriginal;
        if (a.first.date != b.first.date) return a.first.date > b.first.date;
        return a.second > b.second;
    });
    std::vector<DockBackup> backups;
    backups.reserve(found.size());
    for (auto& [backup, name] : found) backups.push_back(std::move(backup));
    return backups;
}

}  // namespace quorvel
