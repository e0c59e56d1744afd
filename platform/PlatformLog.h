#pragma once

#include <QLoggingCategory>

namespace quorvel {

// The desktop services' log ("quorvel.platform"): errors they handle by carrying on, such as an
// application bundle or an icon that cannot be read.
Q_DECLARE_LOGGING_CATEGORY(platformLog)

}  // namespace quorvel
