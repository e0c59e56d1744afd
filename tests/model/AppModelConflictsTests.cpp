// Another program and Quorvel at the library at the same time: a library still being written
// when Quorvel starts is waited for, and changes the other program made while Quorvel held
// unsaved ones leave two versions, told to the user once, who chooses which one stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
using Choice = LibraryConflict::Choice;

// Profiles of several sizes, names of several scripts.
ProfileLibrary usersLibrary(int profiles, const std::string& prefix) {
    ProfileLibrary library = bench::libraryOf(profiles, [](int i) { return 3 + (i * 11) % 29; });
    for (int i = 0; i < profiles; ++i) {
        library.profiles[static_cast<std::size_t>(i)].name =
            prefix + (i % 4 == 1 ? "Étude 東京 Жизнь Ω☕ عمل " : "Bureau – été ") +
            std::to_string(i);
    }
    return library;
}

void appendTo(const fs::path& path, const std::string& text, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

class AppModelConflictsTest : public ModelFixture {
protected:
    // The files in the library's folder whose names start so.
    std::vector<fs::path> filesNamed(const std::string& start) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataFolder())) {
            if (entry.path().filename().string().starts_with(start)) found.push_back(entry.path());
        }
        return found;
    }
    // Whether some file in the library's folder holds exactly these bytes.
    bool keptSomewhere(const std::string& bytes) const {
        for (const auto& entry : fs::directory_iterator(dataFolder())) {
            if (entry.is_regular_file() && fileBytes(entry.path()) == bytes) return true;
        }
        return false;
    }
    // Lets the model's looks at a file being written go on until it has loaded it.
    void untilLoaded(AppModel& m) {
        for (int step = 0; m.loading() && step < 100; ++step) clock_->advance(100ms);
        ASSERT_FALSE(m.loading());
    }
};

// A library another program writes in pieces while Quorvel starts: nothing is shown as the
// user's list and nothing is written until it reads whole; a quit meanwhile writes nothing.
TEST_F(AppModelConflictsTest, ALibraryStillBeingWrittenAtStartIsWaitedForAndThenLoaded) {
    const ProfileLibrary theirs = usersLibrary(40, "");
    const std::string text = LibraryFile::encoded(theirs);
    for (const bool reopens : {false, true}) {
        for (const auto pause : {600ms, 1500ms}) {
            SCOPED_TRACE(std::string(reopens ? "opened for each piece" : "kept open") + ", " +
                         std::to_string(pause.count()) + " ms");
            fs::create_directories(dataFolder());
            const std::size_t piece = text.size() / 8 + 1;
            int fd = ::open(libraryPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            const auto write = [&](int n) {
                const std::string part = text.substr(static_cast<std::size_t>(n) * piece, piece);
                if (reopens) {
                    appendTo(libraryPath(), part, O_APPEND);
                } else {
                    ASSERT_EQ(::write(fd, part.data(), part.size()),
                              static_cast<ssize_t>(part.size()));
                }
            };
            write(0);
            AppModel& m = makeModel();
            int started = 0;
            m.loadInBackground([&] { ++started; });
            for (int n = 1; n < 8; ++n) {
                clock_->advance(pause);
                EXPECT_TRUE(m.loading());
                EXPECT_TRUE(m.busy());
                EXPECT_TRUE(m.library().profiles.empty());
                EXPECT_EQ(str(m.notice()), "Another program is writing your profiles file “" +
                                               libraryPath().string() +
                                               "”. Quorvel shows your profiles as soon as it’s "
                                               "done.");
                EXPECT_FALSE(m.problem());
                EXPECT_EQ(started, 0);
                write(n);
            }
            ::close(fd);
            clock_->advance(100ms);
            EXPECT_FALSE(m.loading());
            EXPECT_EQ(m.library(), theirs);
            EXPECT_FALSE(m.notice());
            EXPECT_FALSE(m.problem());
            EXPECT_EQ(started, 1);
            EXPECT_EQ(filesNamed("profiles").size(), 1u);
            EXPECT_EQ(fileBytes(libraryPath()), text);
            fs::remove_all(dataFolder());
        }
    }
}

TEST_F(AppModelConflictsTest, AQuitWhileTheLibraryIsBeingWrittenWritesNothing) {
    const std::string half = LibraryFile::encoded(usersLibrary(6, "")).substr(0, 900);
    writeFile(libraryPath(), half);
    AppModel& m = makeModel();
    m.loadInBackground();
    clock_->advance(1s);
    ASSERT_TRUE(m.loading());
    m.saveNow();
    EXPECT_EQ(fileBytes(libraryPath()), half);
    EXPECT_EQ(filesNamed("").size(), 1u);
}

// A damaged library nobody has written for an hour is moved aside at once, as before.
TEST_F(AppModelConflictsTest, AnOldDamagedLibraryIsMovedAsideAtOnce) {
    const std::string damaged = "{\"version\":1,\"profiles\":[{\"name\":\"Wo";
    writeFile(libraryPath(), damaged);
    fs::last_write_time(libraryPath(), fs::file_time_type::clock::now() - 1h);
    AppModel& m = makeModel();
    m.loadInBackground();
    EXPECT_FALSE(m.loading());
    EXPECT_FALSE(fs::exists(libraryPath()));
    ASSERT_EQ(filesNamed("profiles (damaged ").size(), 1u);
    EXPECT_EQ(fileBytes(filesNamed("profiles (damaged ")[0]), damaged);
    EXPECT_TRUE(str(m.problem()).starts_with("Your saved profiles couldn’t be read"));
}

// What the other program does to the library while Quorvel holds an unsaved change.
struct OtherProgram {
    const char* what;
    // Its version's bytes, none when it removed the file.
    std::function<std::optional<std::string>(const fs::path&, const std::string& theirs)> act;
};

// When the save meets the other program's change.
enum class When { whileRunning, quitBeforeTheSave, quitWhileTheSaveRuns, quitAfterTheSave };

TEST_F(AppModelConflictsTest, BothVersionsAreKeptToldOnceAndTheChosenOneStays) {
    const std::vector<OtherProgram> others = {
        {"replaces it",
         [](const fs::path& path, const std::string& theirs) -> std::optional<std::string> {
             appendTo(path.parent_path() / ".sync-1234", theirs, O_TRUNC);
             fs::rename(path.parent_path() / ".sync-1234", path);
             return theirs;
         }},
        {"writes it in place",
         [](const fs::path& path, const std::string& theirs) -> std::optional<std::string> {
             appendTo(path, theirs, O_TRUNC);
             return theirs;
         }},
        {"deletes it",
         [](const fs::path& path, const std::string&) -> std::optional<std::string> {
             fs::remove(path);
             return std::nullopt;
         }},
        {"leaves it unreadable",
         [](const fs::path& path, const std::string& theirs) -> std::optional<std::string> {
             const std::string cut = theirs.substr(0, theirs.size() / 2);
             appendTo(path, cut, O_TRUNC);
             return cut;
         }},
    };
    const ProfileLibrary before = usersLibrary(12, "");
    const std::string theirText = LibraryFile::encoded(usersLibrary(15, "Sync "));
    for (const OtherProgram& other : others) {
        for (const When when : {When::whileRunning, When::quitBeforeTheSave,
                                When::quitWhileTheSaveRuns, When::quitAfterTheSave}) {
            for (const Choice choice : {Choice::quorvels, Choice::otherProgram}) {
                SCOPED_TRACE(std::string(other.what) + ", case " +
                             std::to_string(static_cast<int>(when)) +
                             (choice == Choice::quorvels ? ", Quorvel's chosen"
                                                         : ", the other program's chosen"));
                fs::create_directories(dataFolder());
                LibraryFile(libraryPath()).save(before);
                auto held = std::make_shared<HeldFileWorker>();
                fileWorker_ = when == When::quitWhileTheSaveRuns ? held : nullptr;
                AppModel* m = &makeModel();
                m->load();
                m->rename(m->library().profiles[4].id, QStringLiteral("Renamed in Quorvel"));
                const ProfileLibrary ours = m->library();
                const std::string ourText = LibraryFile::encoded(ours);

                std::optional<std::string> theirs;
                if (when == When::quitWhileTheSaveRuns) {
                    clock_->advance(600ms);  // the save is on the worker, not done yet
                    theirs = other.act(libraryPath(), theirText);
                    m->saveNow();
                    held->finish();  // a follow-up that would run after all tells nothing
                } else {
                    theirs = other.act(libraryPath(), theirText);
                    if (when == When::quitBeforeTheSave) {
                        m->saveNow();
                    } else {
                        clock_->advance(600ms);
                    }
                }
                const bool quit =
                    when == When::quitBeforeTheSave || when == When::quitWhileTheSaveRuns;
                // The run that quit could tell nothing; the next start tells it without a click.
                const bool unreadable = theirs && *theirs != theirText;
                if (quit) {
                    EXPECT_TRUE(m->conflicts().empty());
                    fileWorker_ = nullptr;
                    m = &makeModel();
                    m->loadInBackground();
                    untilLoaded(*m);
                }
                ASSERT_EQ(m->conflicts().size(), 1u);
                const LibraryConflict conflict = m->conflicts()[0];
                EXPECT_EQ(conflict.fromLastRun, quit);
                EXPECT_EQ(fileBytes(conflict.copy), ourText);
                EXPECT_EQ(filesNamed("profiles (Quorvel ").size(), 1u);
                // An unreadable file met at a start is moved aside as damaged, as any other.
                const bool movedAtStart = unreadable && quit;
                EXPECT_EQ(m->problem().has_value(), movedAtStart);
                if (theirs && !movedAtStart) {
                    EXPECT_EQ(fileBytes(libraryPath()), *theirs);
                }
                const std::string message = m->conflictMessage(conflict).toStdString();
                EXPECT_NE(message.find(conflict.copy.filename().string()), std::string::npos);
                EXPECT_NE(message.find(dataFolder().string()), std::string::npos);

                QSignalSpy changes(m, &AppModel::conflictsChanged);
                m->resolveConflict(conflict.copy, choice);
                untilLoaded(*m);
                EXPECT_TRUE(m->conflicts().empty());
                EXPECT_EQ(changes.count(), 1);
                // Neither version lost a byte.
                EXPECT_TRUE(keptSomewhere(ourText));
                if (theirs) {
                    EXPECT_TRUE(keptSomewhere(*theirs));
                }
                EXPECT_FALSE(m->hasUnsavedChanges());
                if (choice == Choice::quorvels) {
                    EXPECT_EQ(fileBytes(libraryPath()), ourText);
                    EXPECT_EQ(m->library(), ours);
                    if (theirs && !movedAtStart) {
                        ASSERT_EQ(filesNamed("profiles (other program ").size(), 1u);
                        const fs::path kept = filesNamed("profiles (other program ")[0];
                        EXPECT_EQ(fileBytes(kept), *theirs);
                        EXPECT_EQ(str(m->notice()),
                                  "Quorvel now goes on with its own version of your profiles. "
                                  "The other program’s version was kept as “" +
                                      kept.filename().string() + "” in “" + dataFolder().string() +
                                      "”.");
                    }
                } else if (theirs == theirText) {
                    EXPECT_EQ(fileBytes(libraryPath()), theirText);
                    EXPECT_TRUE(LibraryFile::encoded(m->library()) == theirText);
                    EXPECT_EQ(str(m->notice()),
                              "Quorvel now goes on with the other program’s version of your "
                              "profiles. Its own version stays as “" +
                                  conflict.copy.filename().string() + "” in “" +
                                  dataFolder().string() + "”.");
                } else {
                    // Removed: no file, and no profiles. Unreadable: read as at a start, so
                    // moved aside as damaged once nobody writes it, and said so.
                    EXPECT_FALSE(fs::exists(libraryPath()));
                    EXPECT_TRUE(m->library().profiles.empty());
                    EXPECT_EQ(filesNamed("profiles (damaged ").size(), theirs ? 1u : 0u);
                }

                // A quit and a start later, nothing is asked again and the choice holds.
                if (when == When::quitAfterTheSave) {
                    const std::string chosen = fileBytes(libraryPath());
                    m->saveNow();
                    m = &makeModel();
                    m->loadInBackground();
                    untilLoaded(*m);
                    EXPECT_TRUE(m->conflicts().empty());
                    EXPECT_EQ(fileBytes(libraryPath()), chosen);
                }
                model_.reset();
                fs::remove_all(dataFolder());
            }
        }
    }
}

// A conflict told while Quorvel ran is not told again at the next start, chosen or not.
TEST_F(AppModelConflictsTest, AConflictToldIsNotToldAgain) {
    fs::create_directories(dataFolder());
    LibraryFile(libraryPath()).save(usersLibrary(5, ""));
    AppModel& m = makeModel();
    m.load();
    m.rename(m.library().profiles[0].id, QStringLiteral("Changed"));
    appendTo(libraryPath(), LibraryFile::encoded(usersLibrary(3, "Sync ")), O_TRUNC);
    clock_->advance(600ms);
    ASSERT_EQ(m.conflicts().size(), 1u);
    m.saveNow();

    AppModel& next = makeModel();
    next.load();
    EXPECT_TRUE(next.conflicts().empty());
    EXPECT_EQ(filesNamed("profiles (Quorvel ").size(), 1u);
}

// A copy the user moved away or removed before the next start needs no choice, and names that
// are not Quorvel's copies in the library's folder are never taken from the user defaults.
TEST_F(AppModelConflictsTest, OnlyCopiesStillThereAreToldAtTheNextStart) {
    const ProfileLibrary ours = usersLibrary(5, "");
    fs::create_directories(dataFolder());
    LibraryFile(libraryPath()).save(ours);
    AppModel& m = makeModel();
    m.load();
    m.rename(m.library().profiles[0].id, QStringLiteral("Changed"));
    appendTo(libraryPath(), LibraryFile::encoded(usersLibrary(3, "Sync ")), O_TRUNC);
    m.saveNow();
    const std::vector<fs::path> copies = filesNamed("profiles (Quorvel ");
    ASSERT_EQ(copies.size(), 1u);
    fs::rename(copies[0], dataFolder() / "mine.json");

    AppModel& next = makeModel();
    next.load();
    EXPECT_TRUE(next.conflicts().empty());
    EXPECT_TRUE(fs::exists(dataFolder() / "mine.json"));
}

}  // namespace
}  // namespace quorvel::test
