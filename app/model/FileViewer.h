#pragma once

#include <QString>

namespace quorvel {

// The file manager: shows a file selected in its folder, or opens a folder.
class FileViewer {
public:
    virtual ~FileViewer() = default;
    virtual void revealFile(const QString& path) = 0;
    virtual void openFolder(const QString& path) = 0;
};

}  // namespace quorvel
