#pragma once

#include <QByteArray>

#include "platform/scroll/InputMonitoringPermission.h"

namespace quorvel {

// On Linux the permission is the session itself: granted where the scroll tap can be installed,
// that is under the xcb platform of an X11 session whose server speaks XInput 2.1. Offscreen and
// Wayland sessions are not granted. Asking shows nothing; it checks again.
class X11InputMonitoringPermission : public InputMonitoringPermission {
public:
    explicit X11InputMonitoringPermission(QByteArray display = {});

    bool preflight() const override;
    bool request() override { return preflight(); }

private:
    QByteArray display_;
};

}  // namespace quorvel
