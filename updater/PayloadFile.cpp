#include "updater/PayloadFile.h"

#include <sys/mman.h>

#include <chrono>
#include <thread>

#include "updater/UpdateInstaller.h"

namespace quorvel {

namespace {

// How often the pages of a mapping in use are handed back: a check reads about a gigabyte a
// second, so a few megabytes at most are resident at once.
constexpr std::chrono::milliseconds releaseInterval{5};

UpdaterError unreadable(const QString& detail) {
    return {UpdaterError::Kind::installFailed, detail, std::nullopt};
}

}  // namespace

std::expected<std::unique_ptr<PayloadFile>, UpdaterError> PayloadFile::createBeside(
    const QString& installedPath) {
    auto file = UpdateInstaller::createBeside(installedPath);
    if (!file) return std::unexpected(file.error());
    return std::unique_ptr<PayloadFile>(new PayloadFile(std::move(*file)));
}

PayloadFile::PayloadFile(std::unique_ptr<QTemporaryFile> file) : file_(std::move(file)) {}

bool PayloadFile::append(const QByteArray& chunk) {
    if (file_->write(chunk) != chunk.size()) return false;
    hash_.addData(chunk);
    size_ += chunk.size();
    return true;
}

std::expected<void, UpdaterError> PayloadFile::withBytes(const Check& check) {
    if (!file_->flush()) return std::unexpected(unreadable(file_->errorString()));
    if (size_ == 0) return check({});
    const auto length = static_cast<std::size_t>(size_);
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file_->handle(), 0);
    if (mapped == MAP_FAILED) return std::unexpected(unreadable(QStringLiteral("(mmap failed)")));
    std::expected<void, UpdaterError> result;
    {
        // A shared read-only mapping of a file: a page handed back is read again from the file
        // when it is touched again, so this never changes what the check sees.
        std::jthread releaser([mapped, length](std::stop_token stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(releaseInterval);
                ::madvise(mapped, length, MADV_DONTNEED);
            }
        });
        result = check(std::span(static_cast<const char*>(mapped), length));
    }
    ::munmap(mapped, length);
    return result;
}

}  // namespace quorvel
