#include "updater/UpdateInstaller.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace quorvel {

std::expected<void, UpdaterError> UpdateInstaller::install(const QByteArray& executable,
                                                           const QString& installedPath) {
    const QFileInfo installed(installedPath);
    const QFileInfo folder(installed.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || (installed.exists() && !installed.isWritable()))
        return std::unexpected(UpdaterError{UpdaterError::Kind::installFolderNotWritable,
                                            installed.absolutePath(), std::nullopt});
    QTemporaryFile next(installed.absolutePath() + QStringLiteral("/.") + installed.fileName() +
                        QStringLiteral(".update-XXXXXX"));
    auto failed = [&](const QString& detail) {
        return std::unexpected(
            UpdaterError{UpdaterError::Kind::installFailed, detail, std::nullopt});
    };
    // A folder that takes no new file is as good as read-only (a system package, a read-only
    // mount), whatever its permission bits say.
    if (!next.open())
        return std::unexpected(UpdaterError{UpdaterError::Kind::installFolderNotWritable,
                                            installed.absolutePath(), std::nullopt});
    if (next.write(executable) != executable.size() || !next.flush())
        return failed(next.errorString());
    if (!next.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                             QFileDevice::ExeOther))
        return failed(next.errorString());
    next.close();
    // rename(2) replaces the target in one step; Qt's rename refuses an existing target.
    if (std::rename(QFile::encodeName(next.fileName()).constData(),
                    QFile::encodeName(installed.absoluteFilePath()).constData()) != 0)
        return failed(QStringLiteral("(rename failed)"));
    next.setAutoRemove(false);
    return {};
}

}  // namespace quorvel
