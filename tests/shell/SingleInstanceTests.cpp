// The single-instance socket as a later launch and as misbehaving clients see it: the request
// line is answered, anything else is dropped, a silent client is dropped after the time-out
// without holding up others, and the socket belongs to the user alone.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>

#include "app/shell/SingleInstance.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

// A raw, non-blocking client of the instance's socket.
class RawClient {
public:
    explicit RawClient(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    void endSending() const { ::shutdown(fd_, SHUT_WR); }
    bool connected() const { return connected_; }
    void send(const QByteArray& bytes) const {
        ASSERT_EQ(::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL),
                  bytes.size());
    }
    // Reads what has come; `closed` once the other side has ended the connection.
    QByteArray read() {
        char chunk[256];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN)) closed_ = true;
        if (got > 0) received_.append(chunk, got);
        return received_;
    }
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

class SingleInstanceSocket : public ::testing::Test {
protected:
    void SetUp() override {
        shellApplication();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(instance.claim());
        ASSERT_TRUE(instance.isListening());
    }

    QTemporaryDir folder;
    SingleInstance instance{folder.filePath(QStringLiteral("quorvel"))};
    QSignalSpy reopened{&instance, &SingleInstance::reopenRequested};
};

TEST_F(SingleInstanceSocket, ALaterLaunchIsAnsweredWhileASilentClientWaitsToBeDropped) {
    RawClient silent(instance.socketPath());
    ASSERT_TRUE(silent.connected());
    QElapsedTimer sinceSilent;
    sinceSilent.start();

    const SingleInstance later(folder.filePath(QStringLiteral("quorvel")));
    std::future<bool> asked = std::async(std::launch::async, [&] { return later.askToReopen(); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_FALSE(silent.closed()) << "served only after the silent client was dropped";

    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.closed(); }));
    EXPECT_GE(sinceSilent.elapsed(), SingleInstance::requestTimeoutMs - 200);
    EXPECT_TRUE(silent.read().isEmpty());
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(SingleInstanceSocket, OnlyTheRequestLineIsAnswered) {
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QByteArray answer;
        bool endSending = false;
    };
    const Case cases[] = {
        {"request in pieces", {"reo", "pen\n"}, "ok\n"},
        {"another line", {"quit\n"}, ""},
        {"request without its line end, then closed", {"reopen"}, "", true},
        {"long text without a line end", {QByteArray(65, 'x')}, ""},
        {"request after a long line", {QByteArray(70, 'x') + "\nreopen\n"}, ""},
    };
    int expected = 0;
    for (const Case& test : cases) {
        RawClient client(instance.socketPath());
        ASSERT_TRUE(client.connected()) << test.name;
        for (const QByteArray& piece : test.pieces) {
            client.send(piece);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (test.endSending) client.endSending();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.closed(); })) << test.name;
        EXPECT_EQ(client.read(), test.answer) << test.name;
        if (!test.answer.isEmpty()) ++expected;
        EXPECT_EQ(reopened.count(), expected) << test.name;
    }
}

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
        EXPECT_EQ(status.st_mode & 077, 0u);
        // A second claim in the same place is refused while the first lives.
        EXPECT_FALSE(SingleInstance(base).claim());
    }
    EXPECT_FALSE(QFile::exists(socket));
    // With nobody listening a later launch gives up at its deadline.
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SingleInstance(base).askToReopen(300));
    EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
}  // namespace quorvel::test
