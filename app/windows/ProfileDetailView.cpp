#include "app/windows/ProfileDetailView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"
#include "app/model/CurrentMatchSearch.h"
#include "app/model/ModelText.h"
#include "app/views/DockPositionTitle.h"
#include "app/views/DockPreview.h"
#include "app/views/PlainText.h"
#include "app/views/ProminentButton.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"
#include "app/windows/DetailSection.h"
#include "app/windows/DockSettingsSummary.h"
#include "app/windows/SymbolPicker.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

using ModelText::localized;

namespace {

const QColor currentGreen(0x2e, 0xa0, 0x43);
constexpr int pageMargin = 20;      // left, right and below the page
constexpr int pageTop = 16;         // above the title
constexpr int sectionSpacing = 16;  // between the page's parts
constexpr qreal previewIconSize = 34;
constexpr int rowSymbolSize = 16;

QFont titleFont(qreal factor) {
    QFont font = ViewStyle::headlineFont();
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

QPushButton* button(const QString& title, QWidget* parent, const QString& toolTip = {}) {
    auto* made = new QPushButton(PlainText::escapingMnemonics(title), parent);
    made->setAccessibleName(title);
    if (!toolTip.isEmpty()) made->setToolTip(PlainText::toolTip(toolTip));
    return made;
}

// A symbol beside a text, as one row.
QWidget* labelled(const QString& symbol, const QString& title, QWidget* parent, bool wrap = false) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolImage(symbol, rowSymbolSize, row), 0,
                      wrap ? Qt::AlignTop : Qt::AlignVCenter);
    auto* label = PlainText::label(title, row, wrap);
    layout->addWidget(label, 1);
    row->setAccessibleName(title);
    return row;
}

}  // namespace

ProfileDetailView::ProfileDetailView(AppModel& model, const Uuid& id, QWidget* parent)
    : QScrollArea(parent),
      model_(model),
      id_(id),
      refresh_(new CoalescedRefresh(this, [this] { refresh(); })),
      matchSearch_(new CurrentMatchSearch(
          model, [this] { refresh_->request(); }, this)) {
    setObjectName(QStringLiteral("profileDetail"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    build();
    for (auto signal : {&AppModel::libraryChanged, &AppModel::currentChanged,
                        &AppModel::noticeChanged, &AppModel::busyChanged}) {
        connect(&model_, signal, refresh_, &CoalescedRefresh::request);
    }
    // The field starts with the saved name, like every later refresh that finds it unfocused.
    if (const Profile* profile = model_.library().profile(id_)) {
        nameField_->setText(QString::fromStdString(profile->name));
    }
    refresh();
}

ProfileDetailView::~ProfileDetailView() {
    // The field can lose its focus while the children go, after this object is gone.
    disconnect(nameField_, nullptr, this, nullptr);
}

void ProfileDetailView::build() {
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    // Nothing below the last section: the buttons at the foot and their margins follow it.
    layout->setContentsMargins(pageMargin, pageTop, pageMargin, 0);
    layout->setSpacing(sectionSpacing);

    title_ = PlainText::label(QString(), content_);
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setFont(titleFont(1.3));
    layout->addWidget(title_);

    noticeSection_ = new DetailSection(QString(), content_);
    noticeSection_->setObjectName(QStringLiteral("noticeSection"));
    {
        auto* row = new QWidget(noticeSection_->box());
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        rowLayout->addWidget(new SymbolImage(QStringLiteral("info.circle"), rowSymbolSize, row), 0,
                             Qt::AlignTop);
        notice_ = PlainText::label(QString(), row, true);
        notice_->setObjectName(QStringLiteral("notice"));
        rowLayout->addWidget(notice_, 1);
        noticeSection_->rows()->addWidget(row);
    }
    layout->addWidget(noticeSection_);

    auto* profileSection = new DetailSection(QString(), content_);
    profileSection->rows()->addWidget(buildNameRow());
    profileSection->addDivider();
    profileSection->rows()->addWidget(buildSwitchRow());
    layout->addWidget(profileSection);

    buildDockSection();
    layout->addWidget(dockSection_);

    skippedSection_ = new DetailSection(localized("Not on this Mac"), content_);
    skippedSection_->setObjectName(QStringLiteral("skippedSection"));
    skippedSection_->setFooter(localized(
        "These are left out when you switch; everything else switches as usual. Install the "
        "app again, or choose Update from Current Dock to save the profile without them."));
    layout->addWidget(skippedSection_);

    layout->addStretch(1);
    setWidget(content_);
    content_->installEventFilter(this);
    buildActionsSection();
}

QWidget* ProfileDetailView::buildNameRow() {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    nameField_ = new QLineEdit(row);
    nameField_->setObjectName(QStringLiteral("nameField"));
    nameField_->setAccessibleName(localized("Name"));
    nameField_->setPlaceholderText(localized("Profile name"));
    nameField_->setFont(titleFont(1.15));
    // Return and leaving the field both end the edit.
    connect(nameField_, &QLineEdit::editingFinished, this, &ProfileDetailView::commitName);
    // And so does a quit, which may end the run with the field still focused.
    connect(&model_, &AppModel::pendingEditsWanted, this, &ProfileDetailView::commitName);
    nameField_->installEventFilter(this);
    layout->addWidget(nameField_, 1, Qt::AlignBaseline);

    picker_ =
        new SymbolPicker([this](const QString& symbol) { model_.setSymbol(id_, symbol); }, row);
    layout->addWidget(picker_, 0, Qt::AlignBaseline);
    return row;
}

QWidget* ProfileDetailView::buildSwitchRow() {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    currentMark_ = new QWidget(row);
    currentMark_->setObjectName(QStringLiteral("currentMark"));
    {
        auto* markLayout = new QHBoxLayout(currentMark_);
        markLayout->setContentsMargins(0, 0, 0, 0);
        markLayout->setSpacing(6);
        markLayout->addWidget(
            new SymbolImage(QStringLiteral("checkmark.circle.fill"), rowSymbolSize, currentMark_));
        auto* label = PlainText::label(localized("This is your Dock now"), currentMark_);
        ViewStyle::setTextColour(label, currentGreen);
        markLayout->addWidget(label);
    }
    currentMark_->setAccessibleName(localized("This is your Dock now"));
    layout->addWidget(currentMark_);
    // Shown once the live Dock is known to match.
    currentMark_->hide();

    switchButton_ = new ProminentButton(localized("Switch to This Profile"), row);
    switchButton_->setToolTip(PlainText::toolTip(
        localized("Switch the Dock to this profile (⌘↩). The Dock restarts once.")));
    switchButton_->setObjectName(QStringLiteral("switchButton"));
    switchButton_->setIcon(SymbolIcons::icon(QStringLiteral("arrow.triangle.swap")));
    switchButton_->setDefault(true);
    connect(switchButton_, &QPushButton::clicked, this, [this] { model_.switchTo(id_); });
    layout->addWidget(switchButton_);

    layout->addStretch(1);
    auto* update = button(localized("Update from Current Dock"), row,
                          localized("Replace this profile with your Dock as it is now (Edit › Undo "
                                    "takes it back)"));
    connect(update, &QPushButton::clicked, this, [this] { model_.updateFromCurrentDock(id_); });
    layout->addWidget(update);
    return row;
}

void ProfileDetailView::buildDockSection() {
    dockSection_ = new DetailSection(localized("Dock"), content_);
    dockSection_->setObjectName(QStringLiteral("dockSection"));
    previewSlot_ = new QVBoxLayout;
    previewSlot_->setContentsMargins(0, 2, 0, 2);
    dockSection_->rows()->addLayout(previewSlot_);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const Profile placeholder(id_, "", Profile::defaultSymbol, DockLayout(), 0);
    const auto rows = DockSettingsSummary::rows(placeholder, ModelText::displayLocale(), &title);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int line = static_cast<int>(index);
        auto* label = PlainText::label(rows[index].label, dockSection_->box());
        grid->addWidget(label, line, 0, Qt::AlignLeft);
        auto* value = PlainText::label(QString(), dockSection_->box());
        value->setObjectName(QStringLiteral("value"));
        ViewStyle::setTextColour(value, ViewStyle::secondary(palette()));
        grid->addWidget(value, line, 1, Qt::AlignRight);
        values_.push_back(value);
    }
    grid->setColumnStretch(0, 1);
    dockSection_->rows()->addLayout(grid);
}

void ProfileDetailView::buildActionsSection() {
    // Not one of the scrolling sections: placeActions() puts it below them, or at the pane's
    // foot while they are taller than the pane.
    auto* section = new DetailSection(QString(), this);
    section->setObjectName(QStringLiteral("actionsSection"));
    actions_ = section;
    auto* row = new QWidget(section->box());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* duplicate = button(localized("Duplicate"), row);
    connect(duplicate, &QPushButton::clicked, this, [this] { model_.duplicate(id_); });
    layout->addWidget(duplicate);
    auto* exportButton = button(localized("Export…"), row);
    connect(exportButton, &QPushButton::clicked, this, [this] { model_.exportProfiles({id_}); });
    layout->addWidget(exportButton);
    layout->addStretch(1);
    auto* remove = button(localized("Delete Profile"), row,
                          localized("Delete this profile (Edit › Undo brings it back). Your Dock "
                                    "isn’t changed."));
    remove->setObjectName(QStringLiteral("deleteButton"));
    ViewStyle::setTextColour(remove, ViewStyle::problem());
    connect(remove, &QPushButton::clicked, this, [this] { model_.deleteProfiles({id_}); });
    layout->addWidget(remove);
    section->rows()->addWidget(row);
}

void ProfileDetailView::placeActions() {
    const QRect pane = contentsRect();
    const int below = sectionSpacing + actions_->sizeHint().height() + pageMargin;
    const int sections = content_->hasHeightForWidth() ? content_->heightForWidth(pane.width())
                                                       : content_->sizeHint().height();
    // A page that fits shows its buttons right below its sections, as a form does. A taller one
    // keeps them whole in a band at the pane's foot, where the sections scroll above them rather
    // than pushing them below the fold; scrolled to its end, it looks as the page that fits.
    const bool fits = sections + below <= pane.height();
    const QMargins band(0, 0, 0, fits ? 0 : below);
    if (viewportMargins() != band) setViewportMargins(band);
    const QRect room = viewport()->geometry();
    const int top = fits ? room.top() + sections : room.bottom() + 1;
    actions_->setGeometry(room.left() + pageMargin, top + sectionSpacing,
                          room.width() - 2 * pageMargin, actions_->sizeHint().height());
    actions_->raise();
}

bool ProfileDetailView::showsProfile() const {
    return content_->isVisibleTo(this);
}

bool ProfileDetailView::isCurrent() const {
    const std::optional<DockLayout>& current = model_.current();
    if (!current) return false;
    const std::optional<Profile> matching = model_.profileMatching(*current);
    return matching && matching->id == id_;
}

void ProfileDetailView::refresh() {
    const Profile* found = model_.library().profile(id_);
    if (!found) {
        content_->hide();
        actions_->hide();
        return;
    }
    const Profile profile = *found;
    content_->show();
    actions_->show();
    const QString name = QString::fromStdString(profile.name);
    title_->setText(name);

    // The field follows the saved name (an undo, a rename elsewhere) unless the user is typing.
    if (savedName_ != profile.name) {
        const bool typing = nameField_->hasFocus() && nameTyped();
        savedName_ = profile.name;
        if (!typing) nameField_->setText(name);
    }

    const std::optional<QString>& notice = model_.notice();
    noticeSection_->setVisible(notice.has_value());
    notice_->setText(notice.value_or(QString()));

    picker_->showSymbol(QString::fromStdString(profile.symbol));

    // With thousands of profiles the match takes a few turns: the mark or the button stays as it
    // was until then.
    if (matchSearch_->ready()) {
        const bool current = isCurrent();
        currentMark_->setVisible(current);
        switchButton_->setVisible(!current);
    }
    switchButton_->setEnabled(!model_.busy());

    std::vector<QString> values;
    for (const auto& row : DockSettingsSummary::rows(profile, ModelText::displayLocale(), &title)) {
        values.push_back(row.value);
    }
    showDockValues(profile.layout, values);
    showSkipped(profile.layout.prepared(model_.locator()).skipped);
}

void ProfileDetailView::showDockValues(const DockLayout& layout,
                                       const std::vector<QString>& values) {
    if (previewLayout_ != layout) {
        if (preview_) preview_->deleteLater();
        preview_ = new DockPreview(layout, model_.locator(), previewIconSize, dockSection_->box());
        previewSlot_->addWidget(preview_);
        previewLayout_ = layout;
    }
    for (std::size_t index = 0; index < values_.size() && index < values.size(); ++index) {
        values_[index]->setText(values[index]);
        values_[index]->setAccessibleName(values[index]);
    }
}

void ProfileDetailView::showSkipped(const std::vector<DockTile>& skipped) {
    skippedSection_->setVisible(!skipped.empty());
    if (skippedBuilt_ && skipped == skippedShown_) return;
    skippedBuilt_ = true;
    skippedShown_ = skipped;
    QVBoxLayout* rows = skippedSection_->rows();
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const DockTile& tile : skipped) {
        QWidget* row = labelled(DockSettingsSummary::skippedSymbol(tile),
                                DockSettingsSummary::skippedTitle(tile), skippedSection_->box());
        row->setObjectName(QStringLiteral("skippedTile"));
        row->setProperty("symbol", DockSettingsSummary::skippedSymbol(tile));
        rows->addWidget(row);
    }
}

std::optional<QString> ProfileDetailView::committedName(AppModel& model, const Uuid& id,
                                                        const QString& fieldText) {
    const std::string cleaned = Profile::clean(fieldText.toStdString());
    const Profile* profile = model.library().profile(id);
    if (!profile) return std::nullopt;
    if (cleaned.empty()) return QString::fromStdString(profile->name);
    if (cleaned != profile->name) model.rename(id, QString::fromStdString(cleaned));
    // The library may have made the name unique; the field ends with the name as saved.
    const Profile* renamed = model.library().profile(id);
    return QString::fromStdString(renamed ? renamed->name : cleaned);
}

void ProfileDetailView::commitName() {
    const std::optional<QString> result = committedName(model_, id_, nameField_->text());
    if (!result) return;
    savedName_ = result->toStdString();
    if (nameField_->text() != *result) nameField_->setText(*result);
}

bool ProfileDetailView::nameTyped() const {
    return savedName_ && nameField_->text() != QString::fromStdString(*savedName_);
}

bool ProfileDetailView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == content_ && (type == QEvent::LayoutRequest || type == QEvent::Resize)) {
        placeActions();
    }
    if (watched == nameField_ && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With nothing typed since the name was saved, undo and redo belong to the window (they
        // take the rename back); the field's own record of its text would only make it disagree
        // with the profile.
        if ((key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) &&
            !nameTyped()) {
            event->ignore();
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool ProfileDetailView::event(QEvent* event) {
    // The band at the foot lies outside the scrolling part, whose wheel handling it would miss:
    // the wheel over the buttons scrolls the page as it does anywhere else on it.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QScrollArea::event(event);
}

void ProfileDetailView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeActions();
}

void ProfileDetailView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (event->spontaneous()) return;
    // A freshly saved profile arrives with its name field focused, once.
    if (model_.focusName()) {
        model_.setFocusName(false);
        nameField_->setFocus(Qt::OtherFocusReason);
        // As a field entered from the keyboard does: typing replaces the default name.
        nameField_->selectAll();
    }
}

void ProfileDetailView::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    // Selecting another profile or closing the window never loses an edit.
    if (!event->spontaneous()) commitName();
}

}  // namespace quorvel
