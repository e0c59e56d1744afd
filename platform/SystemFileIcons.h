#pragma once

#include <QMimeDatabase>

#include "platform/FileIcons.h"

namespace quorvel {

// A bundle's own icon (CFBundleIconFile in Contents/Resources, in any image format Qt reads),
// else the icon theme's icon for the file's type. Fetches anew on every call: keeping icons is
// the caller's choice.
class SystemFileIcons : public FileIcons {
public:
    QIcon icon(const QString& path) const override;

    // The bundle's own icon file, when it names one that Qt can read; empty otherwise.
    static QString bundleIconPath(const QString& bundlePath);

private:
    QMimeDatabase mimeTypes_;
};

}  // namespace quorvel
