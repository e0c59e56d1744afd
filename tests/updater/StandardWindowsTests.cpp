// The update layer's own windows.
#include <gtest/gtest.h>

#include <QPushButton>

#include "menus/HostLanguages.h"
#include "menus/PackageLocalization.h"
#include "tests/menus/TestApplication.h"
#include "update-banner/UpdateBannerBundle.h"
#include "update-banner/UpdateBannerHost.h"
#include "updater/StandardUserDriver.h"

namespace quorvel::test {
namespace {

// These tests call the driver directly, with no updater or network involved. Pages it opens and
// answers it gives land in the two lists below, so a test presses a button and then reads the
// lists. The page callback captures this and writes to opened, which is constructed after driver,
// so it must not run while driver is still being constructed.
class StandardWindows : public ::testing::Test, public WithApplication {
protected:
    StandardUserDriver driver{QStringLiteral("Quorvel"), QStringLiteral("2.0"),
                              UpdateBannerBundle::localization(),
                              [this](const QUrl& page) { opened << page; }};
    QList<QUrl> opened;
    QList<UpdateAnswer> answers;

    // Each call makes a new reply over the same list, so the answers of successive windows add up
    // within one test.
    UpdateReply<UpdateAnswer> reply() {
        return UpdateReply<UpdateAnswer>([this](UpdateAnswer a) { answers << a; });
    }
    // The description carries formatting and a script on purpose, so that the notes check below
    // covers both.
    static UpdateItem item(bool critical) {
        UpdateItem i;
        i.version = i.displayVersion = QStringLiteral("2.1");
        i.description = QStringLiteral("<p>New <b>rows</b></p><script>x()</script>");
        i.critical = critical;
        return i;
    }
};

TEST_F(StandardWindows, AFoundUpdateOffersSkipUnlessCritical) {
    driver.showUpdateFound(item(false), {true, 0}, reply());
    UpdateWindow* window = driver.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(UpdateBannerHost::isUpdaterWindow(window));
    // The tags are gone and so is the script's content: x() must not show up as text.
    EXPECT_EQ(window->notes(), QStringLiteral("New rows"));
    EXPECT_EQ(window->message(), QStringLiteral("Quorvel 2.1 is now available. You have 2.0."));
    ASSERT_NE(window->button(QStringLiteral("skip")), nullptr);
    window->button(QStringLiteral("install"))->click();
    // Comparing the whole list also shows that one click answers just once.
    EXPECT_EQ(answers, QList<UpdateAnswer>{UpdateAnswer::install});

    // The window is fetched from the driver again from here on, since the earlier pointer belongs
    // to the first showing.
    driver.showUpdateFound(item(true), {true, 0}, reply());
    EXPECT_EQ(driver.window()->button(QStringLiteral("skip")), nullptr);
    driver.window()->close();  // closing the window answers "later"
    // The list already holds install from the first window, hence last().
    EXPECT_EQ(answers.last(), UpdateAnswer::dismiss);
}

TEST_F(StandardWindows, AReadOnlyInstallOffersTheReleasePage) {
    int acknowledged = 0;
    UpdaterError error{UpdaterError::Kind::installFolderNotWritable, QStringLiteral("/usr/bin"),
                       QUrl(QStringLiteral("https://quorvel.invalid/2.1"))};
    driver.showUpdaterError(error, UpdateSignal([&] { ++acknowledged; }));
    ASSERT_NE(driver.window()->button(QStringLiteral("releasePage")), nullptr);
    driver.window()->button(QStringLiteral("releasePage"))->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://quorvel.invalid/2.1"))});
    // One click does both: it opens the page and acknowledges the error.
    EXPECT_EQ(acknowledged, 1);

    // Only the kind changes and the error keeps its page address, so the button must depend on the
    // kind and not on an address being present.
    error.kind = UpdaterError::Kind::digestMismatch;
    driver.showUpdaterError(error, UpdateSignal([&] { ++acknowledged; }));
    EXPECT_EQ(driver.window()->button(QStringLiteral("releasePage")), nullptr);
}

TEST_F(StandardWindows, TextsComeInSpanish) {
    PackageLocalization spanish(UpdateBannerBundle::name(),
                                PackageLocalization::StringsBundle::keptAfterFirstLookup, [] {
                                    // The languages come from this callback, so the result doesn't
                                    // depend on the locale of the machine running the test.
                                    return HostLanguages{{"en", "es"}, {"es"}, {"es-ES"}, true};
                                });
    StandardUserDriver inSpanish(QStringLiteral("Quorvel"), QStringLiteral("2.0"), spanish);
    inSpanish.showUpdateFound(item(false), {true, 0}, reply());
    EXPECT_EQ(inSpanish.window()->headline(), QStringLiteral("Hay una nueva versión de Quorvel"));
    EXPECT_EQ(inSpanish.window()->button(QStringLiteral("later"))->text(),
              QStringLiteral("Recordármelo más tarde"));
}

}  // namespace
}  // namespace quorvel::test
