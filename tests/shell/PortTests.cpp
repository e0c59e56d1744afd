// The model's real ports: the alert that asks, the file dialogs, the file manager.
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/ports/DialogConfirmer.h"
#include "app/ports/DialogFileChooser.h"
#include "app/ports/WorkspaceFileViewer.h"
#include "app/shell/ActivationState.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

// Clicks the button with that role, as the user would.
void clickRole(QMessageBox& alert, QMessageBox::ButtonRole role) {
    // Takes the first button whose role matches and stops, so a click that closes the alert is
    // never followed by another.
    for (QAbstractButton* button : alert.buttons()) {
        if (alert.buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    // FAIL returns from this helper alone: the calling test carries on, and its later checks still
    // run.
    FAIL() << "no button with that role";
}

TEST(ShellPorts, TheAlertAsksInPlainTextAndIsTrueOnlyForItsButton) {
    shellApplication();
    QString shownTitle, shownMessage, buttonText;
    Qt::TextFormat informativeFormat = Qt::AutoText;
    // Captured by reference, so assigning a new role below changes which button the same
    // confirmer's next alert gets clicked.
    QMessageBox::ButtonRole answer = QMessageBox::AcceptRole;
    DialogConfirmer confirmer([&](QMessageBox& alert) {
        shownTitle = alert.text();
        shownMessage = alert.informativeText();
        // QMessageBox has no getter for the informative text's format, so it is read from Qt's
        // inner label, found by object name. If that label is not found, the format stays AutoText
        // and the PlainText check below fails.
        if (auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            informativeFormat = label->textFormat();
        }
        buttonText = qobject_cast<QPushButton*>(alert.defaultButton())->text();
        EXPECT_EQ(alert.textFormat(), Qt::PlainText);
        EXPECT_EQ(alert.icon(), QMessageBox::Warning);
        clickRole(alert, answer);
    });
    EXPECT_TRUE(confirmer.confirm(QStringLiteral("Restore “<b>A</b>”?"),
                                  QStringLiteral("<i>Backed up</i> first."),
                                  QStringLiteral("R&estore")));
    EXPECT_EQ(str(shownTitle), "Restore “<b>A</b>”?");
    EXPECT_EQ(str(shownMessage), "<i>Backed up</i> first.");
    EXPECT_EQ(informativeFormat, Qt::PlainText);
    // In a Qt button text a single & marks the next letter as a shortcut. Doubled, it is drawn as
    // one &, so "R&estore" reads as it was given.
    EXPECT_EQ(str(buttonText), "R&&estore");

    answer = QMessageBox::RejectRole;
    EXPECT_FALSE(confirmer.confirm(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("B")));
    // Closed without a button.
    DialogConfirmer dismissed([](QMessageBox&) {});
    EXPECT_FALSE(dismissed.confirm(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("B")));
}

TEST(ShellPorts, TheSaveDialogProposesANameOnlyAndTheOpenDialogOneOrMoreFiles) {
    shellApplication();
    ActivationState activation;
    bool accept = false;
    QFileDialog::AcceptMode mode{};
    QFileDialog::FileMode fileMode{};
    QString suffix, filter;
    QStringList selected;
    // The callback takes the place of showing the dialog: it records the settings, and its result
    // says whether the user accepted.
    DialogFileChooser chooser(activation, [&](QFileDialog& dialog) {
        mode = dialog.acceptMode();
        fileMode = dialog.fileMode();
        suffix = dialog.defaultSuffix();
        filter = dialog.nameFilters().value(0);
        selected = dialog.selectedFiles();
        return accept;
    });

    FileChooser::SaveRequest save{{QStringLiteral("json")},
                                  QStringLiteral("Work/Play.quorvel.json")};
    // A refused dialog gives no value, even though it still has the proposed file selected.
    EXPECT_FALSE(chooser.chooseSaveFile(save).has_value());
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(str(suffix), "json");
    EXPECT_NE(filter.indexOf(QStringLiteral("*.json")), -1);
    // Fatal on purpose, since front() on an empty list is undefined.
    ASSERT_EQ(selected.size(), 1);
    // The slash in "Work/Play" becomes a dash; kept, it would name a file Play.quorvel.json in a
    // folder Work.
    EXPECT_TRUE(selected.front().endsWith(QStringLiteral("/Work-Play.quorvel.json")))
        << str(selected.front());
    EXPECT_EQ(activation.activations(), 1);
    accept = true;
    EXPECT_EQ(chooser.chooseSaveFile(save), std::optional<QString>(selected.front()));

    accept = false;
    EXPECT_FALSE(chooser.chooseOpenFiles({{QStringLiteral("json")}, true, QString()}).has_value());
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(fileMode, QFileDialog::ExistingFiles);
    // The result is not needed: this call is made for the file mode that the callback records.
    chooser.chooseOpenFiles({{QStringLiteral("json")}, false, QString()});
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
}

TEST(ShellPorts, FilesAreShownThroughTheWorkspaceMadeOnFirstUse) {
    shellApplication();
    MemoryWorkspace workspace;
    int asked = 0;
    WorkspaceFileViewer viewer([&]() -> Workspace& {
        ++asked;
        return workspace;
    });
    // Constructing the viewer must not call the provider yet.
    EXPECT_EQ(asked, 0);
    viewer.revealFile(QStringLiteral("/data/Quorvel/profiles.json"));
    viewer.openFolder(QStringLiteral("/data/Quorvel/Backups"));
    EXPECT_EQ(workspace.revealedFiles(),
              std::vector<QString>{QStringLiteral("/data/Quorvel/profiles.json")});
    EXPECT_EQ(workspace.openedUrls(),
              std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/Quorvel/Backups"))});
    // Two calls, two requests: the viewer goes back to the provider each time and keeps no
    // workspace of its own.
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace quorvel::test
