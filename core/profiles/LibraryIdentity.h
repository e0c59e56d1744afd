#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quorvel {

// Which text the library file held when Quorvel last read or wrote it, so that a later look can
// tell whether another program has changed the file since: a sync tool renaming its copy over
// it, an editor writing it in place. Taken from what was read or written anyway (the file's
// status and a hash of bytes already in memory), never by reading again.
class LibraryIdentity {
public:
    // No file at the place: what a missing file, or one moved aside as damaged, leaves.
    LibraryIdentity() = default;
    // The regular file `info` describes, holding `bytes`, or bytes of the hash given.
    static LibraryIdentity of(const struct stat& info, std::string_view bytes);
    static LibraryIdentity of(const struct stat& info, std::uint64_t hash);
    // The hash kept of a file's bytes.
    static std::uint64_t hashOf(std::string_view bytes);
    // The same hash, of bytes that come in blocks of `blockSize` (the last one shorter): taken
    // block by block, a file on disk is hashed as it is read, through a buffer of one block.
    class Hasher {
    public:
        static constexpr std::size_t blockSize = std::size_t{1} << 20;
        void add(std::string_view block);
        std::uint64_t value() const { return value_; }

    private:
        std::uint64_t value_ = 0;
    };

    bool present() const { return present_; }

    // How long before its status was taken the file was last modified (zero for a time to come,
    // as a clock set wrong may leave): how long nobody had written it when it was read.
    std::chrono::nanoseconds unmodifiedFor() const;

    // Whether the file at `path` (links followed, as a save writes the link's target) still holds
    // this text. The same device, inode, size and modification time say so at once, unless the
    // file was written too shortly before that time was taken for it to tell a later write within
    // the same tick of the file system's clock; a different size says no at once; otherwise the
    // file is read and its bytes hashed, so that a touch, or a copy of the same bytes, is no
    // change. A file that cannot be looked at counts as changed. With no file known, only a
    // missing file is the same.
    bool stillAt(const std::filesystem::path& path) const;

    // Whether the file at `path` (links followed) has the device, inode, size and modification
    // time it had, without reading it: for a file looked at again and again while someone may be
    // writing it, where whatever acts on it checks its bytes first.
    bool sameStatusAt(const std::filesystem::path& path) const;

    // The same file (device and inode), whatever it holds.
    bool sameFileAs(const LibraryIdentity& other) const;

    // Every part alike, the time it was taken left out.
    bool operator==(const LibraryIdentity& other) const;

    // How long after its modification a file's status must be taken to tell it apart from a
    // later write of the same size: more than a tick of the coarsest clock a local file system
    // stamps with.
    static constexpr std::int64_t settledNs = 2'000'000'000;

private:
    bool sameStatus(const struct stat& info) const;

    bool present_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::uint64_t size_ = 0;
    std::int64_t modifiedNs_ = 0;
    std::uint64_t hash_ = 0;
    // When the status was taken (the system's real-time clock, as file times are).
    std::int64_t takenNs_ = 0;
};

}  // namespace quorvel
