/*
 * Replaces the installed program through a temporary file in the same folder, which keeps the
 * final rename within one file system. createBeside() opens the file, the caller writes the new
 * program into it, and install() completes it and moves it into place. removeLeftovers() looks for
 * the same prefix that createBeside() uses, so the two must agree.
 */
#include "updater/UpdateInstaller.h"

#include <QFileInfo>
#include <cstdio>

#include "base/Files.h"

namespace quorvel {

namespace {

UpdaterError notWritable(const QFileInfo& installed) {
    return {UpdaterError::Kind::installFolderNotWritable, installed.absolutePath(), std::nullopt};
}

}  // namespace

QString UpdateInstaller::temporaryPrefix(const QString& installedPath) {
    // For "/opt/app/tool" this gives ".tool.update-"; the leading dot hides the file in ordinary
    // listings.
    return QStringLiteral(".") + QFileInfo(installedPath).fileName() + QStringLiteral(".update-");
}

std::expected<std::unique_ptr<QTemporaryFile>, UpdaterError> UpdateInstaller::createBeside(
    const QString& installedPath) {
    const QFileInfo installed(installedPath);
    const QFileInfo folder(installed.absolutePath());
    // A missing executable is accepted, but one that exists must itself be writable, although the
    // rename needs only the folder to be.
    if (!folder.isDir() || !folder.isWritable() || (installed.exists() && !installed.isWritable()))
        return std::unexpected(notWritable(installed));
    auto next =
        std::make_unique<QTemporaryFile>(installed.absolutePath() + QLatin1Char('/') +
                                         temporaryPrefix(installedPath) + QStringLiteral("XXXXXX"));
    // A folder that takes no new file is as good as read-only (a system package, a read-only
    // mount), whatever its permission bits say.
    if (!next->open()) return std::unexpected(notWritable(installed));
    return next;
}

std::expected<void, UpdaterError> UpdateInstaller::install(QTemporaryFile& next,
                                                           const QString& installedPath) {
    const QFileInfo installed(installedPath);
    auto failed = [&](const QString& detail) {
        return std::unexpected(
            UpdaterError{UpdaterError::Kind::installFailed, detail, std::nullopt});
    };
    // Flushed first so that a write error, such as a full disk, shows up before the old program is
    // touched.
    if (!next.flush()) return failed(next.errorString());
    // These flags are mode 0755: everyone may read and run the file, only the owner may write it.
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
    // Switched off only after the rename, so on each failure above the temporary file is still
    // removed with its object.
    next.setAutoRemove(false);
    return {};
}

void UpdateInstaller::removeLeftovers(const QString& installedPath) {
    const QFileInfo installed(installedPath);
    files::removeStaleTemporaries(QFile::encodeName(installed.absolutePath()).toStdString(),
                                  QFile::encodeName(temporaryPrefix(installedPath)).toStdString());
}

}  // namespace quorvel
