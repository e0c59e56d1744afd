#pragma once

#include "app/model/DockRestartListener.h"

namespace quorvel {

// The model's restart listener, made with the model's other ports before it: scrolling over the
// Dock, which listens, is made over the model, so the root points this at it afterwards. Until
// then a restart has nobody to tell.
class DockRestartForwarder final : public DockRestartListener {
public:
    // `listener` outlives this forwarder's use, or is taken back with nullptr first.
    void forwardTo(DockRestartListener* listener) { listener_ = listener; }
    void noteDockRestart() override {
        if (listener_) listener_->noteDockRestart();
    }

private:
    DockRestartListener* listener_ = nullptr;
};

}  // namespace quorvel
