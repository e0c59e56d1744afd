#pragma once

#include <functional>

#include "app/model/FileViewer.h"

namespace quorvel {

class Workspace;

// Shows files and folders through the desktop's file manager.
class WorkspaceFileViewer final : public FileViewer {
public:
    // The workspace is asked for when a file is first shown.
    explicit WorkspaceFileViewer(std::function<Workspace&()> workspace)
        : workspace_(std::move(workspace)) {}

    void revealFile(const QString& path) override;
    void openFolder(const QString& path) override;

private:
    std::function<Workspace&()> workspace_;
};

}  // namespace quorvel
