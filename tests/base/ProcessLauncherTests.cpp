/*
 * Runs small shell scripts and unusable paths through ProcessLauncher and checks what comes back.
 * A program that started yields a ProcessExit with its status or signal, while one that could not
 * start throws LaunchError. Where the child's own view matters, the script writes it to a file
 * that the test reads after run() returns, so run() has to wait for the child to end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "base/ProcessLauncher.h"
#include "tests/switching/SwitchingSupport.h"

namespace quorvel::test {
namespace {

using platform::LaunchError;
using platform::ProcessExit;
using platform::ProcessLauncher;

class ProcessLauncherTest : public SwitchingTest {
protected:
    // Writes an executable script under the test's root and returns its full path.
    fs::path script(const std::string& name, const std::string& body) {
        fs::path file = root() / name;
        writeText(file, "#!/bin/sh\n" + body + "\n");
        // Without the execute bit the launch would fail with EACCES, as the `plain` file below
        // does.
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
};

TEST_F(ProcessLauncherTest, ReportsTheExitStatus) {
    // A default ProcessExit therefore means a normal exit with status 0.
    EXPECT_EQ(ProcessLauncher::run(script("ok", "exit 0"), {}), (ProcessExit{}));
    EXPECT_EQ(ProcessLauncher::run(script("three", "exit 3"), {}),
              (ProcessExit{ProcessExit::Reason::exited, 3}));
}

TEST_F(ProcessLauncherTest, ReportsTheSignalThatEndedIt) {
    EXPECT_EQ(ProcessLauncher::run(script("killed", "kill -TERM $$"), {}),
              (ProcessExit{ProcessExit::Reason::signalled, SIGTERM}));
}

TEST_F(ProcessLauncherTest, PassesArgumentsAsTheyAreWithoutAShell) {
    fs::path out = root() / "arguments";
    fs::path marker = root() / "marker";
    fs::path echo = script("echo", "out=\"$1\"; shift; printf '%s\\n' \"$@\" > \"$out\"");
    // Passed through a shell, this would create the marker file, and the last two arguments would
    // be expanded.
    std::string hostile = "x; touch " + marker.string();
    ProcessLauncher::run(echo, {out.string(), "two words", hostile, "$HOME", "*"});
    std::vector<std::uint8_t> bytes = readBytes(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "two words\n" + hostile + "\n$HOME\n*\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ProcessLauncherTest, SendsInputAndOutputToTheNullDevice) {
    fs::path out = root() / "streams";
    // Read in command substitutions, which leave the shell's own descriptors alone.
    ProcessLauncher::run(script("streams",
                                "a=$(readlink /proc/$$/fd/0); b=$(readlink /proc/$$/fd/1)\n"
                                "c=$(readlink /proc/$$/fd/2); printf '%s\\n' $a $b $c > \"$1\""),
                         {out.string()});
    std::vector<std::uint8_t> bytes = readBytes(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST_F(ProcessLauncherTest, AProgramThatCannotStartIsALaunchError) {
    fs::path notExecutable = root() / "plain";
    writeText(notExecutable, "exit 0\n");
    // A folder gives EACCES as well, although it has execute bits.
    const std::vector<std::pair<fs::path, int>> cases = {
        {root() / "missing", ENOENT},
        {notExecutable, EACCES},
        {root(), EACCES},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        try {
            ProcessLauncher::run(path, {});
            ADD_FAILURE() << "started";
        } catch (const LaunchError& launch) {
            EXPECT_EQ(launch.errorNumber(), error);
            EXPECT_EQ(launch.executable(), path.string());
        }
    }
}

TEST_F(ProcessLauncherTest, ARelativeNameIsNotSearchedForInThePath) {
    // A search of PATH would normally find this program and start it.
    EXPECT_THROW(ProcessLauncher::run("true", {}), LaunchError);
}

}  // namespace
}  // namespace quorvel::test
