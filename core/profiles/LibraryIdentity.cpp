/*
 * Decides whether a file still holds known text, using the cheapest evidence that settles it. of()
 * records a file's status, a hash of its bytes and the current time; stillAt() later compares
 * these with the file on disk, reading the bytes only when the status leaves the question open.
 * The recorded time matters as much as the status, because a match counts only if the file had
 * already been unmodified for a while.
 */
#include "core/profiles/LibraryIdentity.h"

#include <time.h>

#include <algorithm>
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

void LibraryIdentity::Hasher::add(std::string_view block) {
    // Each block's hash is mixed into what came before (boost's hash_combine, 64-bit).
    const std::uint64_t next = std::hash<std::string_view>()(block);
    // Mixing in the running value makes the result depend on block order and boundaries, so hashes
    // compare only when both sides cut at blockSize.
    value_ ^= next + 0x9e3779b97f4a7c15ULL + (value_ << 12) + (value_ >> 4);
}

std::uint64_t LibraryIdentity::hashOf(std::string_view bytes) {
    Hasher hasher;
    for (std::size_t at = 0; at < bytes.size(); at += Hasher::blockSize) {
        hasher.add(bytes.substr(at, Hasher::blockSize));
    }
    return hasher.value();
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

// False means unproven, not changed: a file modified at 10.0 s and recorded at 11.5 s fails the
// two-second rule even when all else matches, and stillAt() goes on to its bytes.
bool LibraryIdentity::sameStatus(const struct stat& info) const {
    return info.st_dev == device_ && info.st_ino == inode_ &&
           static_cast<std::uint64_t>(info.st_size) == size_ &&
           nanoseconds(info.st_mtim) == modifiedNs_ && takenNs_ - modifiedNs_ >= settledNs;
}

bool LibraryIdentity::stillAt(const std::filesystem::path& path) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Other errors, such as a denied permission, do not prove the file missing, so they answer
        // false even when none was known.
        return !present_ && (errno == ENOENT || errno == ENOTDIR);
    }
    if (!present_ || !S_ISREG(info.st_mode)) return false;
    if (static_cast<std::uint64_t>(info.st_size) != size_) return false;
    if (sameStatus(info)) return true;
    // Read through a buffer of one block rather than into memory as large as the library, which
    // the system would supply page by page at each look.
    try {
        Hasher hasher;
        std::uint64_t size = 0;
        files::readInBlocks(
            path, "Cannot read the profile library", Hasher::blockSize,
            [&](std::string_view block) {
                size += block.size();
                hasher.add(block);
            },
            info);
        // The bytes are counted again because the file may grow or shrink after the stat above.
        return size == size_ && hasher.value() == hash_;
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

// Without the age rule of sameStatus(), a file recorded right after a write can match here.
bool LibraryIdentity::sameStatusAt(const std::filesystem::path& path) const {
    struct stat info {};
    if (!present_ || ::stat(path.c_str(), &info) != 0) return false;
    return info.st_dev == device_ && info.st_ino == inode_ &&
           static_cast<std::uint64_t>(info.st_size) == size_ &&
           nanoseconds(info.st_mtim) == modifiedNs_;
}

std::chrono::nanoseconds LibraryIdentity::unmodifiedFor() const {
    return std::chrono::nanoseconds(std::max<std::int64_t>(takenNs_ - modifiedNs_, 0));
}

// Two absent identities are not the same file, though operator== finds them equal.
bool LibraryIdentity::sameFileAs(const LibraryIdentity& other) const {
    return present_ && other.present_ && device_ == other.device_ && inode_ == other.inode_;
}

bool LibraryIdentity::operator==(const LibraryIdentity& other) const {
    return present_ == other.present_ && device_ == other.device_ && inode_ == other.inode_ &&
           size_ == other.size_ && modifiedNs_ == other.modifiedNs_ && hash_ == other.hash_;
}

}  // namespace quorvel
