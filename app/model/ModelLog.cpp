#include "app/model/ModelLog.h"

namespace quorvel {

Q_LOGGING_CATEGORY(modelLog, "quorvel.model")

}  // namespace quorvel
