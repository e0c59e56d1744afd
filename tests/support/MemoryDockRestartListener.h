#pragma once

#include "app/model/DockRestartListener.h"

namespace quorvel {

// Counts the restarts it was told of.
class MemoryDockRestartListener final : public DockRestartListener {
public:
    int notes = 0;
    void noteDockRestart() override { ++notes; }
};

}  // namespace quorvel
