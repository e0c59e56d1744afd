#pragma once

#include <QByteArray>
#include <memory>

#include "platform/PointerState.h"
#include "platform/X11ConnectionOnFirstUse.h"

namespace quorvel {

// The pointer's buttons as the X server has them, on a connection of its own.
class X11PointerState : public PointerState {
public:
    explicit X11PointerState(const QByteArray& display = {});
    ~X11PointerState() override;

    bool canRead() const override;
    bool anyButtonDown() const override;

private:
    X11ConnectionOnFirstUse x_;
};

}  // namespace quorvel
