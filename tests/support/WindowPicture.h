#pragma once

#include <QImage>
#include <cstdint>

namespace quorvel::test::WindowPicture {

// The picture of X window `id` as the X server holds it, read from the window itself (as
// `xwd -id` does) rather than from the root, where a window inside another's area may show
// black. Windows of depth 24 and 32 (translucent ones); a null image for anything else.
QImage grab(std::uint32_t id);

}  // namespace quorvel::test::WindowPicture
