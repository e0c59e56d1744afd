/*
 * Looks for an icon from the most specific source to the most general: a bundle's own image, then
 * theme icons by name, then a symbol or neutral icon. An existing path therefore gets some icon,
 * while a missing one gets a null QIcon.
 */
#include "platform/SystemFileIcons.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/AppBundle.h"
#include "platform/IconTheme.h"
#include "platform/PlatformError.h"
#include "platform/PlatformLog.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

QIcon themeIcon(std::initializer_list<QString> names) {
    for (const QString& name : names) {
        // A MIME type may have no icon name, so empty names are passed over. If no name fits, the
        // null result tells the caller to use its own fallback.
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    }
    return {};
}

}  // namespace

QString SystemFileIcons::bundleIconPath(const QString& bundlePath) {
    QString iconFile;
    try {
        iconFile = AppBundle::read(bundlePath).iconFile;
    } catch (const PlatformError& error) {
        // An unreadable bundle is no error here: the empty path sends icon() on to the generic
        // icons.
        qCDebug(platformLog) << "No icon from the bundle" << bundlePath << error.what();
        return {};
    }
    if (iconFile.isEmpty()) return {};
    const QString resources = bundlePath + QStringLiteral("/Contents/Resources/");
    // Info.plist may name the file with or without its extension.
    QStringList candidates = {iconFile};
    for (const char* extension : {".png", ".svg", ".icns"}) {
        candidates << iconFile + QLatin1String(extension);
    }
    // For "App" this tries App, App.png, App.svg and App.icns in that order. canRead() looks at
    // the file itself, so a format without a Qt plugin is skipped.
    for (const QString& candidate : candidates) {
        const QString file = resources + candidate;
        if (QFileInfo(file).isFile() && QImageReader(file).canRead()) return file;
    }
    return {};
}

QIcon SystemFileIcons::icon(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    IconTheme::ensure();

    if (info.isDir() && AppBundle::hasBundleExtension(path)) {
        const QString own = bundleIconPath(path);
        if (!own.isEmpty()) return QIcon(own);
        QIcon generic = themeIcon({QStringLiteral("application-x-executable")});
        return generic.isNull() ? SymbolIcons::icon(QStringLiteral("app.dashed")) : generic;
    }

    const QMimeType type = mimeTypes_.mimeTypeForFile(info);
    QIcon icon =
        themeIcon({type.iconName(), type.genericIconName(),
                   info.isDir() ? QStringLiteral("folder") : QStringLiteral("text-x-generic")});
    return icon.isNull() ? SymbolIcons::neutral() : icon;
}

}  // namespace quorvel
