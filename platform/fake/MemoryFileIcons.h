#pragma once

#include <QHash>

#include "platform/FileIcons.h"

namespace quorvel {

// File icons held in memory, for tests: gives the icon set for a path (else a null icon) and
// counts how often each path was asked for.
class MemoryFileIcons : public FileIcons {
public:
    void setIcon(const QString& path, const QIcon& icon) { icons_.insert(path, icon); }
    int requests(const QString& path) const { return requests_.value(path); }

    QIcon icon(const QString& path) const override {
        ++requests_[path];
        return icons_.value(path);
    }

private:
    QHash<QString, QIcon> icons_;
    mutable QHash<QString, int> requests_;
};

}  // namespace quorvel
