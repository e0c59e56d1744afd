#include "app/model/ModelLog.h"

namespace quorvel {

// Debug lines only when asked for (QT_LOGGING_RULES="quorvel.model.debug=true").
Q_LOGGING_CATEGORY(modelLog, "quorvel.model", QtInfoMsg)

}  // namespace quorvel
