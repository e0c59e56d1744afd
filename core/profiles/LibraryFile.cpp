#include "core/profiles/LibraryFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "base/RegularFile.h"
#include "base/TemporaryFiles.h"
#include "core/dock/CodingError.h"
#include "core/dock/JsonMembers.h"
#include "core/dock/JsonWriter.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr double referenceDateOffset = 978307200.0;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

[[noreturn]] void fail(const std::string& what, const fs::path& from, const fs::path& to,
                       int error) {
    throw fs::filesystem_error(what, from, to, std::error_code(error, std::generic_category()));
}

// Closes the descriptor on every path out.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

void writeAll(int fd, const std::string& text, const fs::path& path) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write the profile library", path, errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

// The time as ISO 8601 in UTC, whole seconds, with "-" for ":" so it can stand in a file name.
std::string fileStamp(ReferenceDate now) {
    double unixSeconds = std::floor(now + referenceDateOffset);
    if (!std::isfinite(unixSeconds)) unixSeconds = 0;
    auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%SZ", &parts);
    return text;
}

// Gives `from` the name `to` without ever replacing a file there: false when `to` is taken.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            int error = errno;
            ::unlink(to.c_str());
            fail("Cannot move the damaged profile library aside", from, to, error);
        }
        return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP) {
        fail("Cannot move the damaged profile library aside", from, to, errno);
    }
    // A file system without hard links: let the kernel refuse to replace instead.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    fail("Cannot move the damaged profile library aside", from, to, errno);
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    fail("Cannot find the home folder", fs::path(), ENOENT);
}

}  // namespace

LibraryFile::Header LibraryFile::Header::fromJson(const nlohmann::json& json) {
    JsonMembers::requireObject(json, "");
    Header header;
    if (auto* member = JsonMembers::find(json, "version")) {
        header.version = JsonMembers::integer(*member, "version");
    }
    return header;
}

LibraryFile::LibraryFile(fs::path url, Clock clock)
    : url_(std::move(url)), clock_(std::move(clock)) {}

LibraryFile LibraryFile::inApplicationSupport(std::string_view folder, Clock clock) {
    fs::path dataFolder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute()) {
        dataFolder = xdg;
    } else {
        dataFolder = homeFolder() / ".local" / "share";
    }
    fs::create_directories(dataFolder);
    return LibraryFile(dataFolder / fs::path(folder) / "profiles.json", std::move(clock));
}

ReferenceDate LibraryFile::now() const {
    return clock_ ? clock_() : referenceDateNow();
}

ProfileLibrary LibraryFile::load() const {
    struct stat info {};
    if (::stat(url_.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ProfileLibrary();
        fail("Cannot read the profile library", url_, errno);
    }
    // Opened without blocking and only as a regular file: a FIFO in its place is an error.
    const std::string data = RegularFile::readText(url_, "Cannot read the profile library");

    std::optional<nlohmann::json> json;
    try {
        json = nlohmann::json::parse(data);
    } catch (const nlohmann::json::exception&) {
    }

    if (json) {
        std::optional<std::int64_t> version;
        try {
            version = Header::fromJson(*json).version;
        } catch (const DecodingError&) {
            // The whole library's decoding below says what is wrong with it.
        }
        if (version && *version > ProfileLibrary::currentVersion) {
            throw LibraryFileError::newerVersion(*version);
        }
        try {
            return ProfileLibrary::fromJson(*json, now());
        } catch (const DecodingError&) {
        } catch (const nlohmann::json::exception&) {
        }
    }
    throw LibraryFileError::damaged(moveAside());
}

fs::path LibraryFile::moveAside() const {
    const std::string stamp = fileStamp(now());
    const fs::path folder = url_.parent_path();
    for (int n = 1;; ++n) {
        std::string name = "profiles (damaged " + stamp;
        if (n > 1) name += " " + std::to_string(n);
        name += ").json";
        fs::path candidate = folder / name;
        if (moveWithoutReplacing(url_, candidate)) return candidate;
    }
}

void LibraryFile::removeStaleTemporaries() const {
    const fs::path target = RegularFile::linkTarget(url_);
    TemporaryFiles::removeStale(target.parent_path(), "." + target.filename().string() + ".");
}

void LibraryFile::save(const ProfileLibrary& library) const {
    // Encoded first: a value that cannot be written leaves everything on disk as it was.
    const std::string text = JsonWriter::write(
        library.toJson(), JsonWriter::Options{.pretty = true, .escapeSlashes = true});

    // A library kept elsewhere and linked here stays linked: the target is replaced.
    const fs::path target = RegularFile::linkTarget(url_);
    const fs::path folder = target.parent_path();
    if (!folder.empty()) fs::create_directories(folder);

    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor temp{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (temp.fd < 0) fail("Cannot write the profile library", url_, errno);
    const fs::path tempPath = pattern;
    try {
        struct stat existing {};
        mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
        if (::fchmod(temp.fd, mode) != 0) fail("Cannot write the profile library", tempPath, errno);
        writeAll(temp.fd, text, tempPath);
        if (::fsync(temp.fd) != 0) fail("Cannot write the profile library", tempPath, errno);
        if (::close(temp.release()) != 0) fail("Cannot write the profile library", tempPath, errno);
        if (::rename(tempPath.c_str(), target.c_str()) != 0) {
            fail("Cannot write the profile library", tempPath, target, errno);
        }
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

}  // namespace quorvel
