#include "base/FileView.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "base/Files.h"

namespace quorvel::files {

namespace {

std::size_t sizeOf(const struct stat& info) {
    return static_cast<std::size_t>(info.st_size);
}

}  // namespace

FileView FileView::open(const std::filesystem::path& path, std::string_view what,
                        std::size_t spareBytes) {
    FileView view;
    view.fd_ = openRegular(path, what, view.info_);
    if (sizeOf(view.info_) >= mapFrom && view.takeLease()) {
        // The file may have changed between the open and the lease; under the lease it cannot.
        struct stat leased {};
        if (::fstat(view.fd_, &leased) == 0) {
            view.info_ = leased;
            if (sizeOf(leased) >= mapFrom && view.map(sizeOf(leased), spareBytes)) return view;
        }
    }
    // Read under the lease when one was taken, so the copy is of one version of the file.
    view.copy_ = readWhole(view.fd_, sizeOf(view.info_), path, what, spareBytes);
    view.release();
    return view;
}

bool FileView::takeLease() {
    // A lease break signals the descriptor's owner, SIGIO by default, which ends the process:
    // SIGURG is ignored unless handled. The lease makes this process the owner, so the owner is
    // cleared after it, and a break then signals nobody: the writer just waits for release().
    if (::fcntl(fd_, F_SETSIG, SIGURG) != 0) return false;
    if (::fcntl(fd_, F_SETLEASE, F_RDLCK) != 0) return false;
    leased_ = true;
    if (::fcntl(fd_, F_SETOWN, 0) != 0) {
        ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        leased_ = false;
        return false;
    }
    return true;
}

bool FileView::map(std::size_t size, std::size_t spareBytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (spareBytes > SIZE_MAX - size - page) return false;
    const std::size_t length = (size + spareBytes + page - 1) / page * page;
    // Zero pages first, then the file over their start: the rest of the file's last page reads
    // as zero, and so do the pages after it, so the spare bytes are there even when the file
    // ends on a page boundary. Nothing is written, so neither needs to be writable.
    void* region = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return false;
    if (::mmap(region, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd_, 0) ==
        MAP_FAILED) {
        ::munmap(region, length);
        return false;
    }
    region_ = region;
    regionSize_ = length;
    size_ = size;
    return true;
}

void FileView::release() noexcept {
    // The pages go before the lease: once it is gone, the file may be truncated under them.
    if (region_) ::munmap(region_, regionSize_);
    region_ = nullptr;
    regionSize_ = 0;
    size_ = 0;
    if (fd_ >= 0) {
        // Unlocked explicitly: a child forked meanwhile shares the descriptor, and the lease
        // would outlive the close until the child's copy closes too.
        if (leased_) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        ::close(fd_);
    }
    fd_ = -1;
    leased_ = false;
}

FileView::FileView(FileView&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      leased_(std::exchange(other.leased_, false)),
      region_(std::exchange(other.region_, nullptr)),
      regionSize_(std::exchange(other.regionSize_, 0)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)),
      info_(other.info_) {}

FileView& FileView::operator=(FileView&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        leased_ = std::exchange(other.leased_, false);
        region_ = std::exchange(other.region_, nullptr);
        regionSize_ = std::exchange(other.regionSize_, 0);
        size_ = std::exchange(other.size_, 0);
        copy_ = std::move(other.copy_);
        info_ = other.info_;
    }
    return *this;
}

FileView::~FileView() {
    release();
}

std::string_view FileView::text() const {
    // A copy is asked of the string each time: a short one moves by copying its bytes.
    if (region_) return {static_cast<const char*>(region_), size_};
    return copy_;
}

}  // namespace quorvel::files
