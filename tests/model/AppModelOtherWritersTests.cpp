// The library file shared with other programs while Quorvel runs: a sync tool renaming its copy
// over it, an editor writing it in place, a tool that cuts it short and writes it slowly. Nothing
// they write is lost, and what Quorvel had to save is kept where its message says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/LibraryFixture.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Docks of several sizes, names of several scripts and lengths.
const ProfileLibrary& realisticLibrary() {
    static const ProfileLibrary library = [] {
        ProfileLibrary made = bench::libraryOf(14, [](int i) { return 4 + (i * 11) % 37; });
        for (std::size_t i = 0; i < made.profiles.size(); ++i) {
            const int n = static_cast<int>(i);
            made.profiles[i].name = i % 4 == 1 ? bench::longName(n) : "Bureau " + std::to_string(n);
        }
        return made;
    }();
    return library;
}

// The other program's copy: the same profiles under other names.
ProfileLibrary renamedCopy(const std::string& prefix) {
    ProfileLibrary copy = realisticLibrary();
    for (Profile& profile : copy.profiles) profile.name = prefix + profile.name.substr(0, 40);
    return copy;
}

void appendTo(const fs::path& path, const std::string& text, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// Another program's writing in two steps; Quorvel acts between them (a long pause of the writer).
struct OtherWriter {
    const char* what;
    std::function<void(const fs::path&, const std::string& text)> begin;
    std::function<void(const fs::path&, const std::string& text)> end;
};

const std::vector<OtherWriter>& otherWriters() {
    static const std::vector<OtherWriter> writers = {
        {"renamed over",
         [](const fs::path& path, const std::string& text) {
             const fs::path temporary = path.parent_path() / "profiles.json.sync";
             appendTo(temporary, text, O_CREAT | O_TRUNC);
             fs::rename(temporary, path);
         },
         [](const fs::path&, const std::string&) {}},
        {"written in place",
         [](const fs::path& path, const std::string& text) { appendTo(path, text, O_TRUNC); },
         [](const fs::path&, const std::string&) {}},
        {"cut short, then written in two parts with a pause",
         [](const fs::path& path, const std::string& text) {
             appendTo(path, text.substr(0, text.size() / 3), O_TRUNC);
         },
         [](const fs::path& path, const std::string& text) {
             appendTo(path, text.substr(text.size() / 3), O_APPEND);
         }},
    };
    return writers;
}

class AppModelOtherWritersTest : public ModelFixture {
protected:
    // The library files Quorvel wrote beside the library.
    std::vector<fs::path> besideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataFolder())) {
            if (entry.path().filename().string().starts_with("profiles (Quorvel ")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // Starts the model with `ours` in the library file, written by an earlier run.
    AppModel& startWith(const ProfileLibrary& ours) {
        fs::create_directories(dataFolder());
        LibraryFile(libraryPath()).save(ours);
        AppModel& m = makeModel();
        m.load();
        return m;
    }
};

// Each writer, with and without changes Quorvel has not saved yet, met at quit or at the save
// after an edit.
TEST_F(AppModelOtherWritersTest,
       NothingAnotherProgramWroteIsLostAndOurChangesAreWhereTheMessageSays) {
    const ProfileLibrary& ours = realisticLibrary();
    const ProfileLibrary theirs = renamedCopy("Sync ");
    const std::string theirText = LibraryFile::encoded(theirs);
    for (const OtherWriter& writer : otherWriters()) {
        for (bool unsaved : {true, false}) {
            for (bool atQuit : {true, false}) {
                SCOPED_TRACE(std::string(writer.what) + (unsaved ? ", with" : ", without") +
                             " unsaved changes, " +
                             (atQuit ? "at quit" : "at a save after an edit"));
                AppModel& m = startWith(ours);
                const Uuid edited = m.library().profiles[3].id;
                if (unsaved) m.rename(edited, QStringLiteral("Renamed in Quorvel"));
                const ProfileLibrary model = m.library();

                writer.begin(libraryPath(), theirText);
                if (!unsaved && !atQuit) {
                    m.checkFile();  // the watcher's look: half a file is left alone
                    writer.end(libraryPath(), theirText);
                    m.checkFile();
                    EXPECT_EQ(m.library(), theirs);
                    m.rename(edited, QStringLiteral("Renamed in Quorvel"));
                    clock_->advance(600ms);
                } else {
                    if (atQuit) {
                        m.saveNow();
                    } else {
                        clock_->advance(600ms);
                    }
                    writer.end(libraryPath(), theirText);
                }

                if (unsaved) {
                    EXPECT_EQ(fileBytes(libraryPath()), theirText);
                    const std::vector<fs::path> beside = besideFiles();
                    ASSERT_EQ(beside.size(), 1u);
                    EXPECT_EQ(LibraryFile(beside[0]).load(), model);
                    // Told as two versions to choose from, not as a failure; at a quit, at
                    // the next start.
                    EXPECT_FALSE(m.problem());
                    if (atQuit) {
                        EXPECT_TRUE(m.conflicts().empty());
                    } else {
                        ASSERT_EQ(m.conflicts().size(), 1u);
                        EXPECT_EQ(m.conflicts()[0].copy, beside[0]);
                    }
                    // Once nothing waits to be saved, the windows show the other program's file.
                    if (!atQuit) {
                        m.checkFile();
                        EXPECT_EQ(m.library(), theirs);
                    }
                } else if (atQuit) {
                    EXPECT_EQ(fileBytes(libraryPath()), theirText);
                    EXPECT_TRUE(besideFiles().empty());
                    EXPECT_FALSE(m.problem());
                } else {
                    ProfileLibrary expected = theirs;
                    expected.rename(edited, "Renamed in Quorvel");
                    const ProfileLibrary written = LibraryFile(libraryPath()).load();
                    EXPECT_EQ(written.profiles.size(), expected.profiles.size());
                    for (std::size_t i = 0; i < expected.profiles.size(); ++i) {
                        EXPECT_EQ(written.profiles[i].name, expected.profiles[i].name);
                        EXPECT_EQ(written.profiles[i].layout, expected.profiles[i].layout);
                    }
                    EXPECT_TRUE(besideFiles().empty());
                    EXPECT_FALSE(m.problem());
                }
                EXPECT_FALSE(m.hasUnsavedChanges());
                fs::remove_all(dataFolder());
            }
        }
    }
}

TEST_F(AppModelOtherWritersTest, AQuitWithNothingUnsavedWritesNothing) {
    // A file as another program or an older build writes it: never rewritten for nothing.
    const std::string bytes =
        R"({"version":1,"profiles":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Work"}]})";
    writeFile(libraryPath(), bytes);
    AppModel& m = makeModel();
    m.load();
    m.setSelection(m.library().profiles[0].id);
    m.saveNow();
    EXPECT_EQ(fileBytes(libraryPath()), bytes);

    fs::remove_all(dataFolder());
    AppModel& fresh = makeModel();
    fresh.load();
    fresh.saveNow();
    EXPECT_FALSE(fs::exists(libraryPath()));
}

// A damaged library moved aside at start-up leaves no file at its place: a valid one that
// appears there later is another program's, never overwritten by the empty list.
TEST_F(AppModelOtherWritersTest, AValidFileWhereADamagedOneWasIsNeverOverwritten) {
    const ProfileLibrary theirs = renamedCopy("Restored ");
    const std::string theirText = LibraryFile::encoded(theirs);
    for (bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "after an edit" : "at quit");
        writeFile(libraryPath(), "{\"version\":1,\"profiles\":[{\"name\":\"Wo");
        AppModel& m = makeModel();
        m.load();
        ASSERT_FALSE(fs::exists(libraryPath()));
        writeFile(libraryPath(), theirText);
        if (edited) {
            addProfile("Made after the start", layoutOf({"Finder", "Notes"}));
            m.scheduleSave();
            clock_->advance(600ms);
            ASSERT_EQ(besideFiles().size(), 1u);
            EXPECT_EQ(LibraryFile(besideFiles()[0]).load().profiles.at(0).name,
                      "Made after the start");
            EXPECT_EQ(m.library(), theirs);  // read once nothing waited to be saved
        }
        m.saveNow();
        EXPECT_EQ(fileBytes(libraryPath()), theirText);
        fs::remove_all(dataFolder());
    }
}

// The watcher sees another program's change and the library follows; our own saves are seen too
// and change nothing, so what can be undone stays.
TEST_F(AppModelOtherWritersTest, TheWatcherFollowsAnotherProgramsFileButNotOurOwnSaves) {
    const ProfileLibrary& ours = realisticLibrary();
    const ProfileLibrary theirs = renamedCopy("Sync ");
    AppModel& m = startWith(ours);
    QSignalSpy changed(&m, &AppModel::libraryChanged);
    const auto lookAfterEvents = [&] {
        // The watcher's events reach the loop; its look is then due on the test's clock.
        const int before = clock_->pending();
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (clock_->pending() == before && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        clock_->advance(LibraryWatcher::gatherDelay);
    };

    m.rename(m.library().profiles[0].id, QStringLiteral("Renamed in Quorvel"));
    clock_->advance(600ms);
    ASSERT_TRUE(undo_->canUndo());
    changed.clear();
    lookAfterEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(undo_->canUndo());

    const fs::path temporary = dataFolder() / ".sync";
    writeFile(temporary, LibraryFile::encoded(theirs));
    fs::rename(temporary, libraryPath());
    lookAfterEvents();
    EXPECT_EQ(m.library(), theirs);
    EXPECT_FALSE(undo_->canUndo());

    // Renamed over, the file itself is watched anew: a write in place is seen too.
    writeFile(libraryPath(), LibraryFile::encoded(ours));
    lookAfterEvents();
    EXPECT_EQ(m.library(), ours);
}

}  // namespace
}  // namespace quorvel::test
