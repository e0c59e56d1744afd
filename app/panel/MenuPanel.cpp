/*
 * Builds the tray panel's column of widgets once, then rewrites their texts, colours and
 * visibility from the model. Model signals lead to scheduleRefresh, which gathers those of one
 * event loop turn into a single refresh; refresh reads the model afresh instead of carrying values
 * in the signals. The live Dock's profile comes from shownMatch, which gives a remembered answer
 * while the search runs, and feeds the top line, the check mark and the offer. Clicks call the
 * model or the given actions and change no widget here themselves; what they alter shows at the
 * refresh that follows the model's signal.
 */
#include "app/panel/MenuPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/CurrentMatchSearch.h"
#include "app/model/ModelText.h"
#include "app/panel/PanelProfileRows.h"
#include "app/views/BusySpinner.h"
#include "app/views/PanelButton.h"
#include "app/views/PillButton.h"
#include "app/views/PlainText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

using ModelText::localized;

namespace {

// The panel's own layout has no side margins, so buttons span the full 300 pixels while texts get
// 300 - 2 * 14 = 272 and dividers 300 - 2 * 10 = 280.
constexpr int textInset = 14;
constexpr int dividerInset = 10;
constexpr int spacing = 4;
constexpr int margin = 10;

QWidget* divider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(dividerInset, 0, dividerInset, 0);
    auto* line = new QFrame(holder);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    return holder;
}

// A text the model or a file controls, wrapped and never cut.
QLabel* textLine(QWidget* parent, const QFont& font) {
    QLabel* label = PlainText::label(QString(), parent, true);
    label->setFont(font);
    // Vertically the size hint is the least height, so a crowded panel cannot squeeze a wrapped
    // text until its lines are cut.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

// Inset on both sides, with extra room above and below.
QWidget* inset(QWidget* content, int top, int bottom, QWidget* parent) {
    // The content becomes a child of the holder, so content->parentWidget() is the holder. refresh
    // relies on this to hide a text together with its padding; another widget put in between would
    // leave an empty gap.
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(textInset, top, textInset, bottom);
    layout->setSpacing(0);
    layout->addWidget(content);
    return holder;
}

}  // namespace

// The parts are built before the first refresh because refresh uses their pointers without
// checking them. The search's callback only schedules, so a result never rebuilds widgets from
// inside the search. refreshPending_ is declared before matchSearch_ and so already has its value
// when the search is made.
MenuPanel::MenuPanel(AppModel& model, Actions actions, QWidget* parent)
    : QWidget(parent),
      model_(model),
      actions_(std::move(actions)),
      matchSearch_(new CurrentMatchSearch(
          model, [this] { scheduleRefresh(); }, this)) {
    setFixedWidth(panelWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, margin, 0, margin);
    layout_->setSpacing(spacing);
    addHeader();
    addProfiles();
    addOfferAndMessage();
    addButtons();

    // The loop needs signals of one and the same type; a signal with other parameters has to be
    // connected on its own.
    for (auto signal : {&AppModel::libraryChanged, &AppModel::currentChanged,
                        &AppModel::busyChanged, &AppModel::problemChanged, &AppModel::noticeChanged,
                        &AppModel::settingsChanged, &AppModel::backupsChanged}) {
        connect(&model_, signal, this, &MenuPanel::scheduleRefresh);
    }
    // The rows' names and symbols come from the library alone; an opening with the library as
    // it was leaves them be, however many there are.
    connect(&model_, &AppModel::libraryChanged, this, [this] { rowsStale_ = true; });
    // Called directly, so the panel has its texts and rows before it is first shown; rowsStale_
    // starts true, which makes this pass fill the rows.
    refresh();
}

void MenuPanel::addHeader() {
    // Header: the product's name (never translated) and the spinner while busy.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(textInset, 0, textInset, 0);
    QLabel* name = PlainText::label(QStringLiteral("Quorvel"), header);
    name->setFont(ViewStyle::headlineFont());
    headerRow->addWidget(name);
    headerRow->addStretch(1);
    spinner_ = new BusySpinner(header);
    headerRow->addWidget(spinner_);
    layout_->addWidget(header);

    currentLine_ = textLine(this, ViewStyle::captionFont());
    currentLine_->setObjectName(QStringLiteral("currentDock"));
    ViewStyle::setTextColour(currentLine_, ViewStyle::secondary(palette()));
    layout_->addWidget(inset(currentLine_, 0, 4, this));
    layout_->addWidget(divider(this));
}

void MenuPanel::addProfiles() {
    // Profiles: the empty text or one row per profile.
    auto* profiles = new QWidget(this);
    auto* profilesLayout = new QVBoxLayout(profiles);
    profilesLayout->setContentsMargins(0, 0, 0, 0);
    profilesLayout->setSpacing(spacing);
    emptyText_ = textLine(profiles, ViewStyle::calloutFont());
    emptyText_->setText(
        localized("No profiles yet. Save your Dock as it is now to make the first one."));
    ViewStyle::setTextColour(emptyText_, ViewStyle::secondary(palette()));
    profilesLayout->addWidget(inset(emptyText_, 6, 6, profiles));
    // The rows report only the profile's identifier. clickRow looks at the model again, so a row
    // holds no copy of the profile that could grow old.
    profileRows_ = new PanelProfileRows([this](const Uuid& id) { clickRow(id); }, profiles);
    profilesLayout->addWidget(profileRows_);
    layout_->addWidget(profiles);
}

void MenuPanel::addOfferAndMessage() {
    // The offer to update the profile last switched to.
    auto* offerContent = new QWidget(this);
    // Kept as a member because the offer's button is not made here: refresh adds it below the text
    // once there is a profile to name.
    offerLayout_ = new QVBoxLayout(offerContent);
    offerLayout_->setContentsMargins(0, 0, 0, 0);
    offerLayout_->setSpacing(6);
    offerText_ = textLine(offerContent, ViewStyle::captionFont());
    offerText_->setObjectName(QStringLiteral("offer"));
    ViewStyle::setTextColour(offerText_, ViewStyle::secondary(palette()));
    offerLayout_->addWidget(offerText_);
    offer_ = inset(offerContent, 4, 4, this);
    layout_->addWidget(offer_);

    message_ = textLine(this, ViewStyle::captionFont());
    message_->setObjectName(QStringLiteral("message"));
    layout_->addWidget(inset(message_, 4, 4, this));
}

void MenuPanel::addButtons() {
    layout_->addWidget(divider(this));
    // Buttons appear in the order of these calls. Those that lead to a window, a model action that
    // takes over or quitting go through dismissThen.
    addButton(QStringLiteral("plus.square.on.square"), localized("Save Current Dock as Profile…"),
              [this] { dismissThen([this] { model_.saveCurrentDock(); }); });
    addButton(QStringLiteral("list.bullet.rectangle"), localized("Manage Profiles…"),
              [this] { dismissThen([this] { actions_.openWindow(QStringLiteral("main")); }); });
    // This button does not dismiss the panel. It flips the setting's value as it stands at the
    // click, and its title follows in refresh after settingsChanged.
    rowsToggle_ =
        addButton(QStringLiteral("rectangle.stack"), localized("Show Rows Above the Dock"), [this] {
            model_.editSettings(
                [](AppSettings& settings) { settings.bars.showRows = !settings.bars.showRows; });
        });
    restore_ =
        addButton(QStringLiteral("arrow.counterclockwise"), localized("Restore Original Dock…"),
                  [this] { dismissThen([this] { model_.restoreOriginalDock(); }); });
    layout_->addWidget(divider(this));
    addButton(QStringLiteral("gearshape"), localized("Settings…"),
              [this] { dismissThen([this] { actions_.openWindow(QStringLiteral("settings")); }); });
    addButton(QStringLiteral("questionmark.circle"), localized("Quorvel Help"),
              [this] { dismissThen([this] { actions_.openWindow(QStringLiteral("help")); }); });
    addButton(QStringLiteral("power"), localized("Quit Quorvel"),
              [this] { dismissThen([this] { actions_.quit(); }); });
}

PanelButton* MenuPanel::addButton(const QString& symbol, const QString& title,
                                  std::function<void()> action) {
    auto* button = new PanelButton(symbol, title, std::move(action), this);
    layout_->addWidget(button);
    return button;
}

// The request goes out before the action, so a directly connected window is told to close before
// another one opens or the application quits. An empty action just closes the panel.
void MenuPanel::dismissThen(const std::function<void()>& action) {
    emit dismissRequested();
    if (action) action();
}

std::vector<PanelButton*> MenuPanel::rows() const {
    return profileRows_->shownRows();
}

// Joins several changes into one pass: if busyChanged, currentChanged and libraryChanged arrive in
// the same turn, the first queues the timer and the other two return at the flag.
void MenuPanel::scheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    // The panel is the timer's context object, so the call is dropped if the panel is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // A direct refresh in the meantime has cleared the flag, and the queued call then has
        // nothing left to do.
        if (refreshPending_) refresh();
    });
}

void MenuPanel::refresh() {
    // Cleared before the model is read, so a change signalled during this pass queues another one
    // instead of being lost.
    refreshPending_ = false;
    const bool busy = model_.busy();
    spinner_->setVisible(busy);

    // Held by value, so the profile stays valid through this pass whatever happens to the
    // library's list.
    const std::optional<Profile> matching = shownMatch();
    currentLine_->setText(
        matching ? localized("Your Dock now: %@", QString::fromStdString(matching->name))
                 : localized("Your Dock doesn’t match a saved profile."));

    // libraryChanged sets the flag while the signal is delivered and the refresh comes a turn
    // later, so the order of those two connections does not matter.
    if (rowsStale_) refreshRows();
    // Not while the library is still being read: the list is not the user's yet.
    emptyText_->parentWidget()->setVisible(model_.library().profiles.empty() && !model_.loading());
    profileRows_->setCurrent(matching ? std::optional<Uuid>(matching->id) : std::nullopt);
    profileRows_->setRowsEnabled(!busy);

    // The offer is worked out against the same match that the top line names, so the two agree
    // within one pass.
    const std::optional<Profile> changed = model_.changedSinceSwitch(matching);
    offer_->setVisible(changed.has_value());
    if (changed) {
        const QString name = QString::fromStdString(changed->name);
        offerText_->setText(localized("Your Dock changed since you switched to “%@”.", name));
        // The button is kept while both profile and name are the same, so a refresh for another
        // reason does not replace it. A rename needs a new one for its title, another profile for
        // the identifier its action has captured.
        if (!offerButton_ || offerName_ != name || offerID_ != changed->id) {
            // Deleted on a later turn, since the old button may still be handling an event.
            // offerButton_ is a QPointer and so never dangles.
            if (offerButton_) offerButton_->deleteLater();
            auto* button =
                new PillButton(localized("Update “%@”", name), false,
                               [this, id = changed->id] { model_.updateFromCurrentDock(id); });
            offerLayout_->addWidget(button, 0, Qt::AlignLeft);
            // Shown now because a layout leaves hidden children out of its size, and
            // contentChanged below may have the window measured within this pass.
            button->show();
            offerButton_ = button;
            offerName_ = name;
            offerID_ = changed->id;
        }
    }

    // A problem wins over a notice when both are set. The colour is set along with the text
    // because one label serves both; with neither, the old text stays in the label but its row is
    // hidden.
    if (model_.problem()) {
        message_->setText(*model_.problem());
        ViewStyle::setTextColour(message_, ViewStyle::problem());
    } else if (model_.notice()) {
        message_->setText(*model_.notice());
        ViewStyle::setTextColour(message_, ViewStyle::secondary(palette()));
    }
    message_->parentWidget()->setVisible(model_.problem() || model_.notice());

    rowsToggle_->setTitle(model_.settings().bars.showRows ? localized("Hide Rows Above the Dock")
                                                          : localized("Show Rows Above the Dock"));
    // Needs a backup to go back to, and waits while the model is busy.
    restore_->setEnabled(model_.hasOriginalBackup() && !busy);
    // Sent after each pass, even one that changed nothing, so receivers should expect repeats.
    emit contentChanged();
}

// Gives the profile to show as the live Dock's. Without a current Dock there is none; with the
// search ready the model decides; until then the last shown identifier is looked up in the
// library, so a renamed profile comes with its new name and a deleted one gives no match.
std::optional<Profile> MenuPanel::shownMatch() {
    std::optional<Profile> matching;
    if (!model_.current()) {
        // Nothing to match.
    } else if (matchSearch_->ready()) {
        matching = model_.profileMatching(*model_.current());
    } else if (const Profile* shown =
                   shownMatch_ ? model_.library().profile(*shownMatch_) : nullptr) {
        // The panel opens at once however long the match takes (thousands of profiles, or
        // hundreds of tiles whose files each profile has checked): it shows what it showed
        // last, which a Dock read again nearly always still shows, until the search is over.
        matching = *shown;
    }
    // Remembered for the next unfinished search. An empty result is stored too, so once the Dock
    // is unknown an older name does not come back.
    shownMatch_ = matching ? std::optional<Uuid>(matching->id) : std::nullopt;
    return matching;
}

// Hands over the library's profiles in their order. If names, symbols and identifiers are as
// before, setRows keeps the buttons it has.
void MenuPanel::refreshRows() {
    rowsStale_ = false;
    std::vector<PanelProfileRows::Row> specs;
    specs.reserve(model_.library().profiles.size());
    for (const Profile& profile : model_.library().profiles) {
        specs.push_back({profile.id, QString::fromStdString(profile.name),
                         QString::fromStdString(profile.symbol)});
    }
    // Must come before the move below, which leaves specs unspecified. A hidden list also takes no
    // spacing in the layout beside the empty text.
    profileRows_->setVisible(!specs.empty());
    profileRows_->setRows(std::move(specs));
}

void MenuPanel::clickRow(const Uuid& id) {
    // What the row shows is at most one turn of the event loop old; the model decides now.
    if (model_.current()) {
        // Asks the model without checking matchSearch_ as shownMatch does: a check mark carried
        // over from the last answer must not swallow a click on a profile that no longer matches.
        const std::optional<Profile> matching = model_.profileMatching(*model_.current());
        if (matching && matching->id == id) return;
    }
    // Also reached when there is no current Dock, as nothing then shows that the switch is
    // needless.
    model_.switchTo(id);
}

}  // namespace quorvel
