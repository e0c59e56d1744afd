#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::platform {

// A program that could not be started at all (missing, not executable, out of resources).
class LaunchError : public std::runtime_error {
public:
    LaunchError(std::string executable, int errorNumber);
    const std::string& executable() const { return executable_; }
    int errorNumber() const { return errorNumber_; }

private:
    std::string executable_;
    int errorNumber_;
};

// How a started program ended.
struct ProcessExit {
    enum class Reason { exited, signalled };
    Reason reason = Reason::exited;
    int status = 0;  // the exit status, or the number of the signal that ended it
    bool operator==(const ProcessExit&) const = default;
};

// Runs programs directly from an argument vector, never through a shell.
class ProcessLauncher {
public:
    // Starts `executable` (a path; no search of PATH) with `arguments` (not counting the
    // program's own name), its input from and its output to the null device, and blocks until
    // it ends. Throws LaunchError when it cannot be started.
    static ProcessExit run(const std::string& executable,
                           const std::vector<std::string>& arguments);
};

}  // namespace quorvel::platform
