/*
 * Checks how symbol names and files become icons that can be drawn. Symbols go through a table to
 * names in the icon theme, with a neutral icon for text the table does not hold; a cached variant
 * keeps the drawn pixels on disk under a key that depends on symbol and theme. Files get the icon
 * of their type, and application bundles their own picture if it can be read. Most checks compare
 * rendered pixels, since an icon that is not null may still draw nothing.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "platform/CachedSymbolIcon.h"
#include "platform/IconTheme.h"
#include "platform/SymbolIcons.h"
#include "platform/SystemFileIcons.h"
#include "platform/fake/MemoryFileIcons.h"
#include "tests/platform/PlatformTestSupport.h"

namespace quorvel {
namespace {

// Written out here and not taken from the table, so that dropping an entry from the table fails a
// test.
const QStringList profileSymbols = {"briefcase",  "graduationcap", "play.tv",    "gamecontroller",
                                    "paintbrush", "house",         "music.note", "hammer",
                                    "book",       "airplane",      "star",       "dock.rectangle"};

// True at the first pixel that is not fully transparent. An icon without a picture gives an image
// of height 0, so the loops never run and the result is false.
bool drawsSomething(const QIcon& icon) {
    const QImage image = icon.pixmap(32, 32).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

bool adwaitaInstalled() {
    for (const QString& folder : QIcon::themeSearchPaths()) {
        if (QFileInfo::exists(folder + "/Adwaita/index.theme")) return true;
    }
    return false;
}

class IconsTest : public ::testing::Test {
protected:
    // Pixmaps need a running GUI application, so it has to exist before the theme is set up and
    // anything is drawn.
    void SetUp() override {
        test::ensureGuiApp();
        IconTheme::ensure();
    }
};

TEST_F(IconsTest, everySymbolAProfileCanCarryIsInTheTable) {
    for (const QString& symbol : profileSymbols) {
        EXPECT_TRUE(SymbolIcons::isKnown(symbol)) << symbol.toStdString();
        EXPECT_FALSE(SymbolIcons::themeNames(symbol).isEmpty()) << symbol.toStdString();
    }
    for (const char* symbol : {"checkmark", "gearshape", "questionmark.circle", "plus",
                               "arrow.clockwise", "globe", "app.dashed", "questionmark"}) {
        EXPECT_TRUE(SymbolIcons::isKnown(symbol)) << symbol;
    }
}

TEST_F(IconsTest, anyOtherSymbolTextGetsTheNeutralIcon) {
    // The last two differ from known symbols only by a capital letter and a trailing space: the
    // lookup is exact, with no trimming or case folding.
    for (const char* symbol : {"", "no.such.symbol", "<b>X</b> & Co", "Briefcase", "star "}) {
        EXPECT_FALSE(SymbolIcons::isKnown(symbol)) << symbol;
        EXPECT_TRUE(SymbolIcons::themeNames(symbol).isEmpty()) << symbol;
        const QIcon icon = SymbolIcons::icon(symbol);
        EXPECT_FALSE(icon.isNull()) << symbol;
        EXPECT_TRUE(drawsSomething(icon)) << symbol;
    }
}

TEST_F(IconsTest, everyTableEntryFindsAnIconInTheInstalledTheme) {
    if (!adwaitaInstalled()) GTEST_SKIP() << "no complete icon theme installed";
    for (const QString& symbol : SymbolIcons::knownSymbols()) {
        // The theme names of a symbol are alternatives, so one that the theme has is enough.
        // Drawing alone would not prove a match, as text outside the table draws too.
        bool found = false;
        for (const QString& name : SymbolIcons::themeNames(symbol))
            found |= QIcon::hasThemeIcon(name);
        EXPECT_TRUE(found) << symbol.toStdString();
        EXPECT_TRUE(drawsSomething(SymbolIcons::icon(symbol))) << symbol.toStdString();
    }
}

TEST_F(IconsTest, anIconLookedUpOnFirstUseDrawsAsTheOneLookedUpAtOnce) {
    for (const char* symbol : {"dock.rectangle", "briefcase", "no.such.symbol"}) {
        const QIcon now = SymbolIcons::icon(symbol);
        const QIcon later = SymbolIcons::iconOnFirstUse(symbol);
        EXPECT_FALSE(later.isNull()) << symbol;
        EXPECT_EQ(later.name(), now.name()) << symbol;
        EXPECT_EQ(later.actualSize(QSize(32, 32)), now.actualSize(QSize(32, 32))) << symbol;
        EXPECT_EQ(later.pixmap(32, 32).toImage(), now.pixmap(32, 32).toImage()) << symbol;
        // At a ratio of 2 this asks for 32 by 32 device pixels, but a theme may hold a separate
        // picture for 16 at double scale, so it is compared apart from the plain 32 above.
        EXPECT_EQ(later.pixmap(QSize(16, 16), 2.0).toImage(),
                  now.pixmap(QSize(16, 16), 2.0).toImage())
            << symbol;
    }
}

TEST_F(IconsTest, aKeptPictureReadsBackAndAnythingElseIsRefused) {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The marked pixel is the last one of an image that is not square, so swapped sides or a lost
    // tail would show. Being opaque, it keeps its colour values unchanged in the premultiplied
    // format.
    image.setPixel(2, 1, qRgba(10, 20, 30, 255));
    const std::string bytes = CachedSymbolIcon::encoded(image);
    const std::optional<QImage> back = CachedSymbolIcon::decoded(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, image);

    std::string huge = bytes;
    // The width is stored first, in four bytes with the lowest first, so a 1 in the third byte
    // adds 65 536 to the 3 already there.
    huge[2] = 1;  // 65 539 pixels wide
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"empty", ""},
        {"header only", bytes.substr(0, 8)},
        {"a pixel short", bytes.substr(0, bytes.size() - 4)},
        {"a byte more", bytes + "x"},
        {"no width", std::string(4, '\0') + bytes.substr(4)},
        {"too wide", huge},
    };
    // The length has to match the size in the header exactly: one pixel is four bytes, and a
    // single byte too many is refused as well.
    for (const auto& [name, text] : refused) {
        EXPECT_FALSE(CachedSymbolIcon::decoded(text).has_value()) << name;
    }
}

// The tray's icon is drawn from the picture kept by an earlier run, and from the theme again
// when what it was drawn from changed.
TEST_F(IconsTest, aKeptSymbolIconDrawsAsTheThemeDidAndIsReadBackFromItsPicture) {
    QTemporaryDir folder;
    const std::filesystem::path kept = folder.path().toStdString();
    const QString symbol = QStringLiteral("dock.rectangle");
    const QIcon first = CachedSymbolIcon::icon(symbol, kept);
    EXPECT_EQ(first.actualSize(QSize(22, 22)), SymbolIcons::icon(symbol).actualSize(QSize(22, 22)));
    EXPECT_EQ(first.pixmap(22, 22).toImage(), SymbolIcons::icon(symbol).pixmap(22, 22).toImage());
    EXPECT_EQ(first.pixmap(QSize(16, 16), 2.0).toImage(),
              SymbolIcons::icon(symbol).pixmap(QSize(16, 16), 2.0).toImage());
    // The key follows the theme in use when it is asked for, so this path has to be built before
    // the theme is switched further down.
    const QString picture =
        folder.filePath(CachedSymbolIcon::key(symbol) + QStringLiteral("-22x22.pixels"));
    ASSERT_TRUE(QFileInfo(picture).isFile());

    // The next run reads the picture: one painted over is what it draws.
    QImage red(22, 22, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string bytes = CachedSymbolIcon::encoded(red);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Closing flushes the bytes to disk; without it the icon made next could read a file that is
    // still incomplete.
    file.close();
    // A new icon for the same symbol and folder plays the part of the next run. Red in the middle
    // shows that the kept file was used and the theme was not drawn again.
    EXPECT_EQ(CachedSymbolIcon::icon(symbol, kept).pixmap(22, 22).toImage().pixel(11, 11),
              QColor(Qt::red).rgb());

    // Another theme, or another symbol, is another picture.
    const QString theme = QIcon::themeName();
    // The theme name is shared by the whole process. The key is taken in between and the old name
    // put back at once, so that the comparisons and later tests see the usual theme.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    const QString otherThemeKey = CachedSymbolIcon::key(symbol);
    QIcon::setThemeName(theme);
    EXPECT_NE(otherThemeKey, CachedSymbolIcon::key(symbol));
    EXPECT_NE(CachedSymbolIcon::key(QStringLiteral("briefcase")), CachedSymbolIcon::key(symbol));

    // A folder that cannot be written keeps nothing and still draws.
    const QIcon unkept = CachedSymbolIcon::icon(symbol, "/proc/no-such-folder");
    EXPECT_EQ(unkept.pixmap(22, 22).toImage(), SymbolIcons::icon(symbol).pixmap(22, 22).toImage());
}

class FileIconsTest : public IconsTest {
protected:
    // The icon name the bundle declares and the file really placed in it are given separately, so
    // that they can disagree. An empty `resource` places no file.
    QString bundleWithIcon(const QString& name, const std::optional<QString>& iconFile,
                           const QString& resource, const QByteArray& bytes) {
        const QString bundle = test::makeBundle(
            root_.path(),
            {.name = name, .identifier = "com.example." + name, .iconFile = iconFile});
        if (!resource.isEmpty()) test::writeFile(bundle + "/Contents/Resources/" + resource, bytes);
        return bundle;
    }
    static QByteArray redPng() {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    QTemporaryDir root_;
    // Built together with the fixture, before SetUp has run, so its constructor cannot count on
    // the application or the theme being ready.
    SystemFileIcons icons_;
};

TEST_F(FileIconsTest, aBundleShowsItsOwnIconWhenQtCanReadIt) {
    struct Case {
        const char* name;
        std::optional<QString> iconFile;
        const char* resource;
        bool own;
    };
    // In the case that climbs, three steps up from Contents/Resources lead out of the bundle, so
    // the readable picture inside it must not be taken for the declared one.
    const std::vector<Case> cases = {
        {"Bare", QString("AppIcon"), "AppIcon.png", true},      // named without extension
        {"Full", QString("AppIcon.png"), "AppIcon.png", true},  // named with it
        {"Icns", QString("AppIcon"), "AppIcon.icns", false},    // a file Qt cannot read
        {"Junk", QString("AppIcon"), "AppIcon.png", false},     // not an image at all
        {"Outside", QString("../../../AppIcon"), "AppIcon.png", false},
        {"None", std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = QString(c.name) == "Junk" || QString(c.name) == "Icns"
                                     ? QByteArray("not an image")
                                     : redPng();
        const QString bundle = bundleWithIcon(c.name, c.iconFile, c.resource, bytes);
        // For the junk file an empty path means that the content was looked at, since its name and
        // place are those of a good icon.
        EXPECT_EQ(!SystemFileIcons::bundleIconPath(bundle).isEmpty(), c.own) << c.name;
        const QIcon icon = icons_.icon(bundle);
        EXPECT_FALSE(icon.isNull()) << c.name;  // else the theme's icon for applications
        if (c.own) {
            EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0)) << c.name;
        }
    }
}

TEST_F(FileIconsTest, filesAndFoldersGetTheirTypesIconAndNothingGetsNone) {
    test::writeFile(root_.path() + "/notes.txt", "hello");
    EXPECT_FALSE(icons_.icon(root_.path() + "/notes.txt").isNull());
    EXPECT_FALSE(icons_.icon(root_.path()).isNull());
    EXPECT_TRUE(icons_.icon(root_.path() + "/missing.txt").isNull());
}

TEST(MemoryFileIcons, countsRequestsPerPath) {
    MemoryFileIcons icons;
    icons.setIcon("/a", SymbolIcons::neutral());
    EXPECT_FALSE(icons.icon("/a").isNull());
    EXPECT_TRUE(icons.icon("/b").isNull());
    icons.icon("/a");
    // Setting an icon is not a request, so only the two lookups of "/a" count. A lookup that finds
    // nothing counts too, as "/b" shows.
    EXPECT_EQ(icons.requests("/a"), 2);
    EXPECT_EQ(icons.requests("/b"), 1);
}

}  // namespace
}  // namespace quorvel
