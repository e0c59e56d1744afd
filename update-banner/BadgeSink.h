#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// The badge on the application's icon: a short label such as "1", or none. The tray icon shows
// it as a dot or a number.
class BadgeSink {
public:
    virtual ~BadgeSink() = default;

    virtual std::optional<QString> badgeLabel() const = 0;
    // None (or an empty text) removes the badge.
    virtual void setBadgeLabel(const std::optional<QString>& label) = 0;
};

}  // namespace quorvel
