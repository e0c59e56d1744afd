/*
 * Reads an application folder's Info.plist into a plain value, and recognises bundles from the
 * text of a path. read() first cleans the path, then loads the property list and fills the fields
 * from it. A property list that is absent, unreadable or malformed ends in a PlatformError, while
 * a missing or unusable key only leaves its field empty or at a fallback.
 */
#include "platform/AppBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <filesystem>
#include <span>

#include "base/Files.h"
#include "core/dock/PlistCoding.h"
#include "platform/PlatformError.h"

namespace quorvel {

namespace {

// Info.plist values name files inside the bundle; a value holding a path could point anywhere
// (an executable outside the bundle, "../../bin/sh"), so only plain file names are taken.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

QString text(const DomainDictionary& info, const char* key) {
    auto found = info.find(key);
    // A missing key and a value that is not a string both give empty text, so read() has just
    // emptiness to test.
    if (found == info.end()) return {};
    auto value = found->second.stringValue();
    return value ? QString::fromStdString(*value) : QString();
}

bool flag(const DomainDictionary& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end()) return false;
    // A real boolean decides at once. Otherwise the three exact spellings below count as true, and
    // any other text, such as "yes", as false.
    if (auto b = found->second.boolValue()) return *b;
    auto s = found->second.stringValue();
    return s && (*s == "1" || *s == "YES" || *s == "true");
}

QString folderName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    // Four is the length of ".app". The extension test requires a character before it, so the name
    // cannot become empty: "Notes.app" gives "Notes".
    if (AppBundle::hasBundleExtension(name)) name.chop(4);
    return name;
}

}  // namespace

QString AppBundle::infoPlistPath() const {
    return path + QStringLiteral("/Contents/Info.plist");
}

QString AppBundle::executablePath() const {
    if (executable.isEmpty()) return {};
    return path + QStringLiteral("/Contents/MacOS/") + executable;
}

AppBundle AppBundle::read(const QString& path) {
    AppBundle bundle;
    // Cleaning also drops a trailing slash, without which folderName() would find an empty last
    // part.
    bundle.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString infoPlist = bundle.infoPlistPath();
    if (!QFileInfo(infoPlist).isFile()) {
        throw PlatformError(PlatformError::Kind::missingInfoPlist, bundle.path, {});
    }
    DomainDictionary info;
    try {
        // Bundles in the application folders are not ours: a FIFO or a hostile property list
        // there is one bad bundle, never a hang or a crash.
        info = PlistCoding::domain(files::readBytes(infoPlist.toStdString(), "Info.plist"));
    } catch (const std::filesystem::filesystem_error& error) {
        throw PlatformError(PlatformError::Kind::badInfoPlist, bundle.path,
                            QString::fromStdString(error.code().message()));
    } catch (const PlistError& error) {
        throw PlatformError(PlatformError::Kind::badInfoPlist, bundle.path,
                            QString::fromUtf8(error.what()));
    }

    bundle.bundleIdentifier = text(info, "CFBundleIdentifier");
    bundle.name = text(info, "CFBundleDisplayName");
    if (bundle.name.isEmpty()) bundle.name = text(info, "CFBundleName");
    if (bundle.name.isEmpty()) bundle.name = folderName(bundle.path);
    const QString executable = text(info, "CFBundleExecutable");
    // A refused name leaves the field empty, and executablePath() then returns nothing instead of
    // a path leading out of the bundle.
    if (isPlainFileName(executable)) bundle.executable = executable;
    const QString icon = text(info, "CFBundleIconFile");
    if (isPlainFileName(icon)) bundle.iconFile = icon;
    bundle.regular = !flag(info, "LSUIElement") && !flag(info, "LSBackgroundOnly");
    return bundle;
}

bool AppBundle::hasBundleExtension(const QString& path) {
    QString name = path;
    while (name.endsWith(QLatin1Char('/'))) name.chop(1);
    // The size test keeps the index below in range. The slash test refuses "/Applications/.app",
    // where no name stands before the extension.
    return name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) && name.size() > 4 &&
           name.at(name.size() - 5) != QLatin1Char('/');
}

QString AppBundle::bundleFolderOfExecutable(const QString& filePath) {
    const QStringList parts = QDir::cleanPath(filePath).split(QLatin1Char('/'));
    const qsizetype n = parts.size();
    // "/Applications/Notes.app/Contents/MacOS/Notes" splits into six parts, the first one empty;
    // parts[2] is the bundle, and joining the first three gives its folder. The relative
    // "Notes.app/Contents/MacOS/Notes" has four parts and is refused.
    if (n < 5 || parts[n - 2] != QLatin1String("MacOS") ||
        parts[n - 3] != QLatin1String("Contents") || !hasBundleExtension(parts[n - 4]) ||
        parts[n - 1].isEmpty()) {
        return {};
    }
    return parts.mid(0, n - 3).join(QLatin1Char('/'));
}

}  // namespace quorvel
