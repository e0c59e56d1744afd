/*
 * Keeps one section per stored row in step with the settings, alongside the main switch and the
 * button that adds rows. User actions change only the model; its signals then lead to refresh(),
 * which brings the whole tab up to date. Sections are found again by row id, so they survive
 * reordering and edits, and the layout holds their order on screen.
 */
#include "app/settings/RowSettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/settings/RowSection.h"
#include "app/settings/SettingsForm.h"
#include "app/views/PlainText.h"

namespace quorvel {

using ModelText::localized;

RowSettings::RowSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Page page = SettingsForm::page();
    layout->addWidget(page.widget);

    SettingsForm::Section show = SettingsForm::section(
        QString(),
        localized("Quorvel’s own rows sit on top of Apple’s Dock and show your other profiles. "
                  "Click an app to open it; drag to reorder (the profile is saved); drop apps from "
                  "Finder to add them. Apple’s Dock isn’t changed, and no permission is needed."));
    const SettingsForm::Toggle toggle = SettingsForm::toggle(localized("Show rows above the Dock"));
    showRows_ = toggle.box;
    showRows_->setObjectName(QStringLiteral("showRows"));
    show.content->addWidget(toggle.widget);
    page.add(show.widget);

    // The sections get a container of their own, so that a row's index is also its position in
    // this layout.
    auto* rows = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(18);
    page.add(rows);

    SettingsForm::Section more = SettingsForm::section(localized("More rows"));
    auto* line = new QHBoxLayout;
    moreText_ = PlainText::label(QString());
    moreText_->setObjectName(QStringLiteral("moreRowsText"));
    add_ = new QPushButton(PlainText::escapingMnemonics(localized("Add Row")));
    add_->setObjectName(QStringLiteral("addRow"));
    line->addWidget(moreText_);
    line->addStretch(1);
    line->addWidget(add_);
    more.content->addLayout(line);
    page.add(more.widget);

    connect(showRows_, &QCheckBox::clicked, this, [this](bool on) {
        model_.editSettings([on](AppSettings& settings) { settings.bars.showRows = on; });
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        model_.editSettings([](AppSettings& settings) { settings.bars.addRow(std::nullopt); });
    });
    connect(&model_, &AppModel::settingsChanged, this, &RowSettings::refresh);
    // The library matters too, since each section lists the profiles by name and symbol.
    connect(&model_, &AppModel::libraryChanged, this, &RowSettings::refresh);
    refresh();
}

// Walks the layout rather than the map, because the map is sorted by id and not by row order.
std::vector<RowSection*> RowSettings::sections() const {
    std::vector<RowSection*> ordered;
    for (int i = 0; i < rowsLayout_->count(); ++i) {
        if (auto* section = qobject_cast<RowSection*>(rowsLayout_->itemAt(i)->widget())) {
            ordered.push_back(section);
        }
    }
    return ordered;
}

void RowSettings::refresh() {
    const BarSettings& bars = model_.settings().bars;
    {
        const QSignalBlocker blocker(showRows_);
        showRows_->setChecked(bars.showRows);
    }
    // Sections are kept by row id and updated in place; a removed row's section goes later, so
    // its own "Remove Row" click is finished first.
    std::map<Uuid, RowSection*> kept;
    const auto& rows = bars.rows();
    // Each section still in use moves from sections_ to kept, so what remains in sections_
    // afterwards belongs to removed rows. If B goes from rows A, B, C, then A and C are moved, C
    // is placed at index 1 and shown as number 2, and B is left over. This relies on row ids being
    // unique.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowSection* section = nullptr;
        if (auto found = sections_.find(rows[i].id); found != sections_.end()) {
            section = found->second;
            sections_.erase(found);
        } else {
            section = new RowSection(model_, rows[i].id);
        }
        // Taking the section out first lets it be inserted at its new index without being in the
        // layout twice; for a new section this does nothing.
        rowsLayout_->removeWidget(section);
        rowsLayout_->insertWidget(static_cast<int>(i), section);
        section->display(rows[i], static_cast<int>(i) + 1);
        kept.emplace(rows[i].id, section);
    }
    // deleteLater() waits for the event loop, so the section is hidden and taken out of the layout
    // at once, which also keeps it out of sections().
    for (auto& [id, section] : sections_) {
        rowsLayout_->removeWidget(section);
        section->hide();
        section->deleteLater();
    }
    // Must come after the loop above, which needs the leftover pointers that this overwrites.
    sections_ = std::move(kept);

    QString upTo = localized("Up to %lld rows");
    upTo.replace(QStringLiteral("%lld"), QString::number(maxRows));
    // With up to two rows the text invites another; with three it reads "Up to 3 rows" and the
    // button is disabled, as 3 < 3 is false.
    moreText_->setText(rows.size() <= 2 ? localized("Add another row") : upTo);
    add_->setEnabled(rows.size() < static_cast<std::size_t>(maxRows));
}

}  // namespace quorvel
