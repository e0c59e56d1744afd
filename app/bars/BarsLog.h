#pragma once

#include <QLoggingCategory>

namespace quorvel {

// The rows' and display bars' log ("quorvel.bars"): what a click on a tile could not do, such as
// an application that did not come forward or could not be opened.
Q_DECLARE_LOGGING_CATEGORY(barsLog)

}  // namespace quorvel
