// The shared views: tile icons, the Dock preview, the panel's buttons, the edge names and the
// configured addresses.
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include "app/views/Configuration.h"
#include "app/views/DockPositionTitle.h"
#include "app/views/DockPreview.h"
#include "app/views/OneLineLabel.h"
#include "app/views/PanelButton.h"
#include "app/views/PillButton.h"
#include "app/views/TileIcon.h"
#include "app/views/TileIcons.h"
#include "core/dock/DockTile.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// A red square for every file but the ones named "bare…".
class RedIcons final : public FileIcons {
public:
    // Paints a new pixmap on each call; the empty icon for "bare…" lets a test have a file that
    // exists but has no icon.
    QIcon icon(const QString& path) const override {
        if (QFileInfo(path).fileName().startsWith(QStringLiteral("bare"))) return {};
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
};

class ShellViews : public ::testing::Test {
protected:
    // The installed icons serve the whole process, so each test puts in a fresh instance and meets
    // none remembered from an earlier one.
    void SetUp() override {
        shellApplication();
        // Every existing file has an icon unless it is named "bare…".
        TileIcons::install(std::make_shared<TileIcons>(std::make_shared<RedIcons>()));
        folder_ = shellTestRoot() / "views";
        fs::create_directories(folder_);
    }

    // Makes a folder, not a file, as an app is a folder on macOS; calling it again for the same
    // name does no harm.
    std::string existing(const std::string& name) {
        const fs::path path = folder_ / name;
        fs::create_directories(path);
        return path.string();
    }
    static DockTile tile(const PlistValue& dictionary) { return DockTile(dictionary, 0); }

    fs::path folder_;
};

// The missing flag wins over an icon that could be drawn, and the placeholder's symbol depends on
// the kind of tile: "globe" for a web link, "app.dashed" for an app.
TEST_F(ShellViews, TileIconChoosesWhatToDraw) {
    struct Case {
        const char* what;
        DockTile tile;
        bool missing;
        TileIcon::Content content;
        const char* symbol;
    };
    const std::string app = existing("Mail.app");
    const std::string bare = existing("bare.app");
    PlistValue link = PlistValue::dictionary(
        {{"tile-type", PlistValue::string("url-tile")},
         {"tile-data", PlistValue::dictionary(
                           {{"label", PlistValue::string("News")},
                            {"url", PlistValue::dictionary(
                                        {{"_CFURLString", PlistValue::string("https://a.example/")},
                                         {"_CFURLStringType", PlistValue::integer(15)}})}})}});
    const std::vector<Case> cases = {
        {"an app with an icon", tile(DockTile::app("Mail", app, "com.example.Mail")), false,
         TileIcon::Content::image, ""},
        {"a missing tile, though its file has an icon",
         tile(DockTile::app("Mail", app, "com.example.Mail")), true, TileIcon::Content::missing,
         "questionmark"},
        {"an app whose file has no icon", tile(DockTile::app("Bare", bare, "com.example.Bare")),
         false, TileIcon::Content::placeholder, "app.dashed"},
        {"an app whose file is gone",
         tile(DockTile::app("Gone", (folder_ / "Gone.app").string(), "com.example.Gone")), false,
         TileIcon::Content::placeholder, "app.dashed"},
        {"a web link", tile(link), false, TileIcon::Content::placeholder, "globe"},
    };
    for (const Case& c : cases) {
        TileIcon icon(c.tile, 48, c.missing);
        EXPECT_EQ(icon.content(), c.content) << c.what;
        EXPECT_EQ(str(icon.symbol()), c.symbol) << c.what;
        EXPECT_EQ(icon.size(), QSize(48, 48)) << c.what;
        EXPECT_EQ(icon.accessibleName(), QString::fromStdString(c.tile.label)) << c.what;
        // Every form draws without trouble.
        EXPECT_FALSE(icon.grab().isNull()) << c.what;
    }
}

class ShellDockPreview : public ShellViews {
protected:
    // findChildren gives no promise of left-to-right order, so the items are sorted by their x,
    // which makes the result the order a user sees. Only direct children count, so parts inside an
    // item are not taken for items.
    std::vector<QWidget*> items(DockPreview& preview) {
        std::vector<QWidget*> result;
        QWidget* strip = preview.widget();
        for (QWidget* child : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            result.push_back(child);
        }
        std::sort(result.begin(), result.end(),
                  [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        return result;
    }
    // A tile is named by its label; anything else in the strip, the divider or a spacer, by its
    // object name.
    static std::string kind(QWidget* item) {
        if (auto* icon = qobject_cast<TileIcon*>(item)) return icon->tile().label;
        return item->objectName().toStdString();
    }
    std::vector<std::string> kinds(DockPreview& preview) {
        std::vector<std::string> result;
        for (QWidget* item : items(preview)) result.push_back(kind(item));
        return result;
    }

    FakeLocator locator_;
};

TEST_F(ShellDockPreview, AppsThenADividerOnlyWhenThereAreOtherTiles) {
    const PlistValue folder = DockTile::folder("Downloads", "/home/u/Downloads", 1, 0, 1);
    struct Case {
        const char* what;
        DockLayout layout;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"apps only", layoutOf({"Finder", "Mail"}), {"Finder", "Mail"}},
        {"others only", DockLayout::make({}, {folder}), {"divider", "Downloads"}},
        {"both",
         DockLayout::make({appTile("Finder")}, {folder}),
         {"Finder", "divider", "Downloads"}},
        {"spacers",
         DockLayout::make({appTile("Finder"), DockTile::spacer(false)}, {}),
         {"Finder", "spacer"}},
    };
    for (const Case& c : cases) {
        DockPreview preview(c.layout, locator_, 32);
        // Lays the strip out without showing it. Before that the children have no real positions,
        // and sorting them by x would mean nothing.
        preview.adjustSize();
        EXPECT_EQ(kinds(preview), c.shown) << c.what;
        EXPECT_EQ(str(preview.accessibleName()), "Dock preview");
    }
}

TEST_F(ShellDockPreview, SpacersTakeHalfAnIconAndMissingTilesShowAsMissing) {
    // The locator is filled before the preview is built, which is given it in its constructor.
    locator_.missing.insert("/Applications/Gone.app");
    DockPreview preview(
        DockLayout::make({appTile("Finder"), DockTile::spacer(false), appTile("Gone")}, {}),
        locator_, 40);
    preview.adjustSize();
    const std::vector<QWidget*> shown = items(preview);
    ASSERT_EQ(shown.size(), 3u);
    // With icons of 40 the spacer is 40 / 2 = 20 wide and keeps the full height.
    EXPECT_EQ(shown[1]->size(), QSize(20, 40));
    auto* gone = qobject_cast<TileIcon*>(shown[2]);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->content(), TileIcon::Content::missing);
    EXPECT_EQ(str(gone->toolTip()), "Gone");
    EXPECT_NE(qobject_cast<TileIcon*>(shown[0])->content(), TileIcon::Content::missing);
    // Apart by 6 points.
    EXPECT_EQ(shown[1]->x() - (shown[0]->x() + shown[0]->width()), 6);
}

// The highlight needs both the pointer over the button and the button enabled. Disabling it under
// the pointer leaves hovering() true but takes the highlight and its white text away.
TEST_F(ShellViews, ADisabledPanelButtonNeverHighlights) {
    int clicks = 0;
    PanelButton button(QStringLiteral("gearshape"), QStringLiteral("Settings…"), [&] { ++clicks; });
    button.resize(300, 28);
    // Sent by hand because no real pointer is involved; the button learns of hovering from this
    // event and of its end from the Leave event below.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.highlighted());
    EXPECT_EQ(button.label()->palette().color(QPalette::WindowText), QColor(Qt::white));
    button.setEnabled(false);
    EXPECT_TRUE(button.hovering());
    EXPECT_FALSE(button.highlighted());
    EXPECT_NE(button.label()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // The same click now counts, which shows that the earlier one was lost to the disabled state
    // and not to a wrong position.
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.highlighted());
}

// Qt buttons read a single "&" as the mark of a shortcut key, so "R&D" would lose its "&" and gain
// Alt+D. The text must come back unchanged and the shortcut be empty.
TEST_F(ShellViews, PillButtonShowsItsTitleAsItIs) {
    int clicks = 0;
    PillButton pill(QStringLiteral("Update “R&D”"), false, [&] { ++clicks; });
    EXPECT_EQ(str(pill.text()), "Update “R&D”");
    EXPECT_TRUE(pill.shortcut().isEmpty());
    // The button is in no layout, so it takes its own preferred size before it is clicked and
    // drawn.
    pill.resize(pill.sizeHint());
    QTest::mouseClick(&pill, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(pill.grab().isNull());
}

// The cut text is kept between paints; a new width, text or font cuts it again.
TEST_F(ShellViews, OneLineLabelCutsItsTextAgainForANewWidthTextOrFont) {
    // Mixes several scripts and an emoji, whose widths differ widely, so a cut that merely counted
    // characters would not fit.
    const QString name = QString::fromUtf8("Été 東京 Жизнь Ω☕ عمل Été 東京 Жизнь Ω☕ عمل 12");
    OneLineLabel label(name);
    label.resize(120, 20);
    const QString narrow = label.shownText();
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("…"))) << narrow.toStdString();
    EXPECT_EQ(label.shownText(), narrow);

    label.resize(2000, 20);
    EXPECT_EQ(label.shownText(), name);
    // Back at 120 wide the cut must equal the first one, so the full text kept for 2000 is not
    // reused.
    label.resize(120, 20);
    EXPECT_EQ(label.shownText(), narrow);

    // The line break becomes a space, so the text stays on one line; "Work Late" is short enough
    // to be shown whole.
    label.setText(QStringLiteral("Work\nLate"));
    EXPECT_EQ(label.shownText(), QStringLiteral("Work Late"));

    label.setText(name);
    EXPECT_EQ(label.shownText(), narrow);
    QFont larger = label.font();
    // At twice the point size fewer characters fit into the same 120, so the new cut must be
    // shorter than `narrow`, although neither text nor width has changed.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    const QString cut = label.shownText();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…")));
    EXPECT_LT(cut.size(), narrow.size());
}

TEST(ShellDockPositionTitle, NamesEachEdge) {
    EXPECT_EQ(str(title(DockPosition::bottom)), "Bottom");
    EXPECT_EQ(str(title(DockPosition::left)), "Left");
    EXPECT_EQ(str(title(DockPosition::right)), "Right");
}

TEST(ShellConfiguration, AddressesAreValidAndTheMailHasItsSubject) {
    EXPECT_TRUE(productPageURL().isValid());
    EXPECT_EQ(str(productPageURL().scheme()), "https");
    EXPECT_TRUE(supportMailURL().isValid());
    EXPECT_EQ(str(supportMailURL().scheme()), "mailto");
    // Compared in encoded form, where the space in the subject has to appear as %20.
    EXPECT_EQ(str(supportMailURL().query(QUrl::FullyEncoded)), "subject=Quorvel%20support");
    // Two calls give the same address, so the function returns a reference to one lasting object
    // and not a new URL each time.
    EXPECT_EQ(&productPageURL(), &productPageURL());
}

}  // namespace
}  // namespace quorvel::test
