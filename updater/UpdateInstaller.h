#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

#include "updater/UpdaterError.h"

namespace quorvel {

// Puts a checked executable in place of the installed one: written beside it under a temporary
// name, made executable, then renamed over it in one step, so the installed file is at every
// moment either the old program or the new one.
class UpdateInstaller {
public:
    static std::expected<void, UpdaterError> install(const QByteArray& executable,
                                                     const QString& installedPath);
};

}  // namespace quorvel
