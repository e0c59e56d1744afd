/*
 * Defines the logging category once for all users of the header.
 */
#include "updater/UpdaterLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(updaterLog, "quorvel.updater")

}  // namespace quorvel
