#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A symbol's icon as the icon theme drew it on an earlier run, kept as pictures in a cache
// folder, so that the next start draws it without reading the theme's index: for the tray's icon
// that read is the slowest step before the application answers. The pictures are drawn again
// from the theme for another theme, a changed theme index or another text colour.
namespace CachedSymbolIcon {

QIcon icon(const QString& symbol, const std::filesystem::path& folder);
// What the kept pictures of `symbol` are drawn from now; part of their file names.
QString key(const QString& symbol);

// A kept picture's bytes: its width and height (32 bits each, least significant byte first) and
// its premultiplied ARGB pixels row after row. Read without the image-format plugins, which
// would load a dozen libraries at start-up for one small picture. decoded() refuses any other
// bytes (none then).
std::string encoded(const QImage& image);
std::optional<QImage> decoded(std::string_view bytes);

}  // namespace CachedSymbolIcon

}  // namespace quorvel
