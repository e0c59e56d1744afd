/*
 * Checks when a Dock tile gets a file icon and how often the icon source is asked for it. Each
 * test gives TileIcons a fake source that counts requests per path, then asks for tiles whose
 * files are made, replaced or removed in a folder emptied before each test. The last test goes
 * through the installed instance, which the tile views share, so it is cleared after each test.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/views/TileIcon.h"
#include "app/views/TileIcons.h"
#include "platform/fake/MemoryFileIcons.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

class TileIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shellApplication();
        folder_ = shellTestRoot() / "tile-icons";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::blue);
        blue_ = QIcon(pixmap);
    }
    void TearDown() override { TileIcons::install(nullptr); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // when the path is returned.
    fs::path makeFile(const std::string& name, const std::string& text = "x") {
        std::ofstream(folder_ / name) << text;
        return folder_ / name;
    }
    static DockTile tileAt(const fs::path& path) {
        return DockTile(DockTile::app("Tile", path.string(), "com.example.tile"), 0);
    }

    fs::path folder_;
    QIcon blue_;
};

TEST_F(TileIconsTest, NoIconWithoutAnExistingLocalFile) {
    auto source = std::make_shared<MemoryFileIcons>();
    TileIcons icons(source);
    const DockTile web(
        PlistValue::dictionary(
            {{"tile-type", PlistValue::string("url-tile")},
             {"tile-data",
              PlistValue::dictionary(
                  {{"label", PlistValue::string("Site")},
                   {"url", PlistValue::dictionary(
                               {{"_CFURLString", PlistValue::string("https://example.com/")},
                                {"_CFURLStringType", PlistValue::integer(15)}})}})}}),
        0);
    const DockTile spacer(DockTile::spacer(false), 0);
    const fs::path gone = folder_ / "Moved Away.app";
    EXPECT_FALSE(icons.icon(web));
    EXPECT_FALSE(icons.icon(spacer));
    EXPECT_FALSE(icons.icon(tileAt(gone)));
    // The missing file is noticed before the source is asked, so no request is counted.
    EXPECT_EQ(source->requests(QString::fromStdString(gone.string())), 0);
}

TEST_F(TileIconsTest, IconIsMadeOncePerPathAndKeptForTheRun) {
    auto source = std::make_shared<MemoryFileIcons>();
    TileIcons icons(source);
    const fs::path file = makeFile("Report.txt", "first");
    const QString path = QString::fromStdString(file.string());
    source->setIcon(path, blue_);
    const auto first = icons.icon(tileAt(file));
    const auto second = icons.icon(tileAt(file));
    ASSERT_TRUE(first && second);
    // Copies of a QIcon share a cache key, so equal keys show that this is the source's own icon
    // and not a similar one.
    EXPECT_EQ(first->cacheKey(), blue_.cacheKey());
    EXPECT_EQ(second->cacheKey(), blue_.cacheKey());
    EXPECT_EQ(source->requests(path), 1);

    // Another file at the same path keeps the first icon; a removed one has none at once.
    fs::remove(file);
    makeFile("Report.txt", "second, longer");
    // The source now holds an empty icon, so asking it again would show both in the key and in the
    // count.
    source->setIcon(path, QIcon());
    ASSERT_TRUE(icons.icon(tileAt(file)));
    EXPECT_EQ(icons.icon(tileAt(file))->cacheKey(), blue_.cacheKey());
    EXPECT_EQ(source->requests(path), 1);
    // The icon is still remembered for this path, so an empty answer shows that the file's
    // existence is checked on every call.
    fs::remove(file);
    EXPECT_FALSE(icons.icon(tileAt(file)));
}

TEST_F(TileIconsTest, TileViewsDrawPlaceholdersUntilIconsAreInstalled) {
    const fs::path file = makeFile("Early.txt");
    auto source = std::make_shared<MemoryFileIcons>();
    source->setIcon(QString::fromStdString(file.string()), blue_);
    TileIcons::install(nullptr);
    // Each check builds a new TileIcon, so this shows what a view finds when it is made, not that
    // an existing view updates itself.
    EXPECT_EQ(TileIcon(tileAt(file), 32, false).content(), TileIcon::Content::placeholder);
    TileIcons::install(std::make_shared<TileIcons>(source));
    EXPECT_EQ(TileIcon(tileAt(file), 32, false).content(), TileIcon::Content::image);
}

}  // namespace
}  // namespace quorvel::test
