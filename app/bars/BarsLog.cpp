/*
 * Defines, once for the program, the category object behind barsLog().
 */
#include "app/bars/BarsLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(barsLog, "quorvel.bars")

}  // namespace quorvel
