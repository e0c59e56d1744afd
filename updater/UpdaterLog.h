#pragma once

#include <QLoggingCategory>

namespace quorvel {

// The update layer's log ("quorvel.updater"): an updater that cannot start and an update
// session that failed.
Q_DECLARE_LOGGING_CATEGORY(updaterLog)

}  // namespace quorvel
