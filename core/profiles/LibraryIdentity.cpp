#include "core/profiles/LibraryIdentity.h"

#include <time.h>

#include <cerrno>
#include <functional>
#include <string>

#include "base/Files.h"

namespace quorvel {

namespace {

std::int64_t nanoseconds(const struct timespec& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::uint64_t LibraryIdentity::hashOf(std::string_view bytes) {
    return std::hash<std::string_view>()(bytes);
}

LibraryIdentity LibraryIdentity::of(const struct stat& info, std::string_view bytes) {
    return of(info, hashOf(bytes));
}

LibraryIdentity LibraryIdentity::of(const struct stat& info, std::uint64_t hash) {
    LibraryIdentity identity;
    identity.present_ = true;
    identity.device_ = info.st_dev;
    identity.inode_ = info.st_ino;
    identity.size_ = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedNs_ = nanoseconds(info.st_mtim);
    identity.hash_ = hash;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    identity.takenNs_ = nanoseconds(now);
    return identity;
}

bool LibraryIdentity::sameStatus(const struct stat& info) const {
    return info.st_dev == device_ && info.st_ino == inode_ &&
           static_cast<std::uint64_t>(info.st_size) == size_ &&
           nanoseconds(info.st_mtim) == modifiedNs_ && takenNs_ - modifiedNs_ >= settledNs;
}

bool LibraryIdentity::stillAt(const std::filesystem::path& path) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return !present_ && (errno == ENOENT || errno == ENOTDIR);
    }
    if (!present_ || !S_ISREG(info.st_mode)) return false;
    if (static_cast<std::uint64_t>(info.st_size) != size_) return false;
    if (sameStatus(info)) return true;
    try {
        const std::string bytes = files::readWhole(path, "Cannot read the profile library");
        return bytes.size() == size_ && hashOf(bytes) == hash_;
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

bool LibraryIdentity::sameFileAs(const LibraryIdentity& other) const {
    return present_ && other.present_ && device_ == other.device_ && inode_ == other.inode_;
}

bool LibraryIdentity::operator==(const LibraryIdentity& other) const {
    return present_ == other.present_ && device_ == other.device_ && inode_ == other.inode_ &&
           size_ == other.size_ && modifiedNs_ == other.modifiedNs_ && hash_ == other.hash_;
}

}  // namespace quorvel
