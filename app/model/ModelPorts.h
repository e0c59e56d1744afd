#pragma once

#include <memory>

#include "app/model/Clock.h"
#include "app/model/Confirmer.h"
#include "app/model/DockRestartListener.h"
#include "app/model/FileChooser.h"
#include "app/model/FileViewer.h"
#include "app/model/FileWorker.h"
#include "app/model/WindowOpener.h"

namespace quorvel {

// What the model shows or asks outside itself. An absent member keeps what the model has: at
// first the system clock, the scroll-to-switch controller, stand-ins that confirm nothing,
// choose no file and show nothing until the windows install the real ones, and file work done
// at once on the calling thread.
struct ModelPorts {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Confirmer> confirmer;
    std::shared_ptr<FileChooser> fileChooser;
    std::shared_ptr<FileViewer> fileViewer;
    std::shared_ptr<WindowOpener> windowOpener;
    std::shared_ptr<DockRestartListener> restartListener;
    std::shared_ptr<FileWorker> fileWorker;
};

}  // namespace quorvel
