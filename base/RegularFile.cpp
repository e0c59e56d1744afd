/*
 * Reads whole regular files into a string or a byte vector, and follows symbolic links to the path
 * a write should replace. read() and readText() share readAll(), which opens the file, checks its
 * type, then reads to the end. Its failures leave through fail() as filesystem_error.
 */
#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel::RegularFile {

namespace {

class Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "quorvel.file"; }
    std::string message(int) const override { return "Not a regular file"; }
};

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file,
                       std::error_code error) {
    throw std::filesystem::filesystem_error(what, file, error);
}

template <typename Bytes>
Bytes readAll(const std::filesystem::path& file, const std::string& what) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(what, file, std::error_code(errno, std::generic_category()));
    // Asked of the open descriptor, not the path, so type and size are those of the file being
    // read even if the path is renamed over meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        int error = errno;
        ::close(fd);
        fail(what, file,
             S_ISREG(info.st_mode) ? std::error_code(error, std::generic_category())
                                   : notRegularFile());
    }
    // Read straight into the result, sized by the file with room to see its end (it may grow).
    Bytes bytes(static_cast<std::size_t>(info.st_size) + 1, 0);
    std::size_t size = 0;
    for (;;) {
        // A 10-byte file gets 11 bytes: one read fills 10, the next finds the end in the spare
        // one. If the file grew and filled all 11, the room becomes 22. The spare byte also keeps
        // an empty file's buffer from having size 0, which doubling could not enlarge.
        if (size == bytes.size()) bytes.resize(2 * bytes.size());
        ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close(), which may overwrite errno.
            int error = errno;
            ::close(fd);
            fail(what, file, std::error_code(error, std::generic_category()));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(size);
    return bytes;
}

}  // namespace

std::error_code notRegularFile() {
    // Error codes compare their category by address, so every call must hand out this one object.
    static const Category category;
    return std::error_code(1, category);
}

std::filesystem::path linkTarget(const std::filesystem::path& file) {
    std::filesystem::path at = file;
    // A loop of links ends here; the write then fails on it as any other would.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)) || error) {
            return at;
        }
        std::filesystem::path link = std::filesystem::read_symlink(at, error);
        if (error) return at;
        // A relative link counts from its own folder: /a/b pointing to c/d leads to /a/c/d.
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return at;
}

std::vector<std::uint8_t> read(const std::filesystem::path& file, const std::string& what) {
    return readAll<std::vector<std::uint8_t>>(file, what);
}

std::string readText(const std::filesystem::path& file, const std::string& what) {
    return readAll<std::string>(file, what);
}

}  // namespace quorvel::RegularFile
