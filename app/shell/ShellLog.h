#pragma once

#include <QLoggingCategory>

namespace quorvel {

// The application frame's log ("quorvel.shell"): what start-up handles by carrying on, such as a
// single-instance lock or socket that cannot be made.
Q_DECLARE_LOGGING_CATEGORY(shellLog)

}  // namespace quorvel
