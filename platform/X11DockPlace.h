#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/dock/DockLayout.h"
#include "platform/DockPlace.h"

class QSocketNotifier;

namespace quorvel {

class X11Connection;

// The Dock's reserved strip on an X11 display: the strut of the Dock's window (a window typed
// DOCK whose owner is the process named "Dock"; a desktop panel's strut never counts). Where no
// such window is on screen, the strip is worked out from the live Dock's preferences:
// clamp(tilesize, 16, 128) + 23 points at the "orientation" edge, nothing while "autohide" is
// on. Follows the window list and the Dock window's properties through X events, so it costs
// nothing while nothing changes. It connects and looks only when first asked, so that start-up
// does not wait for it.
class X11DockPlace : public DockPlace {
    Q_OBJECT

public:
    // The live Dock's preferences as last read; none when they could not be read.
    using LayoutSource = std::function<std::optional<DockLayout>()>;

    // `display` as in DISPLAY; `useX11` false works from the preferences alone (offscreen).
    X11DockPlace(LayoutSource layout, bool useX11, const QByteArray& display = {},
                 QObject* parent = nullptr);
    ~X11DockPlace() override;

    std::optional<DockReservation> reservation() const override;
    // Whether the Dock's window was found in the last look.
    bool dockWindowFound() const {
        reservation();
        return windowFound_;
    }

    // The reservation from the preferences alone (no Dock window on screen).
    static std::optional<DockReservation> fromPreferences(const std::optional<DockLayout>& layout);
    // The thickness a strut gives at `edge` of the primary screen; 0 for a claim on more than
    // half the screen, which cannot be the Dock's.
    static double strutThickness(double strut, double rootExtent, double screenStart,
                                 double screenEnd, bool farEdge);

public slots:
    // Looks again; emits `changed` when the strip differs. Call when the preferences changed.
    void refresh();

private:
    // Connects, starts following the events and looks, once.
    void start();
    void readEvents();
    std::optional<DockReservation> probe();

    LayoutSource layout_;
    bool useX11_ = false;
    QByteArray display_;
    bool started_ = false;
    std::unique_ptr<X11Connection> x_;
    QSocketNotifier* notifier_ = nullptr;
    std::set<quint32> watched_;
    std::optional<DockReservation> reservation_;
    bool windowFound_ = false;
    bool refreshQueued_ = false;
};

}  // namespace quorvel
