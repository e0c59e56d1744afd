#include "core/profiles/LibraryFile.h"

#include <fcntl.h>
#include <malloc.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "core/dock/CodingError.h"
#include "core/dock/JsonNode.h"
#include "core/dock/JsonOutput.h"
#include "core/profiles/ProfileJsonDecoding.h"
#include "core/profiles/ProfileJsonText.h"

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

// The whole file, with spare capacity past its end so that it can be parsed in place.
std::string readWholeFile(const fs::path& path) {
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) fail("Cannot open the profile library", path, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) fail("Cannot read the profile library", path, errno);
    if (S_ISDIR(info.st_mode)) fail("Cannot read the profile library", path, EISDIR);
    std::string data;
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // Sized from fstat but read to the end, for a file that grows meanwhile.
    data.resize(expected + (1 << 16));
    std::size_t used = 0;
    for (;;) {
        if (data.size() - used < (1 << 16)) data.resize(data.size() * 2);
        ssize_t n = ::read(file.fd, data.data() + used, data.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot read the profile library", path, errno);
        }
        used += static_cast<std::size_t>(n);
    }
    data.resize(used);
    return data;
}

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

void releaseFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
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
    return Header{ProfileJsonDecoding::decodeLibraryVersion(NlohmannNode(json))};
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
    std::optional<ProfileJsonText::LibraryContent> content;
    {
        const std::string data = readWholeFile(url_);
        content = ProfileJsonText::library(data, now());
    }
    // Reading a large file leaves much freed memory behind; hand it back to the system.
    releaseFreedMemory();
    if (content) {
        if (content->version && *content->version > ProfileLibrary::currentVersion) {
            throw LibraryFileError::newerVersion(*content->version);
        }
        if (content->library) return std::move(*content->library);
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

void LibraryFile::save(const ProfileLibrary& library) const {
    // Encoded first: a value that cannot be written leaves everything on disk as it was.
    write(encoded(library));
}

std::string LibraryFile::encoded(const ProfileLibrary& library) {
    JsonOutput out({.pretty = true, .escapeSlashes = true});
    library.writeJson(out);
    return out.take();
}

void LibraryFile::write(const std::string& text) const {
    const fs::path folder = url_.parent_path();
    if (!folder.empty()) fs::create_directories(folder);

    std::string pattern = (folder / ("." + url_.filename().string() + ".XXXXXX")).string();
    FileDescriptor temp{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (temp.fd < 0) fail("Cannot write the profile library", url_, errno);
    const fs::path tempPath = pattern;
    try {
        struct stat existing {};
        mode_t mode = ::stat(url_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
        if (::fchmod(temp.fd, mode) != 0) fail("Cannot write the profile library", tempPath, errno);
        writeAll(temp.fd, text, tempPath);
        if (::fsync(temp.fd) != 0) fail("Cannot write the profile library", tempPath, errno);
        if (::close(temp.release()) != 0) fail("Cannot write the profile library", tempPath, errno);
        if (::rename(tempPath.c_str(), url_.c_str()) != 0) {
            fail("Cannot write the profile library", tempPath, url_, errno);
        }
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

}  // namespace quorvel
