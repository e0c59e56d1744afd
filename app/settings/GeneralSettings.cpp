/*
 * Shows the Dock's backups, the profile count and a few action buttons, with the model as the only
 * source of what is displayed. Coming into view reads the backups from disk into the model, and
 * the model's change signals then refill the widgets. Button clicks go straight to the model or
 * the window opener, so no result is written back here by hand. Each part that can change has its
 * own small refresh method, run once at the end of construction and again on its signal.
 */
#include "app/settings/GeneralSettings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/model/WindowOpener.h"
#include "app/settings/BackupList.h"
#include "app/settings/SettingsForm.h"
#include "app/views/PlainText.h"

namespace quorvel {

namespace {

using ModelText::localized;

// Translates first and escapes afterwards, because a translation may hold an "&" that Qt would
// otherwise take as a shortcut marker. Without a parent here, the button gets one when its layout
// is installed.
QPushButton* button(const char* title, QWidget* parent = nullptr) {
    return new QPushButton(PlainText::escapingMnemonics(localized(title)), parent);
}

}  // namespace

GeneralSettings::GeneralSettings(AppModel& model, WindowOpener& opener, QWidget* parent)
    : QWidget(parent), model_(model), opener_(opener) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Page page = SettingsForm::page();
    layout->addWidget(page.widget);

    SettingsForm::Section backups = SettingsForm::section(
        localized("Backups"),
        localized("Before its first switch, Quorvel saves a copy of all your Dock settings "
                  "(Original Dock). It only adds backups and never deletes one; you can remove "
                  "old ones in Finder."));
    empty_ = SettingsForm::secondary(
        localized("No backups yet. Quorvel backs up your Dock settings before its first switch."));
    backups.content->addWidget(empty_);
    backups_ = new BackupList;
    backups_->setObjectName(QStringLiteral("backups"));
    backups.content->addWidget(backups_);
    auto* actions = new QHBoxLayout;
    QPushButton* backUp = button("Back Up Dock Now");
    backUp->setObjectName(QStringLiteral("backUpNow"));
    QPushButton* reveal = button("Show in Finder");
    reveal->setObjectName(QStringLiteral("showBackups"));
    actions->addWidget(backUp);
    actions->addWidget(reveal);
    actions->addStretch(1);
    backups.content->addLayout(actions);
    page.add(backups.widget);
    // The backup is captured by value, because the reference belongs to a list that may be
    // replaced before the queued call runs. The model is the call's context and the capture leaves
    // out this widget, so the restore still runs if the tab is gone by then, and is dropped if the
    // model is.
    connect(backups_, &BackupList::restoreRequested, this, [this](const DockBackup& backup) {
        // Restoring confirms first and then replaces the list: it runs once the click is over,
        // never under the list's own event handling.
        QMetaObject::invokeMethod(
            &model_, [&model = model_, backup] { model.restore(backup); }, Qt::QueuedConnection);
    });
    connect(backUp, &QPushButton::clicked, this, [this] { model_.backUpNow(); });
    connect(reveal, &QPushButton::clicked, this, [this] { model_.showBackupsInFinder(); });

    SettingsForm::Section yourData = SettingsForm::section(localized("Your data"));
    // The value starts empty and only its label is kept, for showCount() to fill.
    const SettingsForm::LabelledValue profiles =
        SettingsForm::labelledValue(localized("Profiles"), QString());
    count_ = profiles.value;
    count_->setObjectName(QStringLiteral("profileCount"));
    yourData.content->addWidget(profiles.widget);
    QPushButton* dataFolder = button("Show Data Folder in Finder");
    dataFolder->setObjectName(QStringLiteral("showData"));
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(dataFolder);
    dataRow->addStretch(1);
    yourData.content->addLayout(dataRow);
    yourData.content->addWidget(SettingsForm::caption(
        localized("Quorvel saves your profiles in a file on this Mac. Nothing is uploaded.")));
    page.add(yourData.widget);
    connect(dataFolder, &QPushButton::clicked, this, [this] { model_.showProfilesFile(); });

    SettingsForm::Section start = SettingsForm::section(localized("Getting started"));
    QPushButton* welcome = button("Show the Welcome Screen Again");
    welcome->setObjectName(QStringLiteral("showWelcome"));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(welcome);
    startRow->addStretch(1);
    start.content->addLayout(startRow);
    page.add(start.widget);
    connect(welcome, &QPushButton::clicked, this,
            [this] { opener_.openWindow(QStringLiteral("welcome")); });

    // The signals report later changes only, so the three calls below give the widgets their first
    // contents. They must come after the widgets they write to have been created.
    connect(&model_, &AppModel::backupsChanged, this, &GeneralSettings::showBackups);
    connect(&model_, &AppModel::busyChanged, this, &GeneralSettings::showBusy);
    connect(&model_, &AppModel::libraryChanged, this, &GeneralSettings::showCount);
    showBackups();
    showBusy();
    showCount();
}

// Only the model is updated here; the list on screen follows through backupsChanged.
void GeneralSettings::refreshBackups() {
    model_.setBackups(model_.switcher().backups().list());
}

// Reading again on each show picks up backups that were added or removed in Finder while the tab
// was hidden.
void GeneralSettings::showEvent(QShowEvent* event) {
    refreshBackups();
    QWidget::showEvent(event);
}

// The count is text already formatted for a locale, so it has to be written anew when the locale
// changes: 1234 reads "1,234" in US English and "1.234" in German.
void GeneralSettings::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        showCount();
    }
    QWidget::changeEvent(event);
}

void GeneralSettings::showBackups() {
    const std::vector<DockBackup>& backups = model_.backups();
    // Both visibilities come from the same test, so either the note or the list is shown, never
    // both.
    empty_->setVisible(backups.empty());
    backups_->setVisible(!backups.empty());
    backups_->setBackups(backups);
}

void GeneralSettings::showBusy() {
    backups_->setRestoreEnabled(!model_.busy());
}

void GeneralSettings::showCount() {
    // QLocale::toString() is overloaded for several number types; the cast settles which one is
    // meant.
    count_->setText(locale().toString(static_cast<qlonglong>(model_.library().count())));
}

}  // namespace quorvel
