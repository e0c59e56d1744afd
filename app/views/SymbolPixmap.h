#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <optional>

namespace quorvel {

// Symbols drawn at the size asked for and, where wanted, in one colour (the way a template
// image takes the tint of its place): a theme that only has a smaller picture of an icon would
// otherwise leave the symbol small, and its own greys unreadable on an accent fill.
namespace SymbolPixmap {

// `icon` as a square picture of `size` logical pixels for a screen of `devicePixelRatio`,
// scaled up when the theme has nothing that large, filled with `tint` when one is given.
QPixmap draw(const QIcon& icon, int size, qreal devicePixelRatio,
             std::optional<QColor> tint = std::nullopt);

}  // namespace SymbolPixmap

}  // namespace quorvel
