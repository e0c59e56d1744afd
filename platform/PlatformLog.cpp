/*
 * Defines the category that the header declares, once for the whole program.
 */
#include "platform/PlatformLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(platformLog, "quorvel.platform")

}  // namespace quorvel
