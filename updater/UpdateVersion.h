#pragma once

#include <QString>

namespace quorvel {

// Version strings as releases write them ("2.1", "2.0b1", "1.10.3-rc2"), compared token by
// token: runs of digits numerically (any length, without overflow), runs of letters without
// regard to case, other characters only separate. A release after a pre-release of the same
// numbers is newer ("2.0" > "2.0b1"); trailing zero parts change nothing ("1.0" == "1.0.0").
class UpdateVersion {
public:
    // Negative when `a` is older than `b`, zero when they are the same, positive when newer.
    static int compare(const QString& a, const QString& b);
    static bool isNewer(const QString& candidate, const QString& than) {
        return compare(candidate, than) > 0;
    }
};

}  // namespace quorvel
