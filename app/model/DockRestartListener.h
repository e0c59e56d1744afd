#pragma once

namespace quorvel {

// Told right after the application restarted the Dock by a switch or a restore.
class DockRestartListener {
public:
    virtual ~DockRestartListener() = default;
    virtual void noteDockRestart() = 0;
};

}  // namespace quorvel
