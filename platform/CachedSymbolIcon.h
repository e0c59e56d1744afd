#pragma once

#include <QIcon>
#include <QString>
#include <filesystem>

namespace quorvel {

// A symbol's icon as the icon theme drew it on an earlier run, kept as pictures in a cache
// folder, so that the next start draws it without reading the theme's index: for the tray's icon
// that read is the slowest step before the application answers. The pictures are drawn again
// from the theme for another theme, a changed theme index or another text colour.
namespace CachedSymbolIcon {

QIcon icon(const QString& symbol, const std::filesystem::path& folder);
// What the kept pictures of `symbol` are drawn from now; part of their file names.
QString key(const QString& symbol);

}  // namespace CachedSymbolIcon

}  // namespace quorvel
