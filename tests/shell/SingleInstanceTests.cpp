// The single-instance socket as a later launch and as misbehaving clients see it: the request
// line is answered, anything else is dropped, a silent client is dropped after the time-out
// without holding up others, and the socket belongs to the user alone.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include "app/shell/SingleInstance.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel::test {
namespace {

// A raw, non-blocking client of the instance's socket.
class RawClient {
public:
    // Connects at once. On a Unix stream socket the connection can be made before the instance
    // accepts it, so `connected()` needs no turn of the event loop, while an answer does.
    explicit RawClient(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The zeroed structure supplies the null that ends the path, as the copy below takes only
        // the path's own bytes.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    // Closes only the sending half: the instance sees the end of the input, while an answer could
    // still be read here.
    void endSending() const { ::shutdown(fd_, SHUT_WR); }
    bool connected() const { return connected_; }
    void send(const QByteArray& bytes) const {
        // The instance may already have dropped this client. MSG_NOSIGNAL turns the SIGPIPE that
        // would end the test program into an error, which the assertion reports. A failed
        // assertion leaves only this function, not the calling test.
        ASSERT_EQ(::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL),
                  bytes.size());
    }
    // Reads what has come; `closed` once the other side has ended the connection.
    QByteArray read() {
        char chunk[256];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        // Zero bytes mean an orderly end and EAGAIN only that nothing has come yet; any other
        // error, such as a reset, counts as the end too.
        if (got == 0 || (got < 0 && errno != EAGAIN)) closed_ = true;
        if (got > 0) received_.append(chunk, got);
        return received_;
    }
    // The end of a connection shows only through a read, so this reads first. Bytes that come
    // before the end are kept in `received_`, so polling this loses no answer: one call takes
    // "ok\n", a later one sees the end.
    bool closed() {
        read();
        return closed_;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    QByteArray received_;
};

// Each test gets a claimed, listening instance in a folder of its own and a spy that counts its
// reopen requests. The instance lives on the test's thread, so it serves clients only while a test
// runs the event loop.
class SingleInstanceSocket : public ::testing::Test {
protected:
    void SetUp() override {
        shellApplication();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(instance.claim());
        ASSERT_TRUE(instance.isListening());
    }

    // The order of these members matters: the instance takes its path from the folder and the spy
    // watches the instance. They are destroyed in reverse, so the instance is gone before its
    // folder is deleted.
    QTemporaryDir folder;
    SingleInstance instance{folder.filePath(QStringLiteral("quorvel"))};
    QSignalSpy reopened{&instance, &SingleInstance::reopenRequested};
};

// The silent client connects first and stays connected, so an instance that served its clients
// strictly one after another would keep the later launch waiting until the time-out.
TEST_F(SingleInstanceSocket, ALaterLaunchIsAnsweredWhileASilentClientWaitsToBeDropped) {
    RawClient silent(instance.socketPath());
    ASSERT_TRUE(silent.connected());
    QElapsedTimer sinceSilent;
    sinceSilent.start();

    const SingleInstance later(folder.filePath(QStringLiteral("quorvel")));
    // askToReopen waits for an answer that the instance can give only from this thread's event
    // loop. Called directly here it would block that loop, so it runs on another thread.
    std::future<bool> asked = std::async(std::launch::async, [&] { return later.askToReopen(); });
    // Waiting zero seconds merely polls the future, which leaves qWaitFor free to process the
    // instance's events between checks.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_FALSE(silent.closed()) << "served only after the silent client was dropped";

    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.closed(); }));
    // The bound lies 200 ms below the time-out, to allow for timers and clocks that do not agree
    // exactly.
    EXPECT_GE(sinceSilent.elapsed(), SingleInstance::requestTimeoutMs - 200);
    EXPECT_TRUE(silent.read().isEmpty());
    // Dropping the silent client must not count as a request, so the total stays at the one from
    // the later launch.
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(SingleInstanceSocket, OnlyTheRequestLineIsAnswered) {
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QByteArray answer;
        bool endSending = false;
    };
    // "reo" and "pen\n" must be joined into one request. The end of the input does not stand in
    // for a line end, and a proper request behind an overlong line (70 characters, then
    // "\nreopen\n") is not picked out.
    const Case cases[] = {
        {"request in pieces", {"reo", "pen\n"}, "ok\n"},
        {"another line", {"quit\n"}, ""},
        {"request without its line end, then closed", {"reopen"}, "", true},
        {"long text without a line end", {QByteArray(65, 'x')}, ""},
        {"request after a long line", {QByteArray(70, 'x') + "\nreopen\n"}, ""},
    };
    // A running total, as the spy is never cleared: the first case raises it to 1, and the refused
    // ones after it must leave it there.
    int expected = 0;
    for (const Case& test : cases) {
        RawClient client(instance.socketPath());
        ASSERT_TRUE(client.connected()) << test.name;
        for (const QByteArray& piece : test.pieces) {
            client.send(piece);
            // Lets the instance read this piece before the next is sent; otherwise "reo" and
            // "pen\n" could arrive together and the joining would go untested.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (test.endSending) client.endSending();
        // The instance ends the connection in every case, answered or not. Waiting for that end
        // also collects the whole answer for the comparison below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.closed(); })) << test.name;
        EXPECT_EQ(client.read(), test.answer) << test.name;
        if (!test.answer.isEmpty()) ++expected;
        EXPECT_EQ(reopened.count(), expected) << test.name;
    }
}

// The inner block bounds the life of the instance, so the checks after it see what its destructor
// leaves behind.
TEST(SingleInstance, TheSocketIsTheUsersAloneReplacesAStaleOneAndGoesWithTheInstance) {
    shellApplication();
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("quorvel"));
    QString socket;
    {
        // What an instance that died left behind.
        QFile stale(base + QStringLiteral(".socket"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance instance(base);
        socket = instance.socketPath();
        ASSERT_TRUE(instance.claim());
        ASSERT_TRUE(instance.isListening());
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        // 077 covers the group's and others' bits: a mode of 0600 or 0700 passes, 0644 does not.
        EXPECT_EQ(status.st_mode & 077, 0u);
        // A second claim in the same place is refused while the first lives.
        EXPECT_FALSE(SingleInstance(base).claim());
    }
    EXPECT_FALSE(QFile::exists(socket));
    // With nobody listening a later launch gives up at its deadline.
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SingleInstance(base).askToReopen(300));
    // Well above the 300 ms asked for, so a slow machine passes, but a wait that ignored the
    // deadline for seconds would not.
    EXPECT_LT(timer.elapsed(), 2000);
}

// Where the lock and the socket live without a usable runtime folder: never under a name of a
// shared folder that another user could take first.
TEST(SingleInstance, WithoutARuntimeFolderTheLockLivesInAFolderOfTheUsersOwn) {
    shellApplication();
    const QString uid = QString::number(::getuid());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Quorvel");
    struct Case {
        const char* name;
        // Runs after the environment is set and before the instance is made, so the instance meets
        // the prepared folder when it chooses its place.
        std::function<void(const QString& shared, const QString& own)> arrange;
        bool inTemporaryFolder;  // else in the settings folder
        mode_t mode = 0700;      // of the folder in the temporary folder
    };
    const std::vector<Case> cases = {
        {"nothing there yet", [](const QString&, const QString&) {}, true},
        {"the folder is the user's already, readable by others",
         [](const QString&, const QString& own) {
             ::mkdir(QFile::encodeName(own).constData(), 0755);
         },
         true, 0755},
        {"another user took the instance's names in the shared folder",
         [&](const QString& shared, const QString&) {
             // The names the instance once used there, taken first by someone else.
             const QString taken = shared + QLatin1Char('/') +
                                   QFileInfo(SingleInstance::defaultBasePath()).fileName();
             // Folders under both names stand in for another user's entries, which a test running
             // as one user cannot create: neither a lock file nor a socket can be made where a
             // folder is.
             QDir().mkdir(taken + QStringLiteral(".lock"));
             QDir().mkdir(taken + QStringLiteral(".socket"));
         },
         true},
        {"the folder is writable by others",
         [](const QString&, const QString& own) {
             // The mode passed when making a folder is cut by the umask, so the write bits for
             // others need the separate chmod.
             QDir().mkdir(own);
             ::chmod(QFile::encodeName(own).constData(), 0777);
         },
         false},
        {"the folder is a link to a folder of the user's",
         [](const QString& shared, const QString& own) {
             // The target belongs to the user and has mode 0700, so the link itself is the only
             // reason left to refuse the folder.
             QDir().mkdir(shared + QStringLiteral("/elsewhere"));
             ::chmod(QFile::encodeName(shared + QStringLiteral("/elsewhere")).constData(), 0700);
             QFile::link(shared + QStringLiteral("/elsewhere"), own);
         },
         false},
        {"a file has the folder's name",
         [](const QString&, const QString& own) {
             QFile file(own);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new shared folder for each case, with the open, sticky mode 01777 that /tmp usually
        // has, so nothing from one case is met by the next.
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        EnvironmentGuard environment;
        environment.unset("XDG_RUNTIME_DIR");
        environment.set("TMPDIR", shared.path().toStdString());
        // For user id 1000 this is "quorvel-1000" inside the shared folder.
        const QString own = shared.path() + QStringLiteral("/quorvel-") + uid;
        test.arrange(shared.path(), own);

        // Lives until the end of the loop body. The cases that fall back to the settings folder
        // all share it, so the lock must be released before the next one claims.
        SingleInstance instance;
        const QString folder = QFileInfo(instance.lockPath()).path();
        EXPECT_EQ(folder, test.inTemporaryFolder ? own : config);
        ASSERT_TRUE(instance.claim());
        EXPECT_TRUE(instance.isListening());
        if (test.inTemporaryFolder) {
            struct stat status {};
            // lstat does not follow links, so a link to a folder would fail the S_ISDIR check
            // instead of passing as its target.
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            // A folder that was already there keeps its 0755, as reading by others is accepted;
            // one the instance makes gets 0700.
            EXPECT_EQ(status.st_mode & 07777, test.mode);
            EXPECT_EQ(status.st_uid, ::getuid());
        }
        EXPECT_FALSE(SingleInstance().claim());
    }

    // A runtime folder that others may write to is no place for the lock either.
    QTemporaryDir shared;
    // Only the path is asked for here and nothing is claimed: with a runtime folder of mode 0777
    // the answer must be the user's folder under TMPDIR.
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
    EnvironmentGuard environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path().toStdString());
    environment.set("TMPDIR", shared.path().toStdString());
    EXPECT_EQ(QFileInfo(SingleInstance::defaultBasePath()).path(),
              shared.path() + QStringLiteral("/quorvel-") + uid);
}

// A launch from a terminal may see a runtime folder that one from the desktop does not, or
// another one: they are still one Quorvel, and the later asks the first to reopen.
TEST(SingleInstance, LaunchesThatSeeDifferentRuntimeFoldersAreOneInstance) {
    shellApplication();
    QTemporaryDir temporary;
    QTemporaryDir firstRuntime;
    QTemporaryDir laterRuntime;
    for (const QTemporaryDir* runtime : {&firstRuntime, &laterRuntime}) {
        ASSERT_TRUE(runtime->isValid());
        ::chmod(QFile::encodeName(runtime->path()).constData(), 0700);
    }
    // Named variables, because the cases below hold bare pointers into these bytes.
    const QByteArray first = QFile::encodeName(firstRuntime.path());
    const QByteArray later = QFile::encodeName(laterRuntime.path());
    EnvironmentGuard environment;
    // Both launches see the same TMPDIR, so the runtime folder is all that differs between them.
    environment.set("TMPDIR", temporary.path().toStdString());
    struct Case {
        const char* name;
        const char* firstRuntime;  // none: the variable is unset
        const char* laterRuntime;
    };
    const Case cases[] = {
        {"the later launch sees no runtime folder", first.constData(), nullptr},
        {"only the later launch sees one", nullptr, later.constData()},
        {"each sees its own", first.constData(), later.constData()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        environment.assign("XDG_RUNTIME_DIR", test.firstRuntime);
        SingleInstance running;
        ASSERT_TRUE(running.claim());
        ASSERT_TRUE(running.isListening());
        QSignalSpy reopened{&running, &SingleInstance::reopenRequested};

        // The variable changes between the two constructions, so one process plays both launches,
        // each with its own view of the environment.
        environment.assign("XDG_RUNTIME_DIR", test.laterRuntime);
        SingleInstance launch;
        EXPECT_FALSE(launch.claim());
        EXPECT_TRUE(launch.heldByQuorvel());
        std::future<bool> asked =
            std::async(std::launch::async, [&] { return launch.askToReopen(1000); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_TRUE(asked.get());
        // The spy is made anew for each case, so the count is 1 every time and not a running
        // total.
        EXPECT_EQ(reopened.count(), 1);
    }
}

// A refused claim alone does not tell who holds the name; heldByQuorvel separates a running
// instance, which can be asked to reopen, from a stray file or folder. The first instance has its
// own block so that its lock is gone before the cases put something else under that name.
TEST(SingleInstance, ALockNameHeldByAnythingButAQuorvelIsToldApart) {
    shellApplication();
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("quorvel"));
    {
        SingleInstance first(base);
        ASSERT_TRUE(first.claim());
        SingleInstance later(base);
        EXPECT_FALSE(later.claim());
        EXPECT_TRUE(later.heldByQuorvel());
    }
    const QString lock = base + QStringLiteral(".lock");
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"a folder", [&] { QDir().mkdir(lock); }},
        {"a file that is no lock",
         [&] {
             QFile file(lock);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a lock\n");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.arrange();
        SingleInstance later(base);
        EXPECT_FALSE(later.claim());
        EXPECT_FALSE(later.heldByQuorvel());
        // One of these two calls does the work in each case, the other fails without effect. The
        // folder has to go, or the next case could not open a file of that name for writing.
        QFile::remove(lock);
        QDir().rmdir(lock);
    }
}

}  // namespace
}  // namespace quorvel::test
