#pragma once

#include <QObject>

class QEvent;

namespace quorvel {

// Gives each window of this process that is drawn in the screen's own visual the screen's default
// colormap, in place of the private colormap Qt makes for that visual.
//
// Why: on a true-colour screen a colormap changes no pixel, but a program that reads the screen
// back window by window, as `xwd -root` does, treats windows whose visual and colormap differ from
// the root's as a region of their own and reads all of it from the first such window. Every
// window Qt made would then be read through the lowest one, and a window lying wholly inside it
// (the settings or help window over the profiles window) comes out black in the picture, though
// the screen shows it. With the root's own colormap the windows are read as the screen holds
// them. Translucent windows keep Qt's colormap: their visual is not the root's.
class X11DefaultColormap : public QObject {
    Q_OBJECT

public:
    // Watches the windows made from now on; on a display other than X11 it does nothing.
    explicit X11DefaultColormap(QObject* parent = nullptr);
    ~X11DefaultColormap() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorvel
