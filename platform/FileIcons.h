#pragma once

#include <QIcon>
#include <QString>

namespace quorvel {

// The icon the desktop shows for a file, folder or application bundle.
class FileIcons {
public:
    virtual ~FileIcons() = default;
    // A null icon when nothing is at the path.
    virtual QIcon icon(const QString& path) const = 0;
};

}  // namespace quorvel
