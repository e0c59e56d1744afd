#pragma once

namespace quorvel {

// Whether scroll events of the whole session may be listened to.
class InputMonitoringPermission {
public:
    virtual ~InputMonitoringPermission() = default;
    // Never asks the user.
    virtual bool preflight() const = 0;
    // Asks where the desktop has a way to; answers whether the permission is there now.
    virtual bool request() = 0;
};

}  // namespace quorvel
