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

// What the model shows or asks outside itself, fixed for its life. The composition root makes
// every one before the model (the dialogs, the file manager, the window opener, the file worker
// and the clock, and a restart listener that reaches scrolling over the Dock once that is made);
// tests give in-memory ones.
struct ModelPorts {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Confirmer> confirmer;
    std::shared_ptr<FileChooser> fileChooser;
    std::shared_ptr<FileViewer> fileViewer;
    std::shared_ptr<WindowOpener> windowOpener;
    std::shared_ptr<DockRestartListener> restartListener;
    std::shared_ptr<FileWorker> fileWorker;

    bool complete() const {
        return clock && confirmer && fileChooser && fileViewer && windowOpener && restartListener &&
               fileWorker;
    }
};

}  // namespace quorvel
