/*
 * Starts a program with posix_spawn and blocks until it ends. run() has a SpawnActions record the
 * child's redirections, builds the argument vector over the caller's strings, spawns, and turns
 * the wait status into a ProcessExit. An error number from the recording or the spawn becomes a
 * LaunchError, whose message carries the system's text for it.
 */
#include "base/ProcessLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace quorvel::platform {

LaunchError::LaunchError(std::string executable, int errorNumber)
    : std::runtime_error("“" + executable +
                         "” could not be started: " + std::strerror(errorNumber) + "."),
      executable_(std::move(executable)),
      errorNumber_(errorNumber) {}

namespace {

class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    int redirectToNull() {
        if (!ok_) return ENOMEM;
        if (int e = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0))
            return e;
        if (int e = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0))
            return e;
        // The child performs the actions in the order they were added, so 1 must already be the
        // null device when 2 becomes its copy.
        return posix_spawn_file_actions_adddup2(&actions_, 1, 2);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

}  // namespace

ProcessExit ProcessLauncher::run(const std::string& executable,
                                 const std::vector<std::string>& arguments) {
    SpawnActions actions;
    if (int e = actions.redirectToNull()) throw LaunchError(executable, e);

    std::vector<char*> argv;
    // Two more than the arguments, for the program's name and the closing null: two arguments make
    // four entries.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn (not posix_spawnp): the path is taken as given, never searched for.
    if (int e =
            posix_spawn(&pid, executable.c_str(), actions.get(), nullptr, argv.data(), environ)) {
        throw LaunchError(executable, e);
    }

    int status = 0;
    // A caught signal can end the wait with EINTR while the child still runs, so wait again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw LaunchError(executable, errno);
    }
    // Without WUNTRACED a stopped child is not reported, so what is no signal death is an exit.
    if (WIFSIGNALED(status)) return ProcessExit{ProcessExit::Reason::signalled, WTERMSIG(status)};
    return ProcessExit{ProcessExit::Reason::exited, WEXITSTATUS(status)};
}

}  // namespace quorvel::platform
