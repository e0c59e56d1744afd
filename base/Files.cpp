#include "base/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/StringRoom.h"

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
    // Hands the descriptor to the caller, who closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A file written in full under a hidden name beside `path`; removed again unless kept. Its
// failures name `path`: the hidden name is gone by the time anyone reads of them.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& path, std::string_view prefix, std::string_view what,
                  MissingFolder missingFolder = MissingFolder::make)
        : for_(path) {
        const fs::path folder = path.parent_path();
        if (!folder.empty() && missingFolder == MissingFolder::make) {
            fs::create_directories(folder);
        }
        std::string pattern =
            (folder / ((prefix.empty() ? temporaryPrefix(path) : std::string(prefix)) + "XXXXXX"))
                .string();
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

    // Writes the bytes, flushes them to the disk and closes the file; `written` is its status
    // then.
    void fill(std::string_view bytes, std::string_view what) {
        struct stat written {};
        fill(bytes, what, written);
    }
    void fill(std::string_view bytes, std::string_view what, struct stat& written) {
        writeAll(fd_, bytes, for_, what);
        if (::fsync(fd_) != 0) fail(what, for_, errno);
        if (::fstat(fd_, &written) != 0) fail(what, for_, errno);
        const int closed = ::close(std::exchange(fd_, -1));
        if (closed != 0) fail(what, for_, errno);
    }
    void keep() { kept_ = true; }

private:
    fs::path for_;
    int fd_ = -1;
    fs::path path_;
    bool kept_ = false;
};

// The errors of ours that the system has no code for.
enum class FileError { notRegular = 1, notPrivate, cannotMoveSafely };

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "quorvel.file"; }
    std::string message(int code) const override {
        switch (static_cast<FileError>(code)) {
            case FileError::notPrivate:
                return "Not a folder only this user can reach";
            case FileError::cannotMoveSafely:
                return "The file system cannot move a file without the risk of replacing another";
            case FileError::notRegular:
                break;
        }
        return "Not a regular file";
    }
};

std::error_code fileError(FileError error) {
    static const FileErrorCategory category;
    return std::error_code(static_cast<int>(error), category);
}

// A folder only the user can change, by its status.
bool isPrivate(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Room for `size` bytes. A text's new room is left unwritten, since the read then fills what it
// keeps: zeroing a large file's buffer first costs as much as the read.
template <typename Bytes>
void resizeForRead(Bytes& bytes, std::size_t size) {
    if constexpr (std::is_same_v<Bytes, std::string>) {
        strings::resizeUnwritten(bytes, size);
    } else {
        bytes.resize(size);
    }
}

// Reads the rest of `fd` straight into the result, sized by `sizeHint` with room to see the end
// (the file may have grown).
template <typename Bytes>
Bytes readRest(int fd, std::size_t sizeHint, const fs::path& path, std::string_view what,
               std::size_t spareCapacity = 0) {
    std::size_t room = sizeHint + 1 + spareCapacity;
    if constexpr (std::is_same_v<Bytes, std::string>) {
        // A text held in the string's own inline buffer is copied by a move only up to its end,
        // which would leave the spare room behind unknown: spare room is kept in an allocation,
        // which a move hands over whole.
        if (spareCapacity > 0) room = std::max(room, std::string().capacity() + 1);
    }
    Bytes bytes;
    resizeForRead(bytes, room);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) resizeForRead(bytes, 2 * bytes.size());
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(what, path, errno);
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    // A file that grew while it was read can have used the spare room up.
    if (bytes.size() - size < spareCapacity) resizeForRead(bytes, size + spareCapacity);
    // The room left past the end is zeroed, as a reader that looks past the end (an in-place
    // parse) expects known bytes there.
    std::fill(bytes.data() + size, bytes.data() + bytes.size(), 0);
    bytes.resize(size);
    return bytes;
}

// Opens the regular file at `path` for reading (links followed, never blocking, anything but a
// regular file refused); `info` is its status as opened.
int openRegular(const fs::path& path, std::string_view what, struct stat& info) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) fail(what, path, errno);
    if (::fstat(file.get(), &info) != 0) fail(what, path, errno);
    if (!S_ISREG(info.st_mode)) {
        throw fs::filesystem_error(std::string(what), path, notRegularFile());
    }
    return file.release();
}

template <typename Bytes>
Bytes readAll(const fs::path& path, std::string_view what, std::size_t spareCapacity,
              struct stat& info) {
    Descriptor file(openRegular(path, what, info));
    return readRest<Bytes>(file.get(), static_cast<std::size_t>(info.st_size), path, what,
                           spareCapacity);
}

void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool isTemporaryName(const std::string& name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

fs::path fromVariable(const char* name, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(name); value && *value == '/') return value;
    return homeFolder() / fallbackBelowHome;
}

// Whether the file system refused the one-step rename that never replaces (NFS, some FUSE file
// systems), as opposed to the rename itself failing.
bool cannotRefuseInRename(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

std::atomic<bool> pretendingCannotRefuse{false};

// The rename that never replaces: 0, or -1 with errno.
int renameNoReplace(const char* from, const char* to) {
    if (pretendingCannotRefuse.load(std::memory_order_relaxed)) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Gives our own temporary file the name `to` unless `to` is taken: 0 when done, else the error
// (EEXIST when taken). Where the file system cannot refuse in the rename, `to` becomes a second
// name of the temporary file, which link() never gives over a taken one; the temporary name then
// goes with the temporary file.
int placeTemporary(TemporaryFile& temporary, const fs::path& to) {
    const char* from = temporary.path().c_str();
    if (renameNoReplace(from, to.c_str()) == 0) {
        temporary.keep();  // it is the file now
        return 0;
    }
    if (!cannotRefuseInRename(errno)) return errno;
    return ::link(from, to.c_str()) == 0 ? 0 : errno;
}

enum class Placing { replacing, neverReplacing };

// Writes the bytes under a temporary name beside the link target of `path`, then lets them take
// its place as `placing` says; the status is the new file's as written.
struct stat writeInPlace(const fs::path& path, std::string_view bytes, mode_t newFileMode,
                         std::string_view what, const std::function<void()>& beforePlacing,
                         Placing placing, std::string_view prefix = {}) {
    // A file kept elsewhere and linked here stays linked: the target is replaced.
    const fs::path target = linkTarget(path);
    TemporaryFile temporary(target, prefix, what);
    struct stat existing {};
    const mode_t mode =
        ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode;
    if (::fchmod(temporary.fd(), mode) != 0) fail(what, target, errno);
    struct stat written {};
    temporary.fill(bytes, what, written);
    beforePlacing();
    if (placing == Placing::replacing) {
        if (::rename(temporary.path().c_str(), target.c_str()) != 0) fail(what, target, errno);
        temporary.keep();  // it is the file now
    } else if (const int error = placeTemporary(temporary, target); error != 0) {
        fail(what, target, error);
    }
    syncFolder(target.parent_path());
    return written;
}

}  // namespace

std::string readWhole(const fs::path& path, std::string_view what, std::size_t spareCapacity) {
    struct stat info {};
    return readAll<std::string>(path, what, spareCapacity, info);
}

std::string readWhole(const fs::path& path, std::string_view what, std::size_t spareCapacity,
                      struct stat& info) {
    return readAll<std::string>(path, what, spareCapacity, info);
}

PageBuffer readWholeInPages(const fs::path& path, std::string_view what, std::size_t spareCapacity,
                            struct stat& info) {
    return readAll<PageBuffer>(path, what, spareCapacity, info);
}

void readInBlocks(const fs::path& path, std::string_view what, std::size_t blockSize,
                  const std::function<void(std::string_view block)>& take, struct stat& info) {
    Descriptor file(openRegular(path, what, info));
    std::vector<char> buffer(std::max<std::size_t>(blockSize, 1));
    for (;;) {
        // A block is filled before it is handed on, so that the blocks fall where they would in
        // the whole text, however the reads return.
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t n = ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(what, path, errno);
            if (n == 0) break;
            filled += static_cast<std::size_t>(n);
        }
        if (filled > 0) take(std::string_view(buffer.data(), filled));
        if (filled < buffer.size()) return;
    }
}

std::vector<std::uint8_t> readBytes(const fs::path& path, std::string_view what) {
    struct stat info {};
    return readAll<std::vector<std::uint8_t>>(path, what, 0, info);
}

std::error_code notRegularFile() {
    return fileError(FileError::notRegular);
}

std::error_code notPrivateFolder() {
    return fileError(FileError::notPrivate);
}

std::error_code cannotMoveWithoutReplacing() {
    return fileError(FileError::cannotMoveSafely);
}

fs::path linkTarget(const fs::path& path) {
    fs::path at = path;
    // A loop of links ends here; the write then fails on it as any other would.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)) || error) return at;
        fs::path link = fs::read_symlink(at, error);
        if (error) return at;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

std::string temporaryPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".";
}

std::size_t removeStaleTemporaries(const fs::path& folder, std::string_view prefix,
                                   std::chrono::seconds age, bool (*isOurs)(std::string_view six)) {
    std::size_t removed = 0;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return 0;
    const std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(age.count());
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) break;
        const fs::path& path = entries->path();
        const std::string name = path.filename().string();
        if (!isTemporaryName(name, prefix)) continue;
        if (isOurs && !isOurs(std::string_view(name).substr(prefix.size()))) continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (info.st_mtime >= limit) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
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
    replaceAtomically(path, bytes, newFileMode, what, [] {});
}

struct stat replaceAtomically(const fs::path& path, std::string_view bytes, mode_t newFileMode,
                              std::string_view what, const std::function<void()>& beforeReplacing) {
    return writeInPlace(path, bytes, newFileMode, what, beforeReplacing, Placing::replacing);
}

struct stat createAtomically(const fs::path& path, std::string_view bytes, mode_t newFileMode,
                             std::string_view what, const std::function<void()>& beforeCreating,
                             std::string_view prefix) {
    return writeInPlace(path, bytes, newFileMode, what, beforeCreating, Placing::neverReplacing,
                        prefix);
}

void publish(const fs::path& path, std::string_view bytes, std::string_view what,
             std::string_view prefix, MissingFolder missingFolder) {
    TemporaryFile temporary(path, prefix, what, missingFolder);
    temporary.fill(bytes, what);
    // Never over a file, nor through a link, at the name: the name itself is taken or not.
    if (const int error = placeTemporary(temporary, path); error != 0) fail(what, path, error);
}

bool moveAside(const fs::path& from, const fs::path& to, std::string_view what) {
    if (renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (!cannotRefuseInRename(errno)) fail(what, from, to, errno);
    // The name is looked at first and a plain rename follows. Still one step for `from`: a file
    // renamed over it meanwhile is moved whole or stays, never removed, as a link and the removal
    // of the old name could.
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) return false;
    if (errno != ENOENT) fail(what, from, to, errno);
    if (::rename(from.c_str(), to.c_str()) != 0) fail(what, from, to, errno);
    return true;
}

bool moveToFreeName(const fs::path& from, const fs::path& to, std::string_view what) {
    if (renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (!cannotRefuseInRename(errno)) fail(what, from, to, errno);
    throw fs::filesystem_error(std::string(what), from, to, cannotMoveWithoutReplacing());
}

void pretendRenameCannotRefuse(bool pretend) {
    pretendingCannotRefuse.store(pretend, std::memory_order_relaxed);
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

bool isPrivateFolder(const fs::path& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && isPrivate(info);
}

fs::path privateFolder(const fs::path& path, std::string_view what, OthersMayRead othersMayRead) {
    if (path.empty()) fail(what, path, ENOENT);
    if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) fail(what, path, errno);
    // Checked and changed through one descriptor: what is checked is what is changed, whatever
    // takes the name in between.
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        // A link (ELOOP), or no folder at all (ENOTDIR).
        if (errno != ELOOP && errno != ENOTDIR) fail(what, path, errno);
        throw fs::filesystem_error(std::string(what), path, notPrivateFolder());
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0) fail(what, path, errno);
    if (!isPrivate(info)) throw fs::filesystem_error(std::string(what), path, notPrivateFolder());
    constexpr mode_t othersAccess = S_IRWXG | S_IRWXO;
    if (othersMayRead == OthersMayRead::no && (info.st_mode & othersAccess) != 0 &&
        ::fchmod(folder.get(), info.st_mode & 07777 & ~othersAccess) != 0) {
        fail(what, path, errno);
    }
    return path;
}

fs::path privateTemporaryFolder(std::string_view what) {
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error) temporary = "/tmp";
    return privateFolder(temporary / ("quorvel-" + std::to_string(::getuid())), what);
}

}  // namespace quorvel::files
