/*
 * Tells whether a mouse button is held, either by asking the X server on each call or from Qt's
 * own record. forSession chooses between the two by the name of Qt's running platform.
 */
#include "platform/X11PointerState.h"

#include <QGuiApplication>
#include <cstdlib>

#include "platform/X11Connection.h"

namespace quorvel {

namespace {

// Qt's record, where there is no X server to ask.
class QtPointerState : public PointerState {
public:
    bool canRead() const override { return QGuiApplication::instance() != nullptr; }
    bool anyButtonDown() const override {
        return (QGuiApplication::mouseButtons() &
                (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0;
    }
};

}  // namespace

X11PointerState::X11PointerState(const QByteArray& display) : x_(display) {}

X11PointerState::~X11PointerState() = default;

bool X11PointerState::canRead() const {
    return x_->isConnected();
}

bool X11PointerState::anyButtonDown() const {
    // With no connection or no reply the answer is false, the same as for released buttons;
    // canRead tells the lost connection apart.
    if (!canRead()) return false;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        x_->connection(), xcb_query_pointer(x_->connection(), x_->root()), nullptr);
    if (!reply) return false;
    // The mask also carries modifier keys and the wheel's buttons 4 and 5, so just left, middle
    // and right are tested, as in the Qt variant.
    const bool down =
        (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
    std::free(reply);
    return down;
}

std::unique_ptr<PointerState> PointerState::forSession() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return std::make_unique<X11PointerState>();
    }
    return std::make_unique<QtPointerState>();
}

}  // namespace quorvel
