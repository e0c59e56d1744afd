/*
 * Defines the logging category that the shell's warnings go to.
 */
#include "app/shell/ShellLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(shellLog, "quorvel.shell")

}  // namespace quorvel
