#pragma once

#include <QStringList>

#include "app/model/FileViewer.h"

namespace quorvel {

// Keeps what it was asked to show.
class MemoryFileViewer final : public FileViewer {
public:
    QStringList revealed;
    QStringList opened;

    void revealFile(const QString& path) override { revealed.append(path); }
    void openFolder(const QString& path) override { opened.append(path); }
};

}  // namespace quorvel
