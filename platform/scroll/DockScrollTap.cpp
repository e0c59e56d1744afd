/*
 * Turns wheel notches made anywhere on an X server into scroll samples for a single handler.
 * start() opens a private connection, selects raw button presses on the root window and hangs a
 * socket notifier on its descriptor; from then on the event loop calls readEvents(), which drains
 * the queue and passes button numbers to deliver(). x_ doubles as the running flag: it is set only
 * once opening and selecting have both succeeded, and stop() clears it together with the notifier
 * and the handler. Because a handler may call stop(), x_ has to be checked again after a delivery.
 */
#include "platform/scroll/DockScrollTap.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QSocketNotifier>
#include <cstdlib>
#include <optional>

namespace quorvel {

namespace {

// Buttons 4 to 7 as (deltaY, deltaX): up, down, left, right.
std::optional<std::pair<double, double>> wheelDelta(unsigned button) {
    switch (button) {
        case 4:
            return std::pair{1.0, 0.0};
        case 5:
            return std::pair{-1.0, 0.0};
        case 6:
            return std::pair{0.0, 1.0};
        case 7:
            return std::pair{0.0, -1.0};
        default:
            return std::nullopt;
    }
}

}  // namespace

struct DockScrollTap::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::uint8_t xinputOpcode = 0;

    // Also cleans up after an open() that failed halfway: xcb_connect() returns an object even on
    // failure, and that one has to be disconnected too.
    ~Connection() {
        if (connection) xcb_disconnect(connection);
    }

    // Connects and checks for XInput 2.1; false leaves nothing usable behind.
    bool open(const QByteArray& display) {
        // A null name makes xcb read DISPLAY by itself.
        const char* name = display.isEmpty() ? nullptr : display.constData();
        if (!name && !std::getenv("DISPLAY")) return false;
        int screenNumber = 0;
        connection = xcb_connect(name, &screenNumber);
        if (xcb_connection_has_error(connection)) return false;
        // This reply belongs to the connection's cache and must not be freed, unlike the version
        // reply below.
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_input_id);
        if (!extension || !extension->present) return false;
        xinputOpcode = extension->major_opcode;
        // A client announces its XInput 2 version before it uses the extension. From 2.1 on, raw
        // events arrive even while another client holds a grab.
        auto* version = xcb_input_xi_query_version_reply(
            connection, xcb_input_xi_query_version(connection, 2, 1), nullptr);
        if (!version) return false;
        const bool recent = version->major_version > 2 ||
                            (version->major_version == 2 && version->minor_version >= 1);
        std::free(version);
        if (!recent) return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // screenNumber comes from the display name: ":0.1" gives 1, so one step. Running out of
        // screens means the name asked for one that does not exist.
        for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
        if (!screens.rem) return false;
        root = screens.data->root;
        return true;
    }

    bool selectRawWheel() {
        // The mask word must directly follow its header in memory; the 1 in the header is the
        // mask's length in 4-byte units.
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } request{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        // The checked request waits for the server's answer, so a refusal is known before start()
        // reports success.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_input_xi_select_events_checked(connection, root, 1, &request.head));
        const bool ok = error == nullptr;
        std::free(error);
        return ok;
    }
};

DockScrollTap::DockScrollTap(ToGlobal toGlobal, Uptime uptime, QByteArray display, QObject* parent)
    : QObject(parent),
      toGlobal_(std::move(toGlobal)),
      uptime_(std::move(uptime)),
      display_(std::move(display)) {}

DockScrollTap::~DockScrollTap() {
    stop();
}

// Opens a throwaway connection and selects nothing, so a later start() can still fail.
bool DockScrollTap::canInstall(const QByteArray& display) {
    Connection probe;
    return probe.open(display);
}

bool DockScrollTap::isRunning() const {
    return x_ != nullptr;
}

bool DockScrollTap::start(Handler handler) {
    if (x_) return true;
    // Kept local until both steps succeed, so a failed start leaves isRunning() false.
    auto x = std::make_unique<Connection>();
    if (!x->open(display_) || !x->selectRawWheel()) return false;
    x_ = std::move(x);
    handler_ = std::move(handler);
    notifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(x_->connection), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DockScrollTap::readEvents);
    return true;
}

void DockScrollTap::stop() {
    if (notifier_) {
        // The notifier must go quiet before x_.reset() closes its descriptor. It is deleted later
        // because stop() can run inside its own activated signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    x_.reset();
    handler_ = nullptr;
}

void DockScrollTap::readEvents() {
    // Polls until empty: the pointer query in deliver() may move further events from the socket
    // into xcb's queue, and the socket would not turn readable for those.
    while (x_) {
        xcb_generic_event_t* event = xcb_poll_for_event(x_->connection);
        if (!event) break;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        // The 0x7f mask drops the bit that marks events sent by another client. The type is tested
        // first, as the other two fields only mean something in a generic event.
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC &&
            generic->extension == x_->xinputOpcode &&
            generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            deliver(reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event)->detail);
        }
        std::free(event);
    }
    // A server that went away leaves the socket readable for ever: stop rather than spin.
    if (x_ && xcb_connection_has_error(x_->connection)) stop();
}

void DockScrollTap::deliver(unsigned button) {
    // Other buttons are dropped here, before the round trip to the server.
    const auto delta = wheelDelta(button);
    if (!delta || !handler_) return;
    // Blocks for the reply, so place and modifiers are those of now, slightly after the notch.
    // Without a reply the notch is dropped.
    auto* pointer = xcb_query_pointer_reply(x_->connection,
                                            xcb_query_pointer(x_->connection, x_->root), nullptr);
    if (!pointer) return;
    ScrollSample sample;
    sample.deltaY = delta->first;
    sample.deltaX = delta->second;
    sample.location = toGlobal_ ? toGlobal_(pointer->root_x, pointer->root_y)
                                : Point{static_cast<double>(pointer->root_x),
                                        static_cast<double>(pointer->root_y)};
    sample.option = (pointer->mask & XCB_MOD_MASK_1) != 0;
    sample.time = uptime_ ? uptime_() : 0;
    std::free(pointer);
    // The handler may stop the tap; keep it alive for the call.
    const Handler handler = handler_;
    handler(sample);
}

}  // namespace quorvel
