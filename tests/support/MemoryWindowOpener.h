#pragma once

#include <QStringList>

#include "app/model/WindowOpener.h"

namespace quorvel {

// Keeps the identifiers it was asked to open, in order.
class MemoryWindowOpener final : public WindowOpener {
public:
    QStringList opened;
    void openWindow(const QString& id) override { opened.append(id); }
};

}  // namespace quorvel
