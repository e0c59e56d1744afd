#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QTemporaryFile>
#include <expected>
#include <functional>
#include <memory>
#include <span>

#include "updater/UpdaterError.h"

namespace quorvel {

// A release's download, streamed to a temporary file beside the installed executable (mode
// 0600) while its SHA-256 digest is computed, so that memory stays flat whatever its size. The
// file goes with this object, or with the install it is handed to.
class PayloadFile {
public:
    using Check = std::function<std::expected<void, UpdaterError>(std::span<const char> bytes)>;

    // In the folder of `installedPath`; a folder that takes no new file is read-only for the
    // update.
    static std::expected<std::unique_ptr<PayloadFile>, UpdaterError> createBeside(
        const QString& installedPath);

    // Writes the bytes that arrived; false when the disk took them not.
    bool append(const QByteArray& chunk);
    QString errorString() const { return file_->errorString(); }
    qint64 size() const { return size_; }
    // The digest of every byte appended, in lower-case hexadecimal.
    QByteArray sha256Hex() const { return hash_.result().toHex(); }

    // Runs `check` over the file's bytes, mapped read-only. The pages it has read are handed
    // back to the system as it goes, so the program's resident memory stays small even while
    // the whole file is in view.
    std::expected<void, UpdaterError> withBytes(const Check& check);

    // The file itself, for an install; this object no longer owns it.
    std::unique_ptr<QTemporaryFile> take() { return std::move(file_); }

private:
    explicit PayloadFile(std::unique_ptr<QTemporaryFile> file);

    std::unique_ptr<QTemporaryFile> file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 size_ = 0;
};

}  // namespace quorvel
