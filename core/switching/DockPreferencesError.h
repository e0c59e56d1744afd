#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>

namespace quorvel {

// Why the Dock's preferences could not be written or the Dock not restarted.
class DockPreferencesError : public std::runtime_error {
public:
    enum class Kind {
        restartFailed,    // the restart command ran and exited with a non-zero status
        notSaved,         // the preferences system failed to save the domain
        readBackDiffers,  // after saving, a written key reads back different or missing, or a
                          // removed key is still there
    };

    static DockPreferencesError restartFailed(std::int32_t status);
    // `cause`: the system's error that kept the domain from being saved, when it gave one.
    static DockPreferencesError notSaved(std::exception_ptr cause = nullptr);
    static DockPreferencesError readBackDiffers();

    Kind kind() const { return kind_; }
    // The exit status of the restart command; 0 for the other kinds.
    std::int32_t status() const { return status_; }
    // Why the domain was not saved, as the system said (a std::filesystem::filesystem_error for
    // a file that could not be written); null when it said nothing.
    const std::exception_ptr& cause() const { return cause_; }

    bool operator==(const DockPreferencesError& other) const {
        return kind_ == other.kind_ && status_ == other.status_;
    }

private:
    DockPreferencesError(Kind kind, std::int32_t status, const std::string& message);
    Kind kind_;
    std::int32_t status_;
    std::exception_ptr cause_;
};

}  // namespace quorvel
