#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/AppBundle.h"

namespace quorvel {

// The installed applications: where the app with a bundle identifier lives.
class AppDirectory {
public:
    virtual ~AppDirectory() = default;
    // The first bundle found with that identifier, in search order; nothing for an empty one.
    virtual std::optional<AppBundle> find(const QString& bundleIdentifier) const = 0;
    // Every readable bundle, in search order.
    virtual std::vector<AppBundle> bundles() const = 0;
    // Whether a lookup can find anything here (some folder of the search path exists).
    virtual bool canSearch() const = 0;
};

}  // namespace quorvel
