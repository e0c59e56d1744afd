// The network module as the application loads it: the real one sends, and one that cannot be
// had makes a check fail with the update layer's own error and the probe with its alert, never
// a crash.
#include <QFile>

#include "platform/HttpReply.h"
#include "platform/NetworkModule.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/UpdateBannerController.h"
#include "updater/Updater.h"

namespace quorvel::test {
namespace {

class NetworkModuleCheck : public UpdaterFixture {
protected:
    NetworkModuleCheck() { QCoreApplication::setApplicationVersion(QStringLiteral("2.1")); }

    // A probe from "Check for Updates…" over `client`, ended: its alert, or empty when it went
    // on to the update layer.
    QStringList probeOver(HttpClient& client) {
        auto recording = std::make_unique<RecordingUserDriver>();
        UpdateBannerController controller(true, banner, std::move(recording), configuration, client,
                                          *settings);
        QStringList alerts;
        Updater probing(controller, client,
                        [&](const QString& title, const QString&) { alerts << title; });
        probing.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !probing.isChecking(); }, 20000));
        return alerts;
    }
};

TEST_F(NetworkModuleCheck, TheBuiltModuleLoadsAndSends) {
    NetworkModule module(QStringLiteral(QUORVEL_NETWORK_MODULE));
    ASSERT_TRUE(module.isAvailable()) << module.maker().error().toStdString();
    HttpClient client(module.engineSource());
    ASSERT_TRUE(client.canSend());
    publish({});
    EXPECT_EQ(probeOver(client), QStringList());
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(NetworkModuleCheck, AModuleThatCannotBeHadFailsTheCheckCleanly) {
    const QString notALibrary = home.filePath(QStringLiteral("libquorvel_network.so"));
    {
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared library");
    }
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"missing", home.filePath(QStringLiteral("nowhere/libquorvel_network.so"))},
        {"not a library", notALibrary},
        {"a library without the engine", QStringLiteral(QUORVEL_LIBRARY_WITHOUT_ENGINE)},
        // A bare name would be looked for along the loader's paths.
        {"not a full path", QStringLiteral("libquorvel_network.so")},
    };
    publish({});
    for (const Case& c : cases) {
        NetworkModule module(c.path);
        EXPECT_FALSE(module.isAvailable()) << c.name;
        HttpClient client(module.engineSource());
        EXPECT_FALSE(client.canSend()) << c.name;

        // The request's reply fails, after the call that sent it returned.
        HttpRequest request;
        request.url = server.url("/feed");
        HttpReply* reply = client.send(request);
        bool finished = false;
        QObject::connect(reply, &HttpReply::finished, [&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; })) << c.name;
        EXPECT_EQ(reply->error(), HttpErrorKind::other) << c.name;
        EXPECT_FALSE(reply->status()) << c.name;
        EXPECT_TRUE(reply->errorString().contains(QStringLiteral("network module")))
            << c.name << ": " << reply->errorString().toStdString();
        delete reply;

        EXPECT_EQ(probeOver(client), QStringList{QStringLiteral("Couldn’t check for updates")})
            << c.name;

        driver = RecordingUserDriver();
        SoftwareUpdater direct(QStringLiteral("Quorvel"), QStringLiteral("2.0"), driver,
                               configuration, client, *settings);
        direct.checkForUpdates();
        ASSERT_TRUE(waitFor(QStringLiteral("error"))) << c.name;
        EXPECT_EQ(driver.error->kind, UpdaterError::Kind::network) << c.name;
        driver.acknowledgement();
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

}  // namespace
}  // namespace quorvel::test
