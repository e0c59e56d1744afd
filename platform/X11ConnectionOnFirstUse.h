#pragma once

#include <QByteArray>
#include <memory>
#include <utility>

#include "platform/X11Connection.h"

namespace quorvel {

// A connection of its own to the X server, made when first used, so that making its owner at
// start-up costs nothing.
class X11ConnectionOnFirstUse {
public:
    explicit X11ConnectionOnFirstUse(QByteArray display) : display_(std::move(display)) {}

    X11Connection& operator*() const {
        if (!connection_) connection_ = std::make_unique<X11Connection>(display_);
        return *connection_;
    }
    X11Connection* operator->() const { return &**this; }

private:
    QByteArray display_;
    mutable std::unique_ptr<X11Connection> connection_;
};

}  // namespace quorvel
