/*
 * Tests SystemDockPreferences against real property list files in the fixture's temporary folder.
 * A fake store between it and the file store can drop or alter values or report a failed save,
 * which brings out the errors a write must raise. Restarts mostly run small shell scripts, while
 * the killall test runs the real command, in a separate process namespace where one can be made.
 * Code that runs in a forked child reports through its exit code, because a failed expectation
 * there would not reach the test process.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <thread>

#include "base/ProcessLauncher.h"
#include "core/dock/BinaryPlist.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/DockPreferencesError.h"
#include "core/switching/FilePreferencesStore.h"
#include "core/switching/SystemDockPreferences.h"
#include "tests/switching/SwitchingSupport.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the current environment.
extern char** environ;

namespace quorvel::test {
namespace {

// The file store, with a preferences system that may refuse, alter or fail to save.
class FakeStore final : public PreferencesStore {
public:
    // With the fields below at their defaults, every call passes through to the file store
    // unchanged.
    explicit FakeStore(fs::path folder) : inner(std::move(folder)) {}

    bool synchronize(const std::string& domain) override {
        // Only a synchronize that follows setMultiple fails, so one made before reading still
        // succeeds. The inner store is synchronized all the same and its answer dropped, so the
        // false result alone signals the failure.
        if (failPersist && pending) {
            pending = false;
            inner.synchronize(domain);
            return false;
        }
        pending = false;
        return inner.synchronize(domain);
    }
    std::vector<std::string> keyList(const std::string& domain) override {
        return inner.keyList(domain);
    }
    DomainDictionary copyMultiple(const std::vector<std::string>& keys,
                                  const std::string& domain) override {
        // Alterations apply on the way out only; the inner store keeps the value it was given.
        return altered(inner.copyMultiple(keys, domain));
    }
    const PlistValue* find(const std::string& key, const std::string& domain) override {
        const PlistValue* value = inner.find(key, domain);
        // A key is altered only if the inner store has it. The pointer returned then leads into
        // the alter map, so it stays good only while that entry exists.
        if (auto altered = alter.find(key); value && altered != alter.end()) {
            return &altered->second;
        }
        return value;
    }
    DomainDictionary takeAll(const std::string& domain) override {
        return altered(inner.takeAll(domain));
    }
    void setMultiple(const DomainDictionary& set, const std::vector<std::string>& remove,
                     const std::string& domain) override {
        // Refused keys vanish from copies of the arguments without an error, as if the write had
        // worked. Only reading back can reveal them.
        DomainDictionary accepted = set;
        for (const std::string& key : refuseSet) accepted.erase(key);
        std::vector<std::string> removed;
        for (const std::string& key : remove) {
            if (!refuseRemove.contains(key)) removed.push_back(key);
        }
        // Set even when every key was refused, so the next synchronize still counts as the one
        // that saves.
        pending = true;
        inner.setMultiple(accepted, removed, domain);
    }

    DomainDictionary altered(DomainDictionary values) const {
        for (const auto& [key, value] : alter) {
            // Replaces values that are present and adds none, so a removed key stays absent.
            if (values.contains(key)) values.insert_or_assign(key, value);
        }
        return values;
    }

    FilePreferencesStore inner;
    bool failPersist = false;
    bool pending = false;
    std::set<std::string> refuseSet;
    std::set<std::string> refuseRemove;
    std::map<std::string, PlistValue> alter;
};

class SystemDockPreferencesTest : public SwitchingTest {
protected:
    // Must stay above preferences, which takes it during construction. Sharing it lets a test
    // change the fake's behaviour after both objects exist.
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>(preferencesFolder());
    // The command /bin/true does nothing and ends with status 0, so a restart through this object
    // touches no Dock.
    SystemDockPreferences preferences{store, "/bin/true"};

    // Decodes the file itself and so bypasses the fake store and its alterations.
    DomainDictionary fileDomain() { return PlistCoding::domain(readBytes(dockFile())); }

    fs::path script(const std::string& name, const std::string& body) {
        fs::path file = root() / name;
        writeText(file, "#!/bin/sh\n" + body + "\n");
        // The script is started as a program, so it needs the execute permission that a newly
        // written file lacks.
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
};

TEST_F(SystemDockPreferencesTest, TheDefaultsAreTheDockDomainAndKillall) {
    SystemDockPreferences system;
    EXPECT_EQ(system.domain(), "com.apple.dock");
    EXPECT_EQ(system.restartCommand(), "/usr/bin/killall");
}

TEST_F(SystemDockPreferencesTest, ReadsTheWholeDomainOfAnXmlOrBinaryFile) {
    DomainDictionary domain = sampleDomain();
    // The sample has no date or data value, so both are added to cover those kinds as well.
    domain["when"] = PlistValue::date({700000000});
    domain["blob"] = PlistValue::data({0, 1, 2, 255});
    for (auto bytes : {PlistCoding::xmlData(domain), PlistCoding::binaryData(domain)}) {
        writeBytes(dockFile(), bytes);
        EXPECT_EQ(preferences.readDomain(), domain);
    }
}

TEST_F(SystemDockPreferencesTest, AnAbsentDomainReadsEmpty) {
    EXPECT_TRUE(preferences.readDomain().empty());
}

TEST_F(SystemDockPreferencesTest, ValuesWithoutAPlistValueFormAreLeftOutWithTheirKeys) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "tilesize", plist_new_uint(36));
    plist_dict_set_item(root, "uid", plist_new_uid(7));
    plist_t array = plist_new_array();
    plist_array_append_item(array, plist_new_string("fine"));
    plist_array_append_item(array, plist_new_uid(8));
    // One UID inside the array is enough to drop the whole key, "fine" included, rather than
    // shorten the array. The dictionary owns the array from here on, so freeing root frees it too.
    plist_dict_set_item(root, "nested", array);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    writeBytes(dockFile(), std::vector<std::uint8_t>(bytes, bytes + length));
    plist_to_bin_free(bytes);
    plist_free(root);
    const PlistDomain before = BinaryPlist::readDomain(readBytes(dockFile()));

    DomainDictionary read = preferences.readDomain();
    // Of the three keys only tilesize is left: uid has no PlistValue form, and nested contains one
    // that has none.
    EXPECT_EQ(read, (DomainDictionary{{"tilesize", PlistValue::integer(36)}}));

    // A switch sets and removes named keys only: the unreadable values survive it.
    preferences.write({{"tilesize", PlistValue::real(40)}}, {});
    const PlistDomain after = BinaryPlist::readDomain(readBytes(dockFile()));
    EXPECT_EQ(after.extras, before.extras);
    // The two are uid and nested. The count keeps the comparison above from passing with nothing
    // on both sides.
    EXPECT_EQ(after.extras.size(), 2u);
}

TEST_F(SystemDockPreferencesTest, WritesSetsAndRemovalsInOneStepAsBinary) {
    // Starting from XML lets the header check at the end show that the write changed the format to
    // binary.
    writeBytes(dockFile(), PlistCoding::xmlData(sampleDomain()));
    // Covers a replaced value, a new key and real removals, and "never-there" shows that removing
    // an absent key is no error.
    preferences.write({{"tilesize", PlistValue::real(48.0)},
                       {"mod-count", PlistValue::integer(15)},
                       {"autohide", PlistValue::boolean(true)}},
                      {"largesize", "show-recents", "never-there"});

    DomainDictionary expected = sampleDomain();
    expected.erase("largesize");
    expected.erase("show-recents");
    expected["tilesize"] = PlistValue::real(48.0);
    expected["mod-count"] = PlistValue::integer(15);
    expected["autohide"] = PlistValue::boolean(true);
    EXPECT_EQ(fileDomain(), expected);
    // The cases survive the round trip: a real stays a real, an integer an integer.
    EXPECT_EQ(fileDomain().at("tilesize").kind(), PlistValue::Kind::real);
    EXPECT_EQ(fileDomain().at("mod-count").kind(), PlistValue::Kind::integer);
    std::vector<std::uint8_t> bytes = readBytes(dockFile());
    // These eight bytes open a binary property list; an XML file would begin differently.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
}

TEST_F(SystemDockPreferencesTest, AnEmptyWriteSucceeds) {
    // The first empty write meets no file at all, the second an existing one whose values must
    // stay as they were.
    EXPECT_NO_THROW(preferences.write({}, {}));
    writeBytes(dockFile(), PlistCoding::xmlData(sampleDomain()));
    EXPECT_NO_THROW(preferences.write({}, {}));
    EXPECT_EQ(fileDomain(), sampleDomain());
}

TEST_F(SystemDockPreferencesTest, AWriteThatDoesNotReadBackFails) {
    struct Case {
        const char* name;
        std::function<void(FakeStore&)> arrange;
        DockPreferencesError expected;
    };
    // The sample holds tilesize 48 and largesize 64, and the write asks for 30 and a removal. A
    // refused value therefore reads back as 48, and a refused removal leaves 64 in place.
    const std::vector<Case> cases = {
        {"refused value", [](FakeStore& s) { s.refuseSet = {"tilesize"}; },
         DockPreferencesError::readBackDiffers()},
        {"altered value",
         [](FakeStore& s) {
             // The write sends a real 30 and reads back an integer 48.
             s.alter = {{"tilesize", PlistValue::integer(48)}};
         },
         DockPreferencesError::readBackDiffers()},
        {"refused removal", [](FakeStore& s) { s.refuseRemove = {"largesize"}; },
         DockPreferencesError::readBackDiffers()},
        {"save failed", [](FakeStore& s) { s.failPersist = true; },
         DockPreferencesError::notSaved()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dockFile(), PlistCoding::xmlData(sampleDomain()));
        // A new fake and a rewritten file for each case keep one arrangement from leaking into the
        // next.
        auto fake = std::make_shared<FakeStore>(preferencesFolder());
        c.arrange(*fake);
        SystemDockPreferences system(fake, "/bin/true");
        try {
            system.write({{"tilesize", PlistValue::real(30)}}, {"largesize"});
            // This records a failure without throwing, so it is reached only when the write
            // returned normally.
            ADD_FAILURE() << "no error";
        } catch (const DockPreferencesError& error) {
            EXPECT_EQ(error, c.expected);
        }
    }
}

TEST_F(SystemDockPreferencesTest, ANaNReadsBackAsTheSameValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so a plain comparison would reject this write. The nested one
    // shows that the check goes down through arrays and dictionaries.
    DomainDictionary set = {
        {"lastShowIndicatorTime", PlistValue::real(nan)},
        {"nested", PlistValue::array({PlistValue::dictionary({{"x", PlistValue::real(nan)}})})},
    };
    EXPECT_NO_THROW(preferences.write(set, {}));
    EXPECT_TRUE(std::isnan(*fileDomain().at("lastShowIndicatorTime").ifReal()));

    // Only NaN against NaN: a NaN that reads back as a number is still a difference.
    store->alter = {{"lastShowIndicatorTime", PlistValue::real(0)}};
    EXPECT_THROW(preferences.write(set, {}), DockPreferencesError);
}

TEST_F(SystemDockPreferencesTest, ACorruptFileIsAnErrorForReadingAndWriting) {
    writeText(dockFile(), "this is no property list");
    EXPECT_THROW(preferences.readDomain(), PreferencesError);
    // The write must fail rather than replace the unreadable contents with a new domain; the text
    // is compared afterwards to show that it is unchanged.
    EXPECT_THROW(preferences.write({{"tilesize", PlistValue::real(48)}}, {}), PreferencesError);
    std::vector<std::uint8_t> bytes = readBytes(dockFile());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "this is no property list");
}

TEST_F(SystemDockPreferencesTest, TheRestartRunsTheCommandWithTheOneArgumentDock) {
    fs::path out = root() / "arguments";
    // The script writes its argument count and first argument. Reading the output right after
    // restartDock also relies on that call waiting for the command to end.
    SystemDockPreferences system(store, script("restart", "echo \"$#:$1\" > " + out.string()));
    system.restartDock();
    std::vector<std::uint8_t> bytes = readBytes(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1:Dock\n");
}

TEST_F(SystemDockPreferencesTest, ANonZeroStatusIsRestartFailed) {
    SystemDockPreferences system(store, script("three", "exit 3"));
    try {
        system.restartDock();
        ADD_FAILURE() << "no error";
    } catch (const DockPreferencesError& error) {
        EXPECT_EQ(error, DockPreferencesError::restartFailed(3));
        EXPECT_EQ(error.status(), 3);
    }
}

TEST_F(SystemDockPreferencesTest, AMissingCommandIsALaunchError) {
    // Nothing exists at this path, so the command never starts and there is no exit status to
    // report; hence a different error type.
    SystemDockPreferences system(store, (root() / "no-killall").string());
    EXPECT_THROW(system.restartDock(), platform::LaunchError);
}

// Whether a process named exactly "Dock" runs.
bool aDockRuns() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename();
        // Folders of processes have names made of digits only, so "1234" is kept and "meminfo"
        // skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::vector<std::uint8_t> comm = readBytes(entry.path() / "comm");
        // The kernel ends the name with a newline. A process that ended since the listing reads as
        // empty and does not match.
        if (std::string(comm.begin(), comm.end()) == "Dock\n") return true;
    }
    return false;
}

// Starts a copy of sleep named Dock, restarts the Dock with the real killall, and waits for the
// copy to end. 0 when a signal ended it; otherwise a code that says what went wrong.
int startDockThenKillall(const fs::path& folder) {
    // Linux takes a process's name from the file it runs, so this copy answers to "Dock" while
    // behaving as sleep.
    fs::path dock = folder / "Dock";
    std::error_code error;
    fs::copy_file("/bin/sleep", dock, fs::copy_options::overwrite_existing, error);
    if (error) return 10;
    std::string program = dock.string();
    // Thirty seconds outlasts the wait below, yet lets the copy end by itself should the cleanup
    // not happen.
    std::string seconds = "30";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 11;

    int result = 0;
    try {
        // No command is passed, so the default /usr/bin/killall runs.
        SystemDockPreferences(std::make_shared<FilePreferencesStore>(folder)).restartDock();
    } catch (...) {
        result = 12;
    }
    int status = 0;
    pid_t ended = 0;
    // Waits at most 300 times 10 ms, about three seconds. If the restart threw, result is 12 and
    // the loop is skipped, which leads straight to the cleanup.
    for (int i = 0; i < 300 && ended == 0 && result == 0; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended != pid) {
        // Still running: end the copy ourselves, it is the only process this touches.
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return result != 0 ? result : 13;
    }
    // A normal exit means that sleep ran out or refused its argument, not that killall reached it.
    return WIFSIGNALED(status) ? 0 : 14;
}

// Runs `body` as the first process of a new process namespace with its own /proc: killall there
// sees, and can reach, only the processes that `body` starts; all of them end with it. None when
// namespaces cannot be made here.
std::optional<int> inOwnProcessNamespace(const std::function<int()>& body) {
    // Also the way for body to say that it cannot run here: a returned 77 reaches the caller as no
    // result. Other results must fit in an exit code.
    constexpr int unavailable = 77;
    pid_t outer = ::fork();
    if (outer < 0) return std::nullopt;
    if (outer == 0) {
        // The calling process stays in its old process namespace; only its next child becomes
        // process 1 of the new one, hence the second fork. Leaving with _exit skips the
        // destructors and exit handlers that belong to the test process.
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) ::_exit(unavailable);
        // Makes the mounts private first, so that later ones do not spread to the rest of the
        // system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(unavailable);
        }
        pid_t inner = ::fork();
        if (inner < 0) ::_exit(unavailable);
        if (inner == 0) {
            // The inherited /proc still shows the outer processes. One mounted from inside the new
            // namespace shows only its own.
            if (::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                ::_exit(unavailable);
            }
            // Remains the result when body throws.
            int result = 15;
            try {
                result = body();
            } catch (...) {
            }
            ::_exit(result);
        }
        // The middle process passes on the inner exit code, or 16 if a signal ended the inner
        // process.
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 16);
    }
    int status = 0;
    ::waitpid(outer, &status, 0);
    // An outer process that ended abnormally is treated like a missing namespace, so the caller
    // sees no result instead of a wrong one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == unavailable) return std::nullopt;
    return WEXITSTATUS(status);
}

// The sentence of a write of the Dock's preferences into `folder` that cannot be saved.
std::string unsavedWrite(const fs::path& folder) {
    try {
        SystemDockPreferences(std::make_shared<FilePreferencesStore>(folder))
            .write({{"tilesize", PlistValue::real(48)}}, {});
    } catch (const DockPreferencesError& error) {
        // Another kind of error falls through to the fixed text below, which matches none of the
        // expected sentences.
        if (error.kind() == DockPreferencesError::Kind::notSaved) return error.what();
    } catch (...) {
    }
    return "no notSaved error";
}

// The sentence names the Dock's file, which the user can find, never the temporary file the
// write went through, which is gone by then; and nothing is left behind.
TEST_F(SystemDockPreferencesTest, AWriteThatCannotBeSavedSaysWhy) {
    // Returns 0 or 1 for use as an exit code. The expected count includes files already there, so
    // the full disk passes 1 for its filler and the limited folder 0; a leftover temporary file
    // would raise it.
    const auto namesTheDocksFile = [](const fs::path& folder, const std::string& reason,
                                      std::size_t filesBefore) {
        const std::string sentence = unsavedWrite(folder);
        const bool named = sentence == "The Dock’s preferences could not be saved: " + reason +
                                           " (“" + (folder / "com.apple.dock.plist").string() +
                                           "”).";
        // Printed directly, since the exit code can only tell the parent that something differed.
        if (!named) std::fprintf(stderr, "%s\n", sentence.c_str());
        return named && std::distance(fs::directory_iterator(folder), {}) ==
                            static_cast<std::ptrdiff_t>(filesBefore)
                   ? 0
                   : 1;
    };
    // A full disk: a small file system of its own, filled up, where one can be mounted.
    const fs::path full = root() / "Full";
    fs::create_directories(full);
    std::optional<int> result = inOwnProcessNamespace([&] {
        // The mount belongs to the private namespace and disappears with it, so the test's own
        // folder is not covered. Mounting may be refused even there, and 77 then skips this part.
        if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
        std::FILE* filler = std::fopen((full / "filler").c_str(), "wb");
        const std::vector<char> block(4096, 'x');
        // Flushing after each block makes a full disk show at once instead of staying in the
        // buffer. With 64k there is room for at most 16 blocks of 4096 bytes.
        while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        if (filler) std::fclose(filler);
        return namesTheDocksFile(full, "No space left on device", 1);
    });
    if (result && *result != 77) {
        EXPECT_EQ(*result, 0) << "the reason or the file is not named";
    }
    // The same on any machine: a process that may write no file beyond 16 bytes.
    const fs::path limited = root() / "Limited";
    fs::create_directories(limited);
    // The limit is set in a child because it would otherwise hold for the whole test process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process. Even a tiny binary property list exceeds 16 bytes, as its header and trailer
        // alone take 40.
        const rlimit limit{16, 16};
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) == 0
                    ? namesTheDocksFile(limited, "File too large", 0)
                    : 2);
    }
    // This start value does not count as a normal exit, so the expectation fails if no child
    // status arrives.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reason or the file is not named";

    // A folder that cannot be made, on any machine.
    writeText(root() / "blocker", "x");
    // A regular file stands where a parent folder is needed, so the folder cannot be made. The
    // sentence then names that folder, not the Dock's file inside it.
    EXPECT_EQ(unsavedWrite(root() / "blocker" / "Preferences"),
              "The Dock’s preferences could not be saved: Not a directory (“" +
                  (root() / "blocker" / "Preferences").string() + "”).");
}

TEST_F(SystemDockPreferencesTest, KillallEndsTheRunningDock) {
    if (!fs::exists("/usr/bin/killall")) GTEST_SKIP() << "killall is not installed";
    // killall reaches every process of that name. In a namespace of its own it sees only the
    // Dock started here; without one, never run it while another Dock runs.
    fs::path folder = root();
    std::optional<int> result = inOwnProcessNamespace([&] { return startDockThenKillall(folder); });
    if (!result) {
        if (aDockRuns()) GTEST_SKIP() << "another process named Dock is running";
        // This fallback runs in the test process itself, where killall sees the whole system; that
        // is why the check above comes first.
        result = startDockThenKillall(folder);
    }
    EXPECT_EQ(*result, 0) << "10 no copy, 11 no start, 12 killall failed, 13 Dock still running, "
                             "14 Dock exited by itself";
}

}  // namespace
}  // namespace quorvel::test
