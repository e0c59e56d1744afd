/*
 * Grabs Escape on the root window through Qt's own X connection and turns its key presses into the
 * pressed() signal. grab() looks up the keycode, asks for the grab once per lock state and
 * installs the object as a native event filter; release() undoes both. keycode_ is the shared
 * state: non-zero means grabbed, which makes a second grab() or release() do nothing and tells the
 * filter which key to take.
 */
#include "platform/scroll/EscapeKeyGrab.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr xcb_keysym_t escapeKeysym = 0xff1b;
// Escape alone, and with Caps Lock, Num Lock (Mod2) or both, which a grab must name one by one.
constexpr std::uint16_t lockModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Null without an application or on a platform other than xcb; the callers then skip their X
// requests.
xcb_connection_t* appConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : XCB_NONE;
}

// Searches the server's keyboard mapping, a flat table with perKeycode keysyms for each keycode.
// With a lowest keycode of 8 and 7 keysyms each, entries 7 to 13 belong to keycode 9. Returns 0
// when the request fails or no key carries Escape; X keycodes start at 8, so 0 is free to mean
// "none".
xcb_keycode_t escapeKeycode(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int key = 0; key < count && !found; ++key) {
        for (int i = 0; i < perKeycode; ++i) {
            if (keysyms[key * perKeycode + i] == escapeKeysym) {
                found = static_cast<xcb_keycode_t>(setup->min_keycode + key);
                break;
            }
        }
    }
    std::free(mapping);
    return found;
}

}  // namespace

EscapeKeyGrab::EscapeKeyGrab(QObject* parent) : QObject(parent) {}

EscapeKeyGrab::~EscapeKeyGrab() {
    release();
}

void EscapeKeyGrab::grab() {
    if (keycode_) return;
    xcb_connection_t* connection = appConnection();
    if (!connection) return;
    const xcb_keycode_t keycode = escapeKeycode(connection);
    if (!keycode) return;
    const xcb_window_t root = rootOf(connection);
    for (std::uint16_t modifiers : lockModifiers) {
        // Asynchronous modes keep the keyboard and pointer from freezing while the grabbed key is
        // down.
        xcb_grab_key(connection, 0, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
    }
    // xcb only buffers requests; without the flush the grabs could wait until something else is
    // sent.
    xcb_flush(connection);
    keycode_ = keycode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void EscapeKeyGrab::release() {
    if (!keycode_) return;
    // The application object may already be gone when the destructor calls this.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* connection = appConnection()) {
        const xcb_window_t root = rootOf(connection);
        for (std::uint16_t modifiers : lockModifiers) {
            // Uses the keycode stored by grab() rather than a new lookup, so it matches the grab
            // even if the keyboard mapping has changed since.
            xcb_ungrab_key(connection, keycode_, root, modifiers);
        }
        xcb_flush(connection);
    }
    keycode_ = 0;
}

bool EscapeKeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!keycode_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    if (reinterpret_cast<const xcb_key_press_event_t*>(event)->detail != keycode_) return false;
    emit pressed();
    // Returning true ends the event here, so Qt does not also hand this Escape to a window.
    return true;
}

}  // namespace quorvel
