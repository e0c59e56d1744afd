#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel {

// The names the kernel gives running processes.
namespace ProcessNames {
// The short name of a process (/proc/<pid>/comm); empty when it is gone or cannot be read.
QString name(qint64 pid);
// Whether the process is the Dock: a process named exactly "Dock".
bool isDock(qint64 pid);
}  // namespace ProcessNames

}  // namespace quorvel
