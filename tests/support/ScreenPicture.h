#pragma once

#include <QImage>

namespace quorvel::test::ScreenPicture {

// The picture of the whole screen that `xwd -root` takes, the way to look at a virtual display
// that the README gives. Unlike a plain read of the root, xwd reads the screen window by window
// wherever the windows differ in visual or colormap, so a window it reads wrongly comes out black
// in it though the screen shows it. A null image when xwd fails or writes what this does not
// read (anything but true colour at depth 24).
QImage grab();

}  // namespace quorvel::test::ScreenPicture
