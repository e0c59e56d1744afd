#include "core/switching/BackupShelf.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "core/dock/PlistCoding.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

[[noreturn]] void fail(const char* what, const fs::path& from, const fs::path& to, int error) {
    throw fs::filesystem_error(what, from, to, std::error_code(error, std::generic_category()));
}

fs::path dataHome() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home) fail("no home folder for the data folder", fs::path(), ENOENT);
    return fs::path(home) / ".local" / "share";
}

std::string stamp(std::chrono::system_clock::time_point now) {
    std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d at %H.%M.%S", &local);
    return std::string(text, length);
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, const fs::path& file) {
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write the backup", file, n < 0 ? errno : EIO);
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

bool taken(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

}  // namespace

BackupShelf::BackupShelf(fs::path folder, FileDate fileDate)
    : folder_(std::move(folder)), fileDate_(std::move(fileDate)) {}

BackupShelf BackupShelf::inApplicationSupport(const std::string& folder) {
    fs::path data = dataHome();
    fs::create_directories(data);
    return BackupShelf(data / folder / std::string(folderName));
}

std::optional<DockBackup::Time> BackupShelf::birthOrModification(const fs::path& file) {
    struct statx info {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return std::nullopt;
    }
    const struct statx_timestamp* stamp = nullptr;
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
    std::error_code error;
    return fs::exists(originalURL(), error);
}

fs::path BackupShelf::publish(const std::string& name, const DomainDictionary& domain) const {
    std::vector<std::uint8_t> bytes = PlistCoding::xmlData(domain);
    fs::create_directories(folder_);
    fs::path target = folder_ / name;

    // The whole file is written under a name that is never listed, then linked to its name:
    // link() never replaces a file, and nobody ever sees half a backup under the real name.
    std::string temporary = (folder_ / ".quorvel-backup-XXXXXX").string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail("cannot create a backup file", fs::path(temporary), errno);
    try {
        writeAll(fd, bytes, temporary);
        if (::fsync(fd) != 0) fail("cannot write the backup", temporary, errno);
        int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail("cannot write the backup", temporary, errno);
        if (::link(temporary.c_str(), target.c_str()) != 0) {
            fail("cannot save the backup", temporary, target, errno);
        }
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    return target;
}

std::optional<fs::path> BackupShelf::saveOriginal(const DomainDictionary& domain) const {
    if (hasOriginal()) return std::nullopt;
    return publish(std::string(originalName), domain);
}

fs::path BackupShelf::save(const DomainDictionary& domain, DockBackup::Kind kind,
                           std::chrono::system_clock::time_point now) const {
    std::string base =
        (kind == DockBackup::Kind::beforeRestore ? "Dock before restore " : "Dock backup ") +
        stamp(now);
    std::string name = base + ".plist";
    for (int n = 2; taken(folder_ / name); ++n) name = base + " " + std::to_string(n) + ".plist";
    return publish(name, domain);
}

DomainDictionary BackupShelf::load(const fs::path& file) const {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open the backup", file, errno);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            fail("cannot read the backup", file, error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return PlistCoding::domain(bytes);
}

std::vector<DockBackup> BackupShelf::list() const {
    std::vector<DockBackup> backups;
    std::error_code error;
    fs::directory_iterator entries(folder_, error);
    if (error) return {};
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return {};
        const fs::path& path = entries->path();
        if (path.extension() != ".plist") continue;
        std::string name = path.filename().string();
        DockBackup::Kind kind = DockBackup::Kind::manual;
        if (name == originalName) {
            kind = DockBackup::Kind::original;
        } else if (name.starts_with("Dock before restore")) {
            kind = DockBackup::Kind::beforeRestore;
        }
        std::optional<DockBackup::Time> date = fileDate_ ? fileDate_(path) : std::nullopt;
        backups.push_back(DockBackup{path, kind, date.value_or(DockBackup::distantPast)});
    }
    if (error) return {};
    std::sort(backups.begin(), backups.end(), [](const DockBackup& a, const DockBackup& b) {
        bool aOriginal = a.kind == DockBackup::Kind::original;
        bool bOriginal = b.kind == DockBackup::Kind::original;
        if (aOriginal != bOriginal) return aOriginal;
        if (a.date != b.date) return a.date > b.date;
        return a.url.filename().string() > b.url.filename().string();
    });
    return backups;
}

}  // namespace quorvel
