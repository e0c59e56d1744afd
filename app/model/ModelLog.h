#pragma once

#include <QLoggingCategory>

namespace quorvel {

// The application model's log ("quorvel.model"): errors it handles by carrying on, such as a
// Dock that cannot be read for a refresh or user defaults that cannot be written.
Q_DECLARE_LOGGING_CATEGORY(modelLog)

}  // namespace quorvel
