/*
 * Turns Qt's screens into ScreenInfo records and emits changed when a screen comes, goes or
 * changes geometry, when another becomes primary, or when the Dock reports a change. screens()
 * stores nothing and works everything out on each call, so a listener calls it again after the
 * signal.
 */
#include "platform/QtScreenSource.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/DockPlace.h"
#include "platform/ScreenCoordinates.h"

namespace quorvel {

namespace {

// Here y grows upwards, so a strip at the bottom raises the origin. A frame at 0,0 of 1440 by 900
// with a bottom strip of 70 becomes y 70, height 830; a right strip only narrows the width.
Rect withoutStrip(const Rect& frame, const std::optional<DockReservation>& strip) {
    if (!strip) return frame;
    Rect visible = frame;
    switch (strip->edge) {
        case DockPosition::bottom:
            visible.y += strip->thickness;
            visible.height -= strip->thickness;
            break;
        case DockPosition::left:
            visible.x += strip->thickness;
            visible.width -= strip->thickness;
            break;
        case DockPosition::right:
            visible.width -= strip->thickness;
            break;
    }
    return visible;
}

}  // namespace

QtScreenSource::QtScreenSource(DockPlace& dock, QObject* parent)
    : ScreenSource(parent), dock_(dock) {
    connect(&dock_, &DockPlace::changed, this, &ScreenSource::changed);
    // Without an application object there are no screen signals to connect to; the Dock's changes
    // still come through.
    if (!qApp) return;
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        emit changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenSource::changed);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreenSource::changed);
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
}

void QtScreenSource::watch(QScreen* screen) {
    // Qt drops this connection when the screen is destroyed, so removal needs no counterpart.
    connect(screen, &QScreen::geometryChanged, this, &ScreenSource::changed);
}

std::vector<ScreenInfo> QtScreenSource::screens() const {
    std::vector<ScreenInfo> list;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen's geometry anchors the coordinates of all the others, so without one the
    // list is empty.
    if (!primary) return list;
    QList<QScreen*> ordered = QGuiApplication::screens();
    ordered.removeAll(primary);
    ordered.prepend(primary);
    const ScreenCoordinates coordinates(primary->geometry());
    const std::optional<DockReservation> strip = dock_.reservation();
    for (QScreen* screen : ordered) {
        ScreenInfo info;
        info.name = screen->name();
        info.manufacturer = screen->manufacturer();
        info.model = screen->model();
        info.serialNumber = screen->serialNumber();
        info.widthMm = screen->physicalSize().width();
        info.heightMm = screen->physicalSize().height();
        info.area.frame = coordinates.toScreenSpace(QRectF(screen->geometry()));
        info.area.visible =
            screen == primary ? withoutStrip(info.area.frame, strip) : info.area.frame;
        list.push_back(info);
    }
    return list;
}

}  // namespace quorvel
