/*
 * Drives the window that lists other apps from a cached feed through one full cycle: prepare,
 * open, click, close and reopen. The feed is written to the loader's default cache folder and the
 * in-memory list is reset before the view exists, so what the rows show has to come from that
 * file. Clicks are then caught as URLs and compared with their tracking queries. The steps share
 * one view and build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "more-apps/MoreAppsConfig.h"
#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsLoader.h"
#include "more-apps/MoreAppsRow.h"
#include "more-apps/MoreAppsView.h"
#include "platform/HttpClient.h"
#include "platform/QtHttpEngine.h"
#include "tests/menus/UrlCatcher.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

// Builds one feed entry. The name comes from the id, so "lumen" yields "App lumen", the row title
// expected later. Without a bundleId the key is left out altogether, not written as null.
nlohmann::json app(const char* id, const char* url, const char* bundleId = nullptr) {
    nlohmann::json entry = {{"id", id},
                            {"name", std::string("App ") + id},
                            {"detail", "Does one thing."},
                            {"symbol", "star"},
                            {"tint", "green"},
                            {"url", url}};
    if (bundleId) entry["bundleId"] = bundleId;
    return entry;
}

// The feed a cache holds before the window first opens: Quorvel itself under its feed
// identifier, and again under its bundle identifier, among two other apps.
void cacheFeed() {
    // Of these four, "quorvel" and "renamed" must drop out, leaving lumen and then clips in feed
    // order.
    const nlohmann::json feed = {
        {"schema", 1},
        {"apps",
         {app("quorvel", "https://kestrelworks.test/quorvel"),
          app("lumen", "https://kestrelworks.test/lumen"),
          app("renamed", "https://kestrelworks.test/q", "test.kestrelworks.quorvel"),
          app("clips", "https://apps.appstore.test/app/clips/id1")}}};
    const QString folder = MoreAppsLoader::defaultCacheDirectory();
    QDir().mkpath(folder);
    // The local QFile flushes and closes when the function returns, so the feed is complete on
    // disk before the view reads it.
    QFile file(QDir(folder).filePath(QStringLiteral("more-apps.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(feed.dump()));
}

TEST(MoreAppsViewTest, OneWindowListingTheOtherAppsWithoutTheNetwork) {
    windowsTestApplication();
    // The config must report this same string as its bundleID, and the "renamed" entry carries it
    // too.
    QGuiApplication::setDesktopFileName(QStringLiteral("test.kestrelworks.quorvel"));
    MoreAppsList::memory().reset();
    cacheFeed();
    EXPECT_FALSE(MoreAppsView::config().allowsNetwork);
    EXPECT_EQ(MoreAppsView::config().bundleID, QStringLiteral("test.kestrelworks.quorvel"));
    EXPECT_EQ(str(MoreAppsListView::menuTitle()), "More Mac Apps…");

    // Declared before the view that receives it, so it is destroyed after the view.
    HttpClient network{QtHttpEngine::source()};
    MoreAppsView view(network);
    EXPECT_EQ(view.window(), nullptr);
    view.showWindow();
    QWidget* window = view.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(str(window->windowTitle()), "More Mac Apps");
    EXPECT_EQ(window->size(), QSize(440, 400));
    // Equal minimum and maximum sizes mean the user can't resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    auto* list = window->findChild<MoreAppsListView*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list().source(), MoreAppsSource::cache);
    QStringList titles;
    for (MoreAppsRow* row : list->rows()) titles << row->title();
    EXPECT_EQ(titles,
              (QStringList{"App lumen", "App clips", "See all Mac apps on kestrelworks.test"}));

    UrlCatcher catcher;
    // The first row is lumen and the last is the link to all apps; only the latter's URL carries
    // utm_content=all.
    list->rows().front()->click();
    list->rows().back()->click();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(str(catcher.opened[0].toString()),
              "https://kestrelworks.test/lumen"
              "?utm_source=quorvel&utm_medium=mac-app&utm_campaign=more-apps");
    EXPECT_EQ(str(catcher.opened[1].toString()),
              "https://kestrelworks.test/mac?utm_source=quorvel&utm_medium=mac-app"
              "&utm_campaign=more-apps&utm_content=all");
    // The application never fetched: nothing was written beside the cache.
    EXPECT_FALSE(QFile::exists(
        QDir(MoreAppsLoader::defaultCacheDirectory()).filePath("more-apps.meta.json")));

    // Closed and chosen again: the same window where the user left it, with the same list.
    window->move(window->pos() + QPoint(30, 20));
    // Read back after the move, so the later check compares with the position the window really
    // took.
    const QPoint placed = window->pos();
    window->close();
    settle();
    EXPECT_EQ(view.window(), window);
    view.showWindow();
    EXPECT_EQ(view.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), placed);
    // The same pointer shows that reopening kept the list widget and didn't build a new one.
    EXPECT_EQ(window->findChild<MoreAppsListView*>(), list);
    window->close();
}

}  // namespace
}  // namespace quorvel::test
