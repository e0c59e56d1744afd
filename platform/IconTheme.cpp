/*
 * Adds the usual icon folders to Qt's search path, then names an installed theme where the session
 * left the theme or its fallback open. The folders have to come first, since the theme is looked
 * for in the extended list.
 */
#include "platform/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

namespace quorvel {

namespace {

// Complete themes that hold the names of the symbol table, best first.
const char* const wellKnownThemes[] = {"Adwaita", "breeze"};

QString installedTheme(const QStringList& searchPaths) {
    // Themes form the outer loop, so Adwaita in the last folder still beats breeze in the first.
    for (const char* theme : wellKnownThemes) {
        for (const QString& folder : searchPaths) {
            if (QFileInfo(folder + QLatin1Char('/') + QLatin1String(theme) +
                          QStringLiteral("/index.theme"))
                    .isFile()) {
                return QString::fromLatin1(theme);
            }
        }
    }
    return {};
}

}  // namespace

void IconTheme::ensure() {
    static bool done = false;
    if (done) return;
    done = true;

    QStringList searchPaths = QIcon::themeSearchPaths();
    QStringList wanted = {QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        wanted << data + QStringLiteral("/icons");
    }
    wanted << QStringLiteral("/usr/share/icons");
    bool changed = false;
    for (const QString& folder : wanted) {
        // New folders go at the end, behind those already set; missing ones and duplicates are
        // left out.
        if (!searchPaths.contains(folder) && QFileInfo(folder).isDir()) {
            searchPaths << folder;
            changed = true;
        }
    }
    if (changed) QIcon::setThemeSearchPaths(searchPaths);

    const QString theme = installedTheme(searchPaths);
    if (theme.isEmpty()) return;
    // A theme named "hicolor" is not empty and so stays; icons it lacks can then come from the
    // fallback set below.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(theme);
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor")) {
        QIcon::setFallbackThemeName(theme);
    }
}

}  // namespace quorvel
