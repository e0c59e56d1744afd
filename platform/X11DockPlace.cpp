/*
 * Keeps the Dock's reserved strip up to date and signals when it changes. The first call to
 * reservation() runs start(), which connects, subscribes to X events and takes the first look with
 * probe(). After that the socket notifier calls readEvents(), which sorts out the events that
 * matter and queues one refresh(); that probes again and compares the result with the stored one.
 * probe() uses the struts of the Dock's windows when it finds any, and the preferences when there
 * is no connection or no such window. A null x_ stands for working without X.
 */
#include "platform/X11DockPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "core/bars/BarPlacement.h"
#include "platform/ProcessNames.h"
#include "platform/X11Connection.h"

namespace quorvel {

namespace {

constexpr uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
// STRUCTURE_NOTIFY reports on the Dock's window itself, so its map, unmap and destroy events still
// arrive after a window manager has moved it into a frame and it is no longer a child of the root.
constexpr uint32_t dockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

}  // namespace

X11DockPlace::X11DockPlace(LayoutSource layout, bool useX11, const QByteArray& display,
                           QObject* parent)
    : DockPlace(parent), layout_(std::move(layout)), useX11_(useX11), display_(display) {
    // Calling an empty std::function throws, so a missing source becomes one that knows no
    // preferences.
    if (!layout_) layout_ = [] { return std::optional<DockLayout>(); };
}

std::optional<DockReservation> X11DockPlace::reservation() const {
    const_cast<X11DockPlace*>(this)->start();
    return reservation_;
}

void X11DockPlace::start() {
    if (started_) return;
    // Set before probe() runs the layout source, so that a source asking for the reservation does
    // not start everything again.
    started_ = true;
    if (useX11_) {
        x_ = std::make_unique<X11Connection>(display_);
        if (x_->isConnected()) {
            // Subscribed before the first probe, so that a change during or after that look is
            // reported and not lost.
            xcb_change_window_attributes(x_->connection(), x_->root(), XCB_CW_EVENT_MASK,
                                         &rootEvents);
            xcb_flush(x_->connection());
            notifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_->connection()),
                                            QSocketNotifier::Read, this);
            QObject::connect(notifier_, &QSocketNotifier::activated, this,
                             &X11DockPlace::readEvents);
        } else {
            x_.reset();
        }
    }
    reservation_ = probe();
}

// Defined here because the header only declares X11Connection, and destroying the unique_ptr needs
// the full type.
X11DockPlace::~X11DockPlace() = default;

std::optional<DockReservation> X11DockPlace::fromPreferences(
    const std::optional<DockLayout>& layout) {
    // Unreadable preferences are replaced by a default DockLayout, so they can still give a strip.
    const DockLayout preferences = layout.value_or(DockLayout());
    if (preferences.autohide()) return std::nullopt;
    return DockReservation{preferences.position(),
                           BarPlacement::estimatedThickness(preferences.tileSize())};
}

// For example, on a root 2160 high with the screen spanning 0 to 1080, a bottom strut of 1160 has
// 1080 pixels beyond the screen and gives 80. For a left edge with the screen starting at 1920, a
// strut of 2000 gives 80 as well.
double X11DockPlace::strutThickness(double strut, double rootExtent, double screenStart,
                                    double screenEnd, bool farEdge) {
    // A strut is measured from the root window's edge; the screen may stop short of it.
    const double beyond = farEdge ? rootExtent - screenEnd : screenStart;
    const double thickness = strut - beyond;
    // No Dock takes half a screen: a larger claim is a fault of its window, and the rows stand
    // where the Dock's preferences put them rather than halfway up the screen.
    const double limit = (screenEnd - screenStart) / 2;
    // NaN compares false with everything and would pass the two range tests, so it needs the
    // isfinite check.
    if (!std::isfinite(thickness) || thickness <= 0 || thickness > limit) return 0;
    return thickness;
}

void X11DockPlace::refresh() {
    // Cleared before anything else, so that events read further down can queue another look.
    refreshQueued_ = false;
    // Before the first question there is nothing to compare with: the first look is fresh.
    if (!started_) return;
    const std::optional<DockReservation> found = probe();
    // While probe() waits for replies, xcb also moves arriving events from the socket into its own
    // queue, where the notifier does not see them. They are read here so that they do not wait for
    // the next socket activity.
    if (x_) readEvents();
    if (found == reservation_) return;
    reservation_ = found;
    emit changed();
}

void X11DockPlace::readEvents() {
    if (!x_) return;
    const xcb_ewmh_connection_t& ewmh = x_->ewmh();
    bool relevant = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->connection())) {
        // The top bit only marks an event sent by another client: 0x93 becomes 0x13, the MapNotify
        // code. Errors arrive here with type 0, fall to the default case and are freed.
        switch (event->response_type & ~0x80) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (property->window == x_->root()) {
                    relevant |= property->atom == ewmh._NET_CLIENT_LIST ||
                                property->atom == ewmh._NET_CLIENT_LIST_STACKING;
                } else if (watched_.contains(property->window)) {
                    relevant |= property->atom == ewmh._NET_WM_STRUT_PARTIAL ||
                                property->atom == ewmh._NET_WM_STRUT ||
                                property->atom == ewmh._NET_WM_WINDOW_TYPE;
                }
                break;
            }
            case XCB_MAP_NOTIFY:
            case XCB_UNMAP_NOTIFY:
            case XCB_DESTROY_NOTIFY:
            case XCB_REPARENT_NOTIFY:
                relevant = true;
                break;
            default:
                break;
        }
        std::free(event);
    }
    if (relevant && !refreshQueued_) {
        // A burst of events (a window manager reparenting, a Dock restarting) gives one look.
        refreshQueued_ = true;
        // Runs when control returns to the event loop, after this whole queue has been read.
        QTimer::singleShot(0, this, &X11DockPlace::refresh);
    }
}

std::optional<DockReservation> X11DockPlace::probe() {
    windowFound_ = false;
    if (!x_) return fromPreferences(layout_());
    xcb_connection_t* connection = x_->connection();
    const std::vector<xcb_window_t> ids = x_->topLevelWindows();
    std::vector<xcb_window_t> docks;
    for (const X11Connection::Window& window : x_->read(ids, false)) {
        // read() gives no type or owner for windows that are not shown, so a hidden Dock window
        // drops out here.
        if (!window.dock || !window.pid || !ProcessNames::isDock(*window.pid)) continue;
        // The mask is set once per window id, and readEvents() uses the same set to recognise
        // property changes on a Dock window.
        if (!watched_.contains(window.id)) {
            xcb_change_window_attributes(connection, window.id, XCB_CW_EVENT_MASK, &dockEvents);
            watched_.insert(window.id);
        }
        if (window.viewable) docks.push_back(window.id);
    }
    // The mask requests above have no replies, so without a flush they could sit in xcb's buffer.
    xcb_flush(connection);
    if (docks.empty()) return fromPreferences(layout_());
    windowFound_ = true;

    QScreen* screen = QGuiApplication::primaryScreen();
    // Struts and the root's size are in pixels, so the screen is scaled up to pixels and the
    // result divided back: at a ratio of 2, a thickness of 160 pixels is reported as 80 points.
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QRect root = x_->rootGeometry();
    const QRect primary =
        screen ? QRect(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio)
               : root;
    std::vector<xcb_get_property_cookie_t> cookies;
    for (xcb_window_t dock : docks)
        cookies.push_back(xcb_ewmh_get_wm_strut_partial(&x_->ewmh(), dock));
    std::optional<DockReservation> best;
    for (xcb_get_property_cookie_t cookie : cookies) {
        xcb_ewmh_wm_strut_partial_t strut{};
        if (!xcb_ewmh_get_wm_strut_partial_reply(&x_->ewmh(), cookie, &strut, nullptr)) continue;
        // The far ends are start plus extent because QRect::bottom() and right() fall one short:
        // for a top of 0 and a height of 1080, bottom() is 1079.
        const std::pair<DockPosition, double> edges[] = {
            {DockPosition::bottom, strutThickness(strut.bottom, root.height(), primary.top(),
                                                  primary.top() + primary.height(), true)},
            {DockPosition::left, strutThickness(strut.left, root.width(), primary.left(),
                                                primary.left() + primary.width(), false)},
            {DockPosition::right, strutThickness(strut.right, root.width(), primary.left(),
                                                 primary.left() + primary.width(), true)},
        };
        for (const auto& [edge, pixels] : edges) {
            const double points = pixels / ratio;
            // The thickest claim over all Dock windows and edges wins. On a tie the earlier one
            // stays, so within one window bottom goes before left and left before right.
            if (points > 0 && (!best || points > best->thickness)) best = {edge, points};
        }
    }
    return best;
}

}  // namespace quorvel
