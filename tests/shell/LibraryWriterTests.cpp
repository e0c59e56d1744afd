// The real program started again and again while another program rewrites the library file in
// place, as editors and sync tools do: a start that reads half a file waits for the whole one
// instead of judging it damaged.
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

}  // namespace
}  // namespace quorvel::test
