#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::files {

// The whole content of a regular file, read without copying when it is large: the file's own
// cached pages are mapped under a read lease, so while the view lives another process that opens
// the file to write or truncates it waits (the kernel ends the wait after
// /proc/sys/fs/lease-break-time, 45 s by default, however long the view lives; the view is
// meant for a read, not to be kept). A file replaced by rename, as replaceAtomically does, is no
// change to the mapped file, so such a save never waits. A small file, or one no lease can be
// taken on (open for writing elsewhere, a file system without leases), is copied as readWhole
// copies it.
class FileView {
public:
    // Files below this size are copied: mapping costs more than the read there.
    static constexpr std::size_t mapFrom = 64 * 1024;

    // The file at `path` (links followed), with `spareBytes` zero bytes readable past the end of
    // text(). Fails as readWhole does.
    static FileView open(const std::filesystem::path& path, std::string_view what,
                         std::size_t spareBytes = 0);

    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&& other) noexcept;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView();

    // The file's bytes.
    std::string_view text() const;
    // The file's status as it was read, to tell later whether it has changed since.
    const struct stat& info() const { return info_; }
    // Whether text() is the file's own pages rather than a copy.
    bool isMapped() const { return region_ != nullptr; }

private:
    FileView() = default;

    bool takeLease();
    bool map(std::size_t size, std::size_t spareBytes);
    void release() noexcept;

    int fd_ = -1;  // kept open while mapped: the lease belongs to it
    bool leased_ = false;
    void* region_ = nullptr;
    std::size_t regionSize_ = 0;
    std::size_t size_ = 0;
    std::string copy_;
    struct stat info_ {};
};

}  // namespace quorvel::files
