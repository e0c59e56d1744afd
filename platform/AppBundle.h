#pragma once

#include <QString>

namespace quorvel {

// An application: a folder `Name.app` holding Contents/Info.plist and Contents/MacOS/<executable>.
struct AppBundle {
    QString path;              // the bundle folder: absolute, clean, no trailing "/"
    QString bundleIdentifier;  // CFBundleIdentifier; empty when Info.plist names none
    QString name;              // display name, else CFBundleName, else the folder's name
    QString executable;        // CFBundleExecutable; empty when absent or not a plain file name
    QString iconFile;          // CFBundleIconFile; empty when absent or not a plain file name
    bool regular = true;       // false for agents and background-only apps (no Dock icon)

    bool operator==(const AppBundle&) const = default;

    QString infoPlistPath() const;
    // Contents/MacOS/<executable>; empty when the bundle names no usable executable.
    QString executablePath() const;

    // Reads the bundle at `path` (binary or XML Info.plist). Throws PlatformError:
    // missingInfoPlist when there is no Info.plist, badInfoPlist when it does not parse.
    static AppBundle read(const QString& path);

    // Whether a file name or path ends in ".app" (any letter case).
    static bool hasBundleExtension(const QString& path);
    // The bundle folder for a file at `<bundle>.app/Contents/MacOS/<file>`; empty for any other
    // shape. Looks at the text only.
    static QString bundleFolderOfExecutable(const QString& filePath);
};

}  // namespace quorvel
