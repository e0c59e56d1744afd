#pragma once

#include <QString>
#include <QTemporaryFile>
#include <expected>
#include <memory>

#include "updater/UpdaterError.h"

namespace quorvel {

// Puts a checked executable in place of the installed one: written beside it under a temporary
// name (mode 0600 until it is installed), made executable, then renamed over it in one step, so
// the installed file is at every moment either the old program or the new one.
class UpdateInstaller {
public:
    // A new temporary file in the installed executable's folder, removed when it goes unless it
    // was installed. A folder that takes no new file is read-only for the update.
    static std::expected<std::unique_ptr<QTemporaryFile>, UpdaterError> createBeside(
        const QString& installedPath);
    // Makes `next`, made by createBeside() and written in full, the installed executable.
    static std::expected<void, UpdaterError> install(QTemporaryFile& next,
                                                     const QString& installedPath);
    // The start of the temporary names beside `installedPath`: ".<name>.update-".
    static QString temporaryPrefix(const QString& installedPath);
    // Removes what an update that was ended by a kill or a power cut left beside the executable.
    static void removeLeftovers(const QString& installedPath);
};

}  // namespace quorvel
