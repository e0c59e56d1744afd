#pragma once

#include <stdexcept>

namespace quorvel {

// Why the switcher refused to change the Dock.
class QuorvelError : public std::runtime_error {
public:
    enum class Kind {
        noApps,      // the layout has no "persistent-apps" array
        noOriginal,  // there is no "Original Dock.plist" to restore
    };
    explicit QuorvelError(Kind kind);
    Kind kind() const { return kind_; }
    bool operator==(const QuorvelError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

}  // namespace quorvel
