/*
 * Builds each kind of error in a named factory over one private constructor; a failed save also
 * keeps the system's exception, after its text has gone into the message.
 */
#include "core/switching/DockPreferencesError.h"

#include <filesystem>
#include <string>

namespace quorvel {

namespace {

// The system's words for why something failed, with the file it failed on.
std::string reasonOf(const std::exception_ptr& cause) {
    // Rethrowing is the way to look inside an exception_ptr, and it must not be null, so notSaved
    // checks first. filesystem_error is caught before std::exception, its base, which would
    // otherwise take it.
    try {
        std::rethrow_exception(cause);
    } catch (const std::filesystem::filesystem_error& error) {
        std::string reason = error.code().message();
        if (!error.path1().empty()) reason += " (“" + error.path1().string() + "”)";
        return reason;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    // Reached when the thrown object is no std::exception; the empty text makes notSaved use its
    // message without a reason.
    return {};
}

}  // namespace

DockPreferencesError::DockPreferencesError(Kind kind, std::int32_t status,
                                           const std::string& message)
    : std::runtime_error(message), kind_(kind), status_(status) {}

DockPreferencesError DockPreferencesError::restartFailed(std::int32_t status) {
    std::string message = "The Dock restart ended with status " + std::to_string(status) + ".";
    return DockPreferencesError(Kind::restartFailed, status, message);
}

DockPreferencesError DockPreferencesError::notSaved(std::exception_ptr cause) {
    const std::string reason = cause ? reasonOf(cause) : std::string();
    DockPreferencesError error(Kind::notSaved, 0,
                               reason.empty()
                                   ? "The Dock’s preferences could not be saved."
                                   : "The Dock’s preferences could not be saved: " + reason + ".");
    // Moved only after reasonOf has read it, since the move empties the parameter.
    error.cause_ = std::move(cause);
    return error;
}

DockPreferencesError DockPreferencesError::readBackDiffers() {
    return DockPreferencesError(
        Kind::readBackDiffers, 0,
        "The Dock’s preferences read back differently from what was written.");
}

}  // namespace quorvel
