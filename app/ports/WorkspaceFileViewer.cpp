/*
 * Passes each path to the workspace fetched for that call, and silently does nothing when the
 * workspace says it cannot do what is asked.
 */
#include "app/ports/WorkspaceFileViewer.h"

#include <QUrl>

#include "platform/Workspace.h"

namespace quorvel {

void WorkspaceFileViewer::revealFile(const QString& path) {
    Workspace& workspace = workspace_();
    if (workspace.canReveal()) workspace.revealFile(path);
}

void WorkspaceFileViewer::openFolder(const QString& path) {
    Workspace& workspace = workspace_();
    if (workspace.canOpenUrls()) workspace.openUrl(QUrl::fromLocalFile(path));
}

}  // namespace quorvel
