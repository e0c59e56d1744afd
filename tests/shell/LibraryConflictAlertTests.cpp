// The alert that asks which version of the library stays: it shows by itself, at a start from
// the tray too, names both files and their folder, and the button chosen decides.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "app/model/UserDefaults.h"
#include "app/shell/LibraryConflictAlert.h"
#include "core/profiles/LibraryFile.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the raw bytes, so that two files compare equal only when they are the same byte for byte.
// A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole text has to match, which is why the tests pass the alert's own label functions; null
// when no button has that text.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

class LibraryConflictAlertTest : public ModelFixture {
protected:
    // What the last run left: its library, which another program then replaced, and the copy of
    // it written beside, to be told at this start.
    fs::path leaveConflictFromLastRun() {
        fs::create_directories(dataFolder());
        // Their library goes to the library's own path and ours only into the copy beside it. The
        // two profile names differ, so the name found later tells which version was loaded.
        ProfileLibrary theirs;
        theirs.add(Profile(Uuid::random(), "Synchronisé", "house", layoutOf({"Mail"}), 1.0));
        LibraryFile(libraryPath()).save(theirs);
        ProfileLibrary ours;
        ours.add(Profile(Uuid::random(), "Travail", "house", layoutOf({"Finder", "Mail"}), 1.0));
        const fs::path copy = dataFolder() / "profiles (Quorvel 2026-12-18 10.15.02).json";
        LibraryFile(copy).save(ours);
        QSettings defaults = UserDefaults::open();
        // The second entry leads out of the data folder. The first test expects the questions to
        // end after one click, so this entry must not become a conflict of its own.
        defaults.setValue(QStringLiteral("libraryCopiesToTell"),
                          QStringList{QStringLiteral("profiles (Quorvel 2026-12-18 10.15.02).json"),
                                      QStringLiteral("../elsewhere.json")});
        UserDefaults::write(defaults);
        return copy;
    }
};

TEST_F(LibraryConflictAlertTest, ACopyFromTheLastRunIsAskedAboutWithoutAClick) {
    // Both answers start from the same state: the helper sets the folder up in each round, and the
    // round removes it at its end.
    for (const bool chooseOurs : {true, false}) {
        SCOPED_TRACE(chooseOurs ? "Quorvel's version" : "the other program's version");
        const fs::path copy = leaveConflictFromLastRun();
        // Both texts are read before the model loads anything, so the checks below compare with
        // what lay on the disk at the start.
        const std::string ourText = fileBytes(copy);
        const std::string theirText = fileBytes(libraryPath());
        AppModel& m = makeModel();
        LibraryConflictAlert alert(m);
        // The alert has nothing to ask until the load has found the conflict. It must then show
        // within loadInBackground, since the test runs no events before the next check.
        EXPECT_EQ(alert.box(), nullptr);
        m.loadInBackground();
        ASSERT_NE(alert.box(), nullptr);
        QMessageBox* box = alert.box();
        EXPECT_TRUE(box->isVisible());
        // Without a parent the alert doesn't depend on another window being open, as none is when
        // the program starts in the tray.
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->windowTitle(), "Two Versions of Your Profiles");
        const QString message = box->informativeText();
        EXPECT_TRUE(message.contains(QString::fromStdString(dataFolder().string())))
            << message.toStdString();
        EXPECT_TRUE(message.contains("“profiles.json”")) << message.toStdString();
        EXPECT_TRUE(message.contains("“profiles (Quorvel 2026-12-18 10.15.02).json”"))
            << message.toStdString();
        EXPECT_TRUE(message.startsWith("When Quorvel last quit")) << message.toStdString();
        // The names are never read as markup.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // The message box keeps its message in a label of its own, found here by its text. A
            // label left to detect the format could take a tag in a folder's name for markup.
            if (label->text() == message) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }

        buttonNamed(box, chooseOurs ? LibraryConflictAlert::useQuorvels()
                                    : LibraryConflictAlert::useOtherProgram())
            ->click();
        // Lets work that the click left for a later turn finish before the result is judged.
        QApplication::processEvents();
        EXPECT_EQ(alert.box(), nullptr);
        EXPECT_TRUE(m.conflicts().empty());
        // Choosing ours puts the copy's bytes into the library file; choosing theirs leaves the
        // file as it was. The copy itself stays in both cases.
        EXPECT_EQ(fileBytes(libraryPath()), chooseOurs ? ourText : theirText);
        EXPECT_EQ(fileBytes(copy), ourText);
        EXPECT_EQ(m.library().profiles.at(0).name, chooseOurs ? "Travail" : "Synchronisé");
        EXPECT_TRUE(m.notice().has_value());
        fs::remove_all(dataFolder());
    }
}

// Two conflicts are asked one after the other, each once.
TEST_F(LibraryConflictAlertTest, ConflictsAreAskedOneAtATime) {
    const fs::path first = leaveConflictFromLastRun();
    const fs::path second = dataFolder() / "profiles (Quorvel 2026-12-18 10.15.02 2).json";
    // The same bytes under another name make a second conflict, so only the file name in the
    // message tells the two apart.
    fs::copy_file(first, second);
    QSettings defaults = UserDefaults::open();
    // Replaces the list the helper stored, in the order in which the questions are expected.
    defaults.setValue(QStringLiteral("libraryCopiesToTell"),
                      QStringList{QString::fromStdString(first.filename().string()),
                                  QString::fromStdString(second.filename().string())});
    UserDefaults::write(defaults);
    AppModel& m = makeModel();
    LibraryConflictAlert alert(m);
    m.loadInBackground();
    // Both conflicts are known from the start, although the box names only the first.
    ASSERT_EQ(m.conflicts().size(), 2u);
    ASSERT_NE(alert.box(), nullptr);
    EXPECT_TRUE(
        alert.box()->informativeText().contains(QString::fromStdString(first.filename().string())));
    buttonNamed(alert.box(), LibraryConflictAlert::useOtherProgram())->click();
    QApplication::processEvents();
    // The first answer must bring up a new box by itself, with no further load.
    ASSERT_NE(alert.box(), nullptr);
    EXPECT_TRUE(alert.box()->informativeText().contains(
        QString::fromStdString(second.filename().string())));
    buttonNamed(alert.box(), LibraryConflictAlert::useOtherProgram())->click();
    QApplication::processEvents();
    EXPECT_EQ(alert.box(), nullptr);
    EXPECT_TRUE(m.conflicts().empty());
}

}  // namespace
}  // namespace quorvel::test
