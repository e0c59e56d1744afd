/*
 * Edits one row, found by its id, and mirrors what is stored for it. A user's action goes through
 * edit() into the model's settings; display() is the way back, copying a stored row into the
 * controls. The two directions don't feed each other, because the controls are wired to signals
 * for user actions and are blocked while being filled. The constructor leaves the header and
 * values unset, so display() has to be called before the section is of use.
 */
#include "app/settings/RowSection.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/settings/NamePicker.h"
#include "app/settings/SettingsForm.h"
#include "app/views/PlainText.h"
#include "core/bars/BarProfiles.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

using ModelText::localized;

namespace {

// The index is the button's id in the icon size group, so the order must match the labels given to
// it: 0 is Small, 1 is Like the Dock, 2 is Large. Adding a size means changing the labels and the
// loop in display() as well.
constexpr BarIconSize sizes[] = {BarIconSize::small, BarIconSize::dock, BarIconSize::large};

}  // namespace

RowSection::RowSection(AppModel& model, const Uuid& rowID, QWidget* parent)
    : QWidget(parent), model_(model), rowID_(rowID) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The blank title is a placeholder until display() sets the header.
    SettingsForm::Section section = SettingsForm::section(QStringLiteral(" "));
    header_ = section.header;
    header_->setObjectName(QStringLiteral("rowHeader"));
    outer->addWidget(section.widget);

    profile_ = new NamePicker;
    profile_->setObjectName(QStringLiteral("rowProfile"));
    profileRow_ = SettingsForm::labelled(localized("Profile in the row"), profile_);
    section.content->addWidget(profileRow_);
    // A second line under the same label stands in for the picker; showProfiles() shows one of the
    // two, depending on whether the library is empty.
    const SettingsForm::LabelledValue none = SettingsForm::labelledValue(
        localized("Profile in the row"), localized("Save a profile first"), true);
    noProfilesRow_ = none.widget;
    none.value->setObjectName(QStringLiteral("noProfiles"));
    section.content->addWidget(noProfilesRow_);

    const SettingsForm::Segmented segments = SettingsForm::segmented(
        localized("Icon size"),
        {localized("Small"), localized("Like the Dock"), localized("Large")});
    iconSize_ = segments.group;
    section.content->addWidget(segments.widget);

    const SettingsForm::Toggle hover = SettingsForm::toggle(
        localized("Show only on hover"),
        localized("A thin handle stays above the Dock; the row opens when you rest the pointer "
                  "on it."));
    hoverOnly_ = hover.box;
    hoverOnly_->setObjectName(QStringLiteral("hoverOnly"));
    section.content->addWidget(hover.widget);
    const SettingsForm::Toggle hide = SettingsForm::toggle(
        localized("Hide with the Dock"),
        localized("When the Dock hides itself, the row hides too. Rows always step aside for "
                  "full-screen apps."));
    hideWithDock_ = hide.box;
    hideWithDock_->setObjectName(QStringLiteral("hideWithDock"));
    section.content->addWidget(hide.widget);

    remove_ = new QPushButton(PlainText::escapingMnemonics(localized("Remove Row")));
    remove_->setObjectName(QStringLiteral("removeRow"));
    section.content->addWidget(remove_, 0, Qt::AlignLeft);

    // activated() also comes when the user picks the entry that is already current, which is why
    // the choice is compared with the shown profile below. The id travels as text in the item's
    // data; if it doesn't parse, or the row is no longer in the settings, nothing is written.
    connect(profile_, &QComboBox::activated, this, [this](int index) {
        const auto chosen = Uuid::parse(profile_->itemData(index).toString().toStdString());
        const BarSettings& bars = model_.settings().bars;
        const auto row = bars.row(rowID_);
        if (!chosen || !row) return;
        // Picking the profile already shown (perhaps a fallback) is no choice: nothing stored.
        const auto shown = BarProfiles::barProfile(model_.library(), *row);
        if (shown && shown->id == *chosen) return;
        edit([&](BarSettings& settings) {
            settings.update(rowID_, [&](BarRow& r) { r.profileID = *chosen; });
        });
    });
    connect(iconSize_, &QButtonGroup::idClicked, this, [this](int id) {
        edit([&](BarSettings& settings) {
            settings.update(rowID_, [&](BarRow& r) { r.iconSize = sizes[id]; });
        });
    });
    // clicked() comes from the user, while toggled() would also follow setChecked() in display()
    // and could write back a value just read.
    connect(hoverOnly_, &QCheckBox::clicked, this, [this](bool on) {
        edit([&](BarSettings& settings) {
            settings.update(rowID_, [&](BarRow& r) { r.hoverOnly = on; });
        });
    });
    connect(hideWithDock_, &QCheckBox::clicked, this, [this](bool on) {
        edit([&](BarSettings& settings) {
            settings.update(rowID_, [&](BarRow& r) { r.hideWithDock = on; });
        });
    });
    connect(remove_, &QPushButton::clicked, this,
            [this] { edit([&](BarSettings& settings) { settings.removeRow(rowID_); }); });
}

// The callers' changes capture locals by reference, so the change must be run before this returns
// and must not be stored for later.
void RowSection::edit(const std::function<void(BarSettings&)>& change) {
    model_.editSettings([&](AppSettings& settings) { change(settings.bars); });
}

void RowSection::display(const BarRow& row, int number) {
    // "%lld" is not a place marker QString::arg() knows, so it is replaced as plain text: number 2
    // gives "Row 2".
    QString numbered = localized("Row %lld");
    numbered.replace(QStringLiteral("%lld"), QString::number(number));
    header_->setText(number == 1 ? localized("Row above the Dock") : numbered);
    showProfiles(row);
    {
        const QSignalBlocker blocker(iconSize_);
        // Finds the button for the stored size by its position in the table; in a row set to
        // Large, i = 2 matches and button 2 is checked.
        for (int i = 0; i < 3; ++i) {
            if (sizes[i] == row.iconSize) iconSize_->button(i)->setChecked(true);
        }
    }
    const QSignalBlocker blockHover(hoverOnly_), blockHide(hideWithDock_);
    hoverOnly_->setChecked(row.hoverOnly);
    hideWithDock_->setChecked(row.hideWithDock);
    // The first row can't be removed from here, and since the number depends on position, this is
    // decided anew on each call.
    remove_->setVisible(number > 1);
}

void RowSection::showProfiles(const BarRow& row) {
    const ProfileLibrary& library = model_.library();
    profileRow_->setVisible(!library.isEmpty());
    noProfilesRow_->setVisible(library.isEmpty());
    const QSignalBlocker blocker(profile_);
    QStringList entries;
    // Joins all that an entry shows with its id, so a rename, a new symbol, an addition or a
    // changed order makes the lists differ. The strings are only compared, never taken apart.
    for (const Profile& profile : library.profiles) {
        entries << QString::fromStdString(profile.id.text() + profile.symbol + profile.name);
    }
    // Rebuilt only when the profiles changed, never under a choice being handled.
    if (entries != entries_) {
        // Clearing and refilling moves the current index, which the blocker above keeps from being
        // signalled.
        entries_ = entries;
        profile_->clear();
        for (const Profile& profile : library.profiles) {
            profile_->addItem(SymbolIcons::icon(QString::fromStdString(profile.symbol)),
                              QString::fromStdString(profile.name),
                              QString::fromStdString(profile.id.text()));
        }
    }
    // Done even when the entries stayed the same, because the row may now point to another
    // profile. With no profile to show, the selection is left alone.
    if (const auto shown = BarProfiles::barProfile(library, row)) {
        profile_->setCurrentIndex(profile_->findData(QString::fromStdString(shown->id.text())));
    }
}

}  // namespace quorvel
