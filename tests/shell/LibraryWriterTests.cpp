// The real program while another program writes the library file, as editors and sync tools do:
// a start that reads half a file waits for the whole one instead of judging it damaged, and a
// library put in its place while it runs is still there after it quits.
#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "base/Files.h"
#include "bench/LibraryFixture.h"
#include "core/profiles/LibraryFile.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes the same text into the file over and over, as a tool that writes in place does:
// truncated first, then written in four parts a millisecond apart, a few milliseconds' rest
// between two writes. A reader often finds part of it.
class InPlaceWriter {
public:
    InPlaceWriter(fs::path path, std::string text)
        : path_(std::move(path)), text_(std::move(text)), thread_([this] { loop(); }) {}
    InPlaceWriter(const InPlaceWriter&) = delete;
    InPlaceWriter& operator=(const InPlaceWriter&) = delete;
    ~InPlaceWriter() { stop(); }

    // Ends after the write under way, so the file is left whole.
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int writes() const { return writes_; }

private:
    void loop() {
        const std::size_t part = (text_.size() + 3) / 4;
        while (!stopping_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) return;
            for (std::size_t at = 0; at < text_.size(); at += part) {
                const std::size_t size = std::min(part, text_.size() - at);
                if (::write(fd, text_.data() + at, size) != static_cast<ssize_t>(size)) break;
                std::this_thread::sleep_for(1ms);
            }
            ::close(fd);
            ++writes_;
            std::this_thread::sleep_for(3ms);
        }
    }

    fs::path path_;
    std::string text_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> writes_ = 0;
    std::thread thread_;
};

ProfileLibrary libraryOf(int profiles) {
    ProfileLibrary library;
    for (int i = 0; i < profiles; ++i) {
        library.add(Profile(Uuid::random(), "Set-up " + std::to_string(i + 1),
                            Profile::defaultSymbol, layoutOf({"Finder", "Mail", "Safari"}),
                            800000000.0 + i));
    }
    return library;
}

bool anyDamagedCopy(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("profiles (damaged")) return true;
    }
    return false;
}

TEST(LibraryBeingWritten, StartsNeverMoveItAsideAndFindEveryProfile) {
    shellApplication();
    const fs::path path = LibraryFile::pathInApplicationSupport("Quorvel");
    fs::create_directories(path.parent_path());
    const ProfileLibrary library = libraryOf(30);
    const std::string expected = "The library is loaded: 30 profiles";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("quorvel.model.debug=true"));
    InPlaceWriter writer(path, LibraryFile::encoded(library));
    for (int start = 1; start <= 20; ++start) {
        SCOPED_TRACE(start);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVEL_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted());
        std::string log;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (log.find("The library is loaded") == std::string::npos &&
               program.state() == QProcess::Running && std::chrono::steady_clock::now() < giveUp) {
            program.waitForReadyRead(100);
            log += program.readAllStandardError().toStdString();
        }
        EXPECT_NE(log.find(expected), std::string::npos) << log;
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(anyDamagedCopy(path.parent_path()));
    }
    writer.stop();
    EXPECT_GT(writer.writes(), 20);
    EXPECT_EQ(LibraryFile(path).load(), library);
}

// Starts the program, straight so that a signal reaches it, and waits until it has read its
// library.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& loadedLine) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("quorvel.model.debug=true"));
        program_.setProcessEnvironment(environment);
        program_.start(QStringLiteral(QUORVEL_PROGRAM), {});
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        while (log_.find(loadedLine) == std::string::npos &&
               program_.state() != QProcess::NotRunning &&
               std::chrono::steady_clock::now() < giveUp) {
            program_.waitForReadyRead(100);
            log_ += program_.readAllStandardError().toStdString();
        }
    }
    bool loaded(const std::string& loadedLine) const {
        return log_.find(loadedLine) != std::string::npos;
    }
    // Ends it with SIGTERM, as the session does at log-out; its log.
    std::string terminate() {
        program_.terminate();
        program_.waitForFinished(30000);
        log_ += program_.readAllStandardError().toStdString();
        return log_;
    }
    bool endedWell() const {
        return program_.state() == QProcess::NotRunning &&
               program_.exitStatus() == QProcess::NormalExit && program_.exitCode() == 0;
    }

private:
    QProcess program_;
    std::string log_;
};

void writeAt(const fs::path& path, const std::string& text, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// A library of 400 profiles is replaced by another program while Quorvel runs (a copy renamed
// over it, or copied into it), then Quorvel is ended: the other program's library stays.
TEST(LibraryReplacedWhileRunning, QuitLeavesTheOtherProgramsLibraryAsItIs) {
    shellApplication();
    const fs::path path = LibraryFile::pathInApplicationSupport("Quorvel");
    ProfileLibrary ours = bench::libraryOf(400, [](int i) { return 2 + (i * 13) % 41; });
    for (std::size_t i = 0; i < ours.profiles.size(); ++i) {
        const int n = static_cast<int>(i);
        ours.profiles[i].name = i % 5 == 2 ? bench::longName(n) : "Arbeit " + std::to_string(n);
    }
    ProfileLibrary theirs = ours;
    for (Profile& profile : theirs.profiles) profile.name = "Home – " + profile.name.substr(0, 30);
    const std::string ourText = LibraryFile::encoded(ours);
    const std::string theirText = LibraryFile::encoded(theirs);
    const std::string loadedLine = "The library is loaded: 400 profiles";

    for (bool renamedOver : {true, false}) {
        SCOPED_TRACE(renamedOver ? "a copy renamed over it" : "copied into it");
        fs::remove_all(path.parent_path());
        fs::create_directories(path.parent_path());
        writeAt(path, ourText, O_CREAT | O_TRUNC);

        RunningProgram program(loadedLine);
        ASSERT_TRUE(program.loaded(loadedLine)) << program.terminate();
        if (renamedOver) {
            const fs::path temporary = path.parent_path() / "profiles.json.copy";
            writeAt(temporary, theirText, O_CREAT | O_TRUNC);
            fs::rename(temporary, path);
        } else {
            writeAt(path, theirText, O_TRUNC);
        }
        const std::string log = program.terminate();
        EXPECT_TRUE(program.endedWell()) << log;
        EXPECT_TRUE(files::readWhole(path, "read") == theirText)
            << "the file holds Quorvel's copy again";
        // With nothing to save, nothing is written beside it either.
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("profiles ("))
                << entry.path();
        }
    }
}

// A sync tool or a script writes a library of 400 profiles in place while Quorvel starts: cut to
// nothing, then eight pieces with pauses of 0.8 s, the file kept open or opened again for each
// piece. Quorvel waits for it and loads it whole; nothing is moved aside or written.
TEST(LibraryBeingWritten, AWriterThatPausesBetweenPiecesIsWaitedFor) {
    shellApplication();
    const fs::path path = LibraryFile::pathInApplicationSupport("Quorvel");
    // Some 1.4 MB, as 400 profiles of a few tiles each are.
    ProfileLibrary library = bench::libraryOf(400, [](int i) { return 1 + i % 2; });
    for (std::size_t i = 0; i < library.profiles.size(); ++i) {
        library.profiles[i].name = "Büro " + std::to_string(i);
    }
    const std::string text = LibraryFile::encoded(library);
    const std::string loadedLine = "The library is loaded: 400 profiles";
    for (const bool reopens : {false, true}) {
        SCOPED_TRACE(reopens ? "opened again for each piece" : "kept open");
        fs::remove_all(path.parent_path());
        fs::create_directories(path.parent_path());
        writeAt(path, LibraryFile::encoded(libraryOf(3)), O_CREAT | O_TRUNC);
        int fd = ::open(path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::thread writer([&] {
            const std::size_t piece = text.size() / 8 + 1;
            for (std::size_t at = 0; at < text.size(); at += piece) {
                const std::string part = text.substr(at, piece);
                if (reopens) {
                    writeAt(path, part, O_APPEND);
                } else if (::write(fd, part.data(), part.size()) !=
                           static_cast<ssize_t>(part.size())) {
                    return;
                }
                std::this_thread::sleep_for(800ms);
            }
        });
        RunningProgram program(loadedLine);
        writer.join();
        ::close(fd);
        const bool loaded = program.loaded(loadedLine);
        const std::string log = program.terminate();
        EXPECT_TRUE(loaded) << log;
        EXPECT_TRUE(program.endedWell()) << log;
        EXPECT_TRUE(files::readWhole(path, "read") == text) << "the writer's library changed";
        EXPECT_FALSE(anyDamagedCopy(path.parent_path()));
    }
}

}  // namespace
}  // namespace quorvel::test
