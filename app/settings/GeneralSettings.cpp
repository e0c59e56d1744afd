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
#include "app/settings/BackupDateText.h"
#include "app/settings/SettingsForm.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

using ModelText::localized;

struct KindText {
    const char* name;
    const char* symbol;
};

KindText kindText(DockBackup::Kind kind) {
    switch (kind) {
        case DockBackup::Kind::original:
            return {"Original Dock", "star.circle"};
        case DockBackup::Kind::beforeRestore:
            return {"Before a restore", "clock.arrow.circlepath"};
        case DockBackup::Kind::manual:
            return {"Backup", "clock.arrow.circlepath"};
    }
    return {"Backup", "clock.arrow.circlepath"};
}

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
    backupRows_ = new QVBoxLayout;
    backupRows_->setSpacing(8);
    backups.content->addLayout(backupRows_);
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
    connect(backUp, &QPushButton::clicked, this, [this] { model_.backUpNow(); });
    connect(reveal, &QPushButton::clicked, this, [this] { model_.showBackupsInFinder(); });

    SettingsForm::Section yourData = SettingsForm::section(localized("Your data"));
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

    connect(&model_, &AppModel::backupsChanged, this, &GeneralSettings::showBackups);
    connect(&model_, &AppModel::busyChanged, this, &GeneralSettings::showBusy);
    connect(&model_, &AppModel::libraryChanged, this, &GeneralSettings::showCount);
    showBackups();
    showCount();
}

void GeneralSettings::refreshBackups() {
    model_.refreshBackups();
}

void GeneralSettings::showEvent(QShowEvent* event) {
    refreshBackups();
    QWidget::showEvent(event);
}

void GeneralSettings::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        showCount();
        showBackups();
    }
    QWidget::changeEvent(event);
}

void GeneralSettings::showBackups() {
    // The rows are rebuilt from the list; a Restore… click runs the model's confirmation first,
    // and the list only changes after it returns, so no button is deleted under its own signal.
    while (QLayoutItem* item = backupRows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const std::vector<DockBackup>& backups = model_.backups();
    empty_->setVisible(backups.empty());
    for (const DockBackup& backup : backups) {
        const KindText kind = kindText(backup.kind);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("backupRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new SymbolImage(QString::fromLatin1(kind.symbol), 18);
        symbol->setObjectName(QString::fromLatin1(kind.symbol));
        line->addWidget(symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* name = PlainText::label(localized(kind.name));
        name->setObjectName(QStringLiteral("backupName"));
        texts->addWidget(name);
        QLabel* date =
            SettingsForm::caption(BackupDateText::format(backup.date, locale().name()), false);
        date->setObjectName(QStringLiteral("backupDate"));
        texts->addWidget(date);
        line->addLayout(texts);
        line->addStretch(1);
        QPushButton* restore = button("Restore…");
        restore->setObjectName(QStringLiteral("restore"));
        restore->setEnabled(!model_.busy());
        connect(restore, &QPushButton::clicked, this, [this, backup] { model_.restore(backup); });
        line->addWidget(restore);
        backupRows_->addWidget(row);
    }
}

void GeneralSettings::showBusy() {
    for (QPushButton* restore : findChildren<QPushButton*>(QStringLiteral("restore"))) {
        restore->setEnabled(!model_.busy());
    }
}

void GeneralSettings::showCount() {
    count_->setText(locale().toString(static_cast<qlonglong>(model_.library().count())));
}

}  // namespace quorvel
