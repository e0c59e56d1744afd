// The model's file work away from the main thread: the library loaded at start-up and written
// after changes by a file worker, with nothing acting on the library before it is there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <deque>
#include <mutex>

#include "app/model/ThreadFileWorker.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AppModelFileWorkTest : public ModelFixture {
protected:
    AppModel& modelWithHeldWorker() {
        fileWorker_ = worker_;
        return makeModel();
    }
    std::shared_ptr<HeldFileWorker> worker_ = std::make_shared<HeldFileWorker>();
};

TEST_F(AppModelFileWorkTest, UntilTheLibraryIsThereNothingActsOnItAndQuitWritesNothing) {
    const std::string bytes =
        R"({"version":1,"profiles":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Work"}]})";
    writeFile(libraryPath(), bytes);
    AppModel& m = modelWithHeldWorker();
    m.loadInBackground();
    EXPECT_TRUE(m.loading());
    EXPECT_TRUE(m.busy());
    EXPECT_TRUE(m.current().has_value());  // the Dock is read at once

    addProfile("Made while loading", layoutOf({"Finder"}));
    EXPECT_TRUE(m.library().isEmpty());
    m.scheduleSave();
    EXPECT_FALSE(m.hasPendingSave());
    m.saveNow();  // a quit now: the load ends first, then nothing is written
    EXPECT_TRUE(m.loading());
    EXPECT_EQ(fileBytes(libraryPath()), bytes);

    worker_->finish();
    EXPECT_FALSE(m.loading());
    EXPECT_FALSE(m.busy());
    EXPECT_EQ(names(), std::vector<std::string>{"Work"});
    EXPECT_FALSE(m.problem().has_value());
}

TEST_F(AppModelFileWorkTest, ALibraryThatFailsToLoadIsReportedAsAtStartUp) {
    // Damaged long ago: nobody is writing it any more.
    writeFile(libraryPath(), "{not json");
    fs::last_write_time(libraryPath(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    AppModel& m = modelWithHeldWorker();
    m.loadInBackground();
    worker_->finish();
    EXPECT_FALSE(m.readOnly());
    EXPECT_TRUE(str(*m.problem()).starts_with("Your saved profiles couldn’t be read"));
    EXPECT_FALSE(fs::exists(libraryPath()));

    fs::remove_all(dataFolder());
    fs::create_directories(libraryPath());  // a folder where the file should be
    AppModel& other = modelWithHeldWorker();
    other.loadInBackground();
    worker_->finish();
    EXPECT_TRUE(other.readOnly());
    EXPECT_TRUE(str(*other.problem()).starts_with("Your profiles couldn’t be opened: "));
}

TEST_F(AppModelFileWorkTest, TheDebouncedSaveIsWrittenByTheWorkerAndQuitWaitsForIt) {
    AppModel& m = modelWithHeldWorker();
    m.loadInBackground();
    worker_->finish();
    QSignalSpy written(&m, &AppModel::libraryWritten);
    addProfile("First", layoutOf({"Finder"}));
    m.scheduleSave();
    clock_->advance(600ms);
    EXPECT_FALSE(m.hasPendingSave());
    EXPECT_FALSE(fs::exists(libraryPath()));  // encoded, waiting for the worker

    addProfile("Second", layoutOf({"Finder"}));
    m.saveNow();  // quit: after the write in flight, never beside it
    EXPECT_EQ(LibraryFile(libraryPath()).load().count(), 2u);
    // The follow-up of the write in flight ran at the quit, which the loop may never reach again.
    EXPECT_EQ(written.count(), 2);
    worker_->finish();
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(LibraryFile(libraryPath()).load().count(), 2u);
}

// Each profile's text is made after the load, a slice of the event loop at a time: edits and a
// save in between must still write what writing the whole library afresh gives.
TEST_F(AppModelFileWorkTest, TextsMadeAfterTheLoadNeverChangeWhatIsWritten) {
    {
        AppModel& writer = makeModel();
        writer.load();
        for (int i = 0; i < 40; ++i) {
            addProfile("Profile " + std::to_string(i), layoutOf({"Finder", "Mail", "Notes"}));
        }
        writer.saveNow();
    }
    AppModel& m = modelWithHeldWorker();
    m.loadInBackground();
    worker_->finish();
    ASSERT_EQ(m.library().count(), 40u);
    m.rename(m.library().profiles[39].id, QStringLiteral("Renamed before its text"));
    m.switchTo(m.library().profiles[20].id);
    for (int slice = 0; slice < 100 && clock_->pending() > 0; ++slice) clock_->advance(0ms);
    m.rename(m.library().profiles[0].id, QStringLiteral("Renamed after its text"));
    m.saveNow();
    worker_->finish();
    EXPECT_EQ(fileBytes(libraryPath()), LibraryFile::encoded(m.library()));
}

// The model keeps each profile's text in the file and its signature for matching until the
// profile changes: after every kind of edit the file must hold what writing the whole library
// afresh gives, and matching must find what it finds with nothing kept.
TEST_F(AppModelFileWorkTest, AfterEveryEditTheFileAndTheMatchAreAsIfWorkedOutAfresh) {
    AppModel& m = makeModel();
    m.load();
    const Uuid work = addProfile("Work", layoutOf({"Finder", "Mail"}));
    const Uuid home = addProfile("Home", layoutOf({"Finder", "Music"}));
    auto idOf = [](const auto& profile) {
        return profile ? std::optional(profile->id) : std::nullopt;
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first save", [] {}},
        {"switch", [&] { m.switchTo(home); }},
        {"rename", [&] { m.rename(work, QStringLiteral("Office")); }},
        {"symbol", [&] { m.setSymbol(work, QStringLiteral("star")); }},
        {"update",
         [&] {
             setDock({"Finder", "Notes"});
             m.refreshFromSystem();
             m.updateFromCurrentDock(home);
         }},
        {"undo the update", [&] { undo_->undo(); }},
        {"save the Dock", [&] { m.saveCurrentDock(); }},
        {"duplicate", [&] { m.duplicate(home); }},
        {"move", [&] { m.move({0}, 4); }},
        {"delete", [&] { m.deleteProfiles({home}); }},
        {"undo the delete", [&] { undo_->undo(); }},
        {"edit in place",
         [&] {
             m.editLibrary([](ProfileLibrary& library) {
                 library.profiles.front().name = "Changed in place";
                 library.profiles.back().layout = layoutOf({"Finder", "Notes"});
             });
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        m.saveNow();
        EXPECT_EQ(fileBytes(libraryPath()), LibraryFile::encoded(m.library())) << name;
        ASSERT_TRUE(m.current().has_value()) << name;
        EXPECT_EQ(idOf(m.profileMatching(*m.current())),
                  idOf(m.library().matching(*m.current(), &m.locator())))
            << name;
    }
}

TEST(ThreadFileWorker, RunsOnePieceAtATimeInOrderAndHandsTheFollowUpsBack) {
    // The follow-ups need an event loop's thread to be handed to.
    ensureTestEnvironment(TestApplication::core);
    ThreadFileWorker worker;
    std::mutex mutex;
    std::vector<int> started, finished;
    std::vector<bool> followUpsOnMain;
    bool overlapped = false;
    int running = 0;
    for (int i = 0; i < 20; ++i) {
        worker.run(
            [&, i] {
                {
                    std::lock_guard lock(mutex);
                    overlapped = overlapped || running > 0;
                    ++running;
                    started.push_back(i);
                }
                QThread::usleep(500);
                std::lock_guard lock(mutex);
                --running;
                finished.push_back(i);
            },
            [&] { followUpsOnMain.push_back(QThread::currentThread() == qApp->thread()); });
    }
    worker.wait();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(finished.size(), 20u);
        EXPECT_FALSE(overlapped);
        EXPECT_TRUE(std::is_sorted(started.begin(), started.end()));
    }
    EXPECT_TRUE(followUpsOnMain.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(followUpsOnMain, std::vector<bool>(20, true));
}

}  // namespace
}  // namespace quorvel::test
