#include "base/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvel::files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(std::string_view what, const fs::path& path, int error) {
    throw fs::filesystem_error(std::string(what), path,
                               std::error_code(error, std::generic_category()));
}

[[noreturn]] void fail(std::string_view what, const fs::path& from, const fs::path& to, int error) {
    throw fs::filesystem_error(std::string(what), from, to,
                               std::error_code(error, std::generic_category()));
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that an error of the close is seen.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// A file written in full under a hidden name beside `path`; removed again unless kept.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& path, std::string_view what) {
        const fs::path folder = path.parent_path();
        if (!folder.empty()) fs::create_directories(folder);
        std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) fail(what, path, errno);
        fd_ = fd;
        path_ = pattern;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }

    const fs::path& path() const { return path_; }
    int fd() const { return fd_; }

    // Writes the bytes, flushes them to the disk and closes the file.
    void fill(std::string_view bytes, std::string_view what) {
        writeAll(fd_, bytes, path_, what);
        if (::fsync(fd_) != 0) fail(what, path_, errno);
        const int closed = ::close(std::exchange(fd_, -1));
        if (closed != 0) fail(what, path_, errno);
    }
    void keep() { kept_ = true; }

private:
    int fd_ = -1;
    fs::path path_;
    bool kept_ = false;
};

fs::path fromVariable(const char* name, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(name); value && *value == '/') return value;
    return homeFolder() / fallbackBelowHome;
}

}  // namespace

std::string readWhole(const fs::path& path, std::string_view what, std::size_t spareCapacity) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail(what, path, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) fail(what, path, errno);
    if (S_ISDIR(info.st_mode)) fail(what, path, EISDIR);
    std::string data;
    data.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + spareCapacity);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(what, path, errno);
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    // A file that grew while it was read can have used the room up.
    if (data.capacity() - data.size() < spareCapacity) data.reserve(data.size() + spareCapacity);
    return data;
}

void writeAll(int fd, std::string_view bytes, const fs::path& path, std::string_view what) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(what, path, errno);
        if (n == 0) fail(what, path, EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void replaceAtomically(const fs::path& path, std::string_view bytes, mode_t newFileMode,
                       std::string_view what) {
    TemporaryFile temporary(path, what);
    struct stat existing {};
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode;
    if (::fchmod(temporary.fd(), mode) != 0) fail(what, temporary.path(), errno);
    temporary.fill(bytes, what);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail(what, temporary.path(), path, errno);
    }
    temporary.keep();  // it is the file now
}

void publish(const fs::path& path, std::string_view bytes, std::string_view what) {
    TemporaryFile temporary(path, what);
    temporary.fill(bytes, what);
    // link() never replaces a file; the temporary name goes either way.
    if (::link(temporary.path().c_str(), path.c_str()) != 0) {
        fail(what, temporary.path(), path, errno);
    }
}

bool moveAside(const fs::path& from, const fs::path& to, std::string_view what) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            const int error = errno;
            ::unlink(to.c_str());
            fail(what, from, to, error);
        }
        return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP) {
        fail(what, from, to, errno);
    }
    // A file system without hard links: let the kernel refuse to replace instead.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    fail(what, from, to, errno);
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
    fail("no home folder", fs::path(), ENOENT);
}

fs::path dataHome() {
    return fromVariable("XDG_DATA_HOME", ".local/share");
}

fs::path configHome() {
    return fromVariable("XDG_CONFIG_HOME", ".config");
}

fs::path cacheHome() {
    return fromVariable("XDG_CACHE_HOME", ".cache");
}

}  // namespace quorvel::files
