#include "app/shell/LibraryConflictAlert.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/views/PlainText.h"

namespace quorvel {

using ModelText::localized;

LibraryConflictAlert::LibraryConflictAlert(AppModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    connect(&model_, &AppModel::conflictsChanged, this, &LibraryConflictAlert::sync);
    // Loading ends with the busy state.
    connect(&model_, &AppModel::busyChanged, this, &LibraryConflictAlert::sync);
    sync();
}

LibraryConflictAlert::~LibraryConflictAlert() {
    if (box_) {
        box_->disconnect(this);
        delete box_;
    }
}

QString LibraryConflictAlert::useQuorvels() {
    return localized("Use Quorvel’s Version");
}

QString LibraryConflictAlert::useOtherProgram() {
    return localized("Use the Other Program’s Version");
}

void LibraryConflictAlert::sync() {
    if (box_ || model_.loading() || model_.conflicts().empty()) return;
    const LibraryConflict& conflict = model_.conflicts().front();
    asked_ = conflict.copy;
    // A window of its own, not a sheet of one: it must show though no window of Quorvel's is
    // open, as at a start from the tray.
    box_ = new QMessageBox(QMessageBox::Information, localized("Two Versions of Your Profiles"),
                           QString(), QMessageBox::NoButton);
    box_->setObjectName(QStringLiteral("libraryConflictAlert"));
    box_->setAttribute(Qt::WA_DeleteOnClose);
    box_->setTextFormat(Qt::PlainText);
    box_->setText(localized("Two Versions of Your Profiles"));
    box_->setInformativeText(model_.conflictMessage(conflict));
    // The text names files and folders, so it is never read as rich text.
    if (auto* informative =
            box_->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
    }
    // Neither is a cancel: the alert waits for a choice, and Escape chooses nothing.
    box_->addButton(PlainText::escapingMnemonics(useOtherProgram()), QMessageBox::ActionRole);
    QPushButton* ours =
        box_->addButton(PlainText::escapingMnemonics(useQuorvels()), QMessageBox::AcceptRole);
    box_->setDefaultButton(ours);
    connect(box_, &QMessageBox::buttonClicked, this, &LibraryConflictAlert::answered);
    connect(box_, &QMessageBox::finished, this, [this] {
        if (!box_) return;
        box_ = nullptr;
        // Taken down without a choice: both versions stay where they are.
        model_.resolveConflict(std::exchange(asked_, {}), LibraryConflict::Choice::undecided);
    });
    box_->open();
    box_->raise();
    box_->activateWindow();
}

void LibraryConflictAlert::answered(QAbstractButton* clicked) {
    if (!box_) return;
    const LibraryConflict::Choice choice = box_->buttonRole(clicked) == QMessageBox::AcceptRole
                                               ? LibraryConflict::Choice::quorvels
                                               : LibraryConflict::Choice::otherProgram;
    box_->disconnect(this);
    box_ = nullptr;
    model_.resolveConflict(std::exchange(asked_, {}), choice);
}

}  // namespace quorvel
