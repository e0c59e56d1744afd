/*
 * Builds the settings page that gives each connected display its own section, followed by one for
 * displays that are remembered but not connected. The controls hold no state of their own: a click
 * edits the stored settings through the model, and the model's change signals queue a rebuild that
 * draws the sections afresh. Changes to the connected displays and to separate Spaces take the
 * same path. Values are put into the controls before their signals are connected, and the handlers
 * listen to user actions, so drawing the page does not write settings.
 */
#include "app/settings/DisplaySettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/model/WindowOpener.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsTabStore.h"
#include "app/views/PlainText.h"
#include "core/bars/BarPlacement.h"
#include "core/bars/BarProfiles.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

using ModelText::localized;

namespace {

// The position in each of these three arrays is also the button's id in its segmented control.
// Their order must therefore match the order of the labels passed in displaySection(): id 1 of the
// modes is mirror, labelled "Mirror Dock".
constexpr DisplayBarMode modes[] = {DisplayBarMode::none, DisplayBarMode::mirror,
                                    DisplayBarMode::profile};
constexpr DockPosition edges[] = {DockPosition::bottom, DockPosition::left, DockPosition::right};
constexpr BarIconSize sizes[] = {BarIconSize::small, BarIconSize::dock, BarIconSize::large};

// A value missing from the array gives 0, so the first button is checked rather than none.
template <typename T, std::size_t N>
int indexOf(const T (&values)[N], T value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == value) return static_cast<int>(i);
    }
    return 0;
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A display's bar as stored, or the default one a drawing shows without storing it.
DisplayBar barOf(const BarSettings& bars, const ConnectedDisplay& display,
                 const std::vector<ConnectedDisplay>& connected) {
    if (auto bar = bars.displayBar(display, connected)) return *bar;
    // Only the identity and the name are filled in; mode, edge, icon size and the rest keep
    // DisplayBar's own defaults.
    DisplayBar fresh;
    fresh.key = display.key;
    fresh.fallbackKey = display.fallbackKey;
    fresh.name = display.name;
    return fresh;
}

}  // namespace

DisplaySettings::DisplaySettings(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Page page = SettingsForm::page();
    layout->addWidget(page.widget);
    // The sections get a layout of their own, so a rebuild can empty it without touching the
    // footer below.
    auto* holder = new QWidget;
    sections_ = new QVBoxLayout(holder);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(18);
    page.add(holder);
    // A section with no rows: its footer alone, without a framed box above it.
    QLabel* footer = SettingsForm::caption(
        localized("Apple’s Dock stays on one display (macOS doesn’t let apps move or copy it), so "
                  "other displays get a Quorvel bar. Apple’s Dock is only read, never changed, "
                  "and no permission is needed."));
    footer->setObjectName(QStringLiteral("displaysFooter"));
    page.add(footer);

    // All five signals lead to the queued rebuild, not to rebuild() itself, since one change may
    // raise several of them and a control's own click may be what raised it.
    connect(&services_.model, &AppModel::settingsChanged, this, &DisplaySettings::scheduleRebuild);
    connect(&services_.model, &AppModel::libraryChanged, this, &DisplaySettings::scheduleRebuild);
    connect(&services_.model, &AppModel::currentChanged, this, &DisplaySettings::scheduleRebuild);
    connect(&services_.state, &BarState::displaysChanged, this, &DisplaySettings::scheduleRebuild);
    connect(&services_.state, &BarState::separateSpacesChanged, this,
            &DisplaySettings::scheduleRebuild);
    // The first build is done directly, so the page has its content and size before it is shown.
    rebuild();
}

void DisplaySettings::showEvent(QShowEvent* event) {
    // The display list is refreshed whenever the page is shown, if the services supply a way to do
    // it.
    if (services_.refreshDisplays) services_.refreshDisplays();
    QWidget::showEvent(event);
}

// Collapses a burst of changes into one rebuild: the first call queues it, and further calls
// return until it has run. Queuing also lets the click handler of a control finish before that
// control is removed. With this widget as the context, a queued call is dropped if the page is
// destroyed first.
void DisplaySettings::scheduleRebuild() {
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void DisplaySettings::rebuild() {
    // Cleared before the work starts, so a change that arrives during the rebuild queues another
    // one.
    rebuildQueued_ = false;
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. The widget is hidden at once, as deleteLater() leaves it alive until the event
    // loop runs again and it would show through the new sections.
    while (QLayoutItem* item = sections_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<ConnectedDisplay>& displays = services_.state.displays();
    std::vector<ScreenArea> areas;
    // The areas keep the order of the displays, so the screen index in the spot below can be
    // compared with a position in that list.
    for (const ConnectedDisplay& display : displays) areas.push_back(display.area);
    const auto& current = services_.model.current();
    // With no current value in the model, the Dock's place is worked out for the bottom edge and a
    // tile size of 48.
    const auto spot =
        BarPlacement::dockSpot(areas, current ? current->position() : DockPosition::bottom,
                               current ? current->tileSize() : 48);
    bool otherDisplay = false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool dockHere = spot && spot->screenIndex == index;
        if (displays[i].isMain) {
            sections_->addWidget(mainSection(displays[i], dockHere));
        } else {
            // A mirrored display counts too, although its section holds just a note, so the hint
            // to connect another display is left out.
            otherDisplay = true;
            sections_->addWidget(displaySection(displays[i], index, spot, dockHere));
        }
    }
    if (!otherDisplay) {
        SettingsForm::Section note = SettingsForm::section(localized("Other displays"));
        note.content->addWidget(SettingsForm::secondary(
            localized("Connect another display to give it a bar: the apps in your Dock (Mirror "
                      "Dock) or one of your profiles. Each display keeps its own settings.")));
        sections_->addWidget(note.widget);
    }
    const auto disconnected = services_.model.settings().bars.disconnectedDisplays(displays);
    // The section copies what its buttons need, as this list ends with the function.
    if (!disconnected.empty()) sections_->addWidget(disconnectedSection(disconnected));
}

// The main display gets no mode, edge or size controls, just a button that leads to the tab for
// the rows above the Dock.
QWidget* DisplaySettings::mainSection(const ConnectedDisplay& display, bool dockHere) {
    const QString header =
        dockHere ? localized("%@ · Main display · Apple’s Dock is here", fromUtf8(display.name))
                 : localized("%@ · Main display", fromUtf8(display.name));
    SettingsForm::Section section = SettingsForm::section(header);
    section.header->setObjectName(QStringLiteral("displayHeader"));
    auto* rows = new QPushButton(PlainText::escapingMnemonics(localized("Rows Above the Dock…")));
    rows->setObjectName(QStringLiteral("rowsAboveTheDock"));
    section.content->addWidget(SettingsForm::labelled(localized("Bar on this display"), rows));
    connect(rows, &QPushButton::clicked, this, [this] {
        // The tab is chosen before the window is asked for, so the window comes up on it.
        services_.tabs.setTab(QString::fromLatin1(SettingsTabStore::rows));
        services_.opener.openWindow(QStringLiteral("settings"));
    });
    return section.widget;
}

// Which rows appear depends on the stored bar: a mirrored display gets a note alone, mode none
// gets the mode control alone, and the other modes add edge and icon size. Mode profile also adds
// the profile picker, and the room toggle depends on where the Dock can appear. A click that
// changes the mode or edge therefore needs the rebuild to show the right rows.
QWidget* DisplaySettings::displaySection(const ConnectedDisplay& display, int index,
                                         const std::optional<DockSpot>& spot, bool dockHere) {
    const QString header = dockHere ? localized("%@ · Apple’s Dock is here", fromUtf8(display.name))
                                    : fromUtf8(display.name);
    SettingsForm::Section section = SettingsForm::section(header);
    section.header->setObjectName(QStringLiteral("displayHeader"));
    // The display's key serves as the object name, which tells apart sections whose displays share
    // a name.
    section.widget->setObjectName(fromUtf8(display.key));
    if (display.mirrored) {
        section.content->addWidget(SettingsForm::secondary(
            localized("This display mirrors another one, so it gets no bar of its own. Turn "
                      "mirroring off in System Settings › Displays to give it one.")));
        return section.widget;
    }
    const std::vector<ConnectedDisplay>& displays = services_.state.displays();
    // A copy to draw from; edits go through editDisplay() to the stored bar and not to this one.
    const DisplayBar bar = barOf(services_.model.settings().bars, display, displays);

    const SettingsForm::Segmented mode = SettingsForm::segmented(
        localized("Bar on this display"),
        {localized("None"), localized("Mirror Dock"), localized("Profile")});
    mode.group->setObjectName(QStringLiteral("mode"));
    mode.group->button(indexOf(modes, bar.mode))->setChecked(true);
    section.content->addWidget(mode.widget);
    // The handlers capture the display by value, since the list it comes from may change while the
    // section is still on the page.
    connect(mode.group, &QButtonGroup::idClicked, this, [this, display](int id) {
        editDisplay(display, [id](DisplayBar& edited) { edited.mode = modes[id]; });
    });

    const ProfileLibrary& library = services_.model.library();
    if (bar.mode == DisplayBarMode::profile) {
        // With no profile to choose from, a line of text takes the picker's place.
        if (library.isEmpty()) {
            section.content->addWidget(
                SettingsForm::labelledValue(localized("Profile"), localized("Save a profile first"),
                                            true)
                    .widget);
        } else {
            auto* picker = new QComboBox;
            picker->setObjectName(QStringLiteral("displayProfile"));
            for (const Profile& profile : library.profiles) {
                // The profile's id travels with the item as data, so a choice does not depend on
                // the name, which two profiles could share.
                picker->addItem(SymbolIcons::icon(fromUtf8(profile.symbol)), fromUtf8(profile.name),
                                fromUtf8(profile.id.text()));
            }
            const auto shown = BarProfiles::displayProfile(library, bar);
            // When no profile is shown for this bar, the combo box stays on its first item, as Qt
            // selects that one when items are added. Nothing is stored by this.
            if (shown) picker->setCurrentIndex(picker->findData(fromUtf8(shown->id.text())));
            section.content->addWidget(SettingsForm::labelled(localized("Profile"), picker));
            // activated is sent for a user's choice, even of the item already selected, and not
            // for setCurrentIndex(). If nothing was shown before, picking the first item is
            // therefore still stored.
            connect(picker, &QComboBox::activated, this, [this, display, picker, shown](int i) {
                const auto chosen = Uuid::parse(picker->itemData(i).toString().toStdString());
                // The profile already shown (perhaps a fallback) is no new choice.
                if (!chosen || (shown && shown->id == *chosen)) return;
                editDisplay(display, [&](DisplayBar& edited) { edited.profileID = *chosen; });
            });
        }
    }
    // Edge and size mean nothing without a bar, so they are left out for mode none.
    if (bar.mode != DisplayBarMode::none) {
        const SettingsForm::Segmented edge = SettingsForm::segmented(
            localized("Edge"), {localized("Bottom"), localized("Left"), localized("Right")});
        edge.group->setObjectName(QStringLiteral("edge"));
        edge.group->button(indexOf(edges, bar.edge))->setChecked(true);
        section.content->addWidget(edge.widget);
        connect(edge.group, &QButtonGroup::idClicked, this, [this, display](int id) {
            editDisplay(display, [id](DisplayBar& edited) { edited.edge = edges[id]; });
        });
        const SettingsForm::Segmented size = SettingsForm::segmented(
            localized("Icon size"),
            {localized("Small"), localized("Like the Dock"), localized("Large")});
        size.group->setObjectName(QStringLiteral("iconSize"));
        size.group->button(indexOf(sizes, bar.iconSize))->setChecked(true);
        section.content->addWidget(size.widget);
        connect(size.group, &QButtonGroup::idClicked, this, [this, display](int id) {
            editDisplay(display, [id](DisplayBar& edited) { edited.iconSize = sizes[id]; });
        });
        // The answer depends on the bar's edge as well as on the display, so the toggle can come
        // or go when another edge is picked. The index is the display's position in the list the
        // spot was worked out from.
        if (BarPlacement::dockCanAppear(index, bar.edge, spot, services_.state.separateSpaces())) {
            const SettingsForm::Toggle room = SettingsForm::toggle(
                localized("Leave room for Apple’s Dock"),
                localized("If Apple’s Dock moves to this display (it follows the pointer when "
                          "“Displays have separate Spaces” is on), the bar stays above it."));
            room.box->setObjectName(QStringLiteral("leaveRoomForDock"));
            room.box->setChecked(bar.leaveRoomForDock);
            section.content->addWidget(room.widget);
            // clicked, unlike toggled, is not sent when the code sets the check mark.
            connect(room.box, &QCheckBox::clicked, this, [this, display](bool on) {
                editDisplay(display, [on](DisplayBar& edited) { edited.leaveRoomForDock = on; });
            });
        }
    }
    return section.widget;
}

// Lists the bars kept for displays that are away, each with a short summary and a button to forget
// it. Nothing else can be edited here; the other controls come with the display's own section once
// it is connected.
QWidget* DisplaySettings::disconnectedSection(const std::vector<DisplayBar>& bars) {
    SettingsForm::Section section =
        SettingsForm::section(localized("Not connected"),
                              localized("A display’s bar comes back when it’s connected again."));
    section.widget->setObjectName(QStringLiteral("notConnected"));
    const ProfileLibrary& library = services_.model.library();
    for (const DisplayBar& bar : bars) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A bar stored without a name still needs something to be called, so a general word is
        // used.
        texts->addWidget(
            PlainText::label(bar.name.empty() ? localized("Display") : fromUtf8(bar.name)));
        QString summary;
        switch (bar.mode) {
            case DisplayBarMode::none:
                summary = localized("No bar");
                break;
            case DisplayBarMode::mirror:
                summary = localized("Mirror Dock");
                break;
            case DisplayBarMode::profile: {
                const auto profile = BarProfiles::displayProfile(library, bar);
                // The profile may not be found, for example in an empty library; the summary then
                // says just that a profile was chosen, without a name.
                summary = profile ? localized("Profile: %@", fromUtf8(profile->name))
                                  : localized("Profile");
                break;
            }
        }
        QLabel* summaryLabel = SettingsForm::caption(summary, false);
        summaryLabel->setObjectName(QStringLiteral("summary"));
        texts->addWidget(summaryLabel);
        line->addLayout(texts);
        line->addStretch(1);
        auto* forget = new QPushButton(PlainText::escapingMnemonics(localized("Forget")));
        forget->setObjectName(QStringLiteral("forget"));
        line->addWidget(forget);
        section.content->addWidget(row);
        // The id is copied out because the loop's reference belongs to the caller's list, which is
        // gone by the time the button is clicked. It also names the bar whatever its row is by
        // then.
        const Uuid id = bar.id;
        connect(forget, &QPushButton::clicked, this, [this, id] {
            services_.model.editSettings(
                [id](AppSettings& settings) { settings.bars.forgetDisplay(id); });
        });
    }
    return section.widget;
}

// The one way in which the controls of a display's section change its bar. The connected displays
// are read at the moment of the edit, not when the section was drawn, so the display is matched
// against the present list. The lambda borrows its arguments by reference, so it must not be kept
// beyond this call.
void DisplaySettings::editDisplay(const ConnectedDisplay& display,
                                  const std::function<void(DisplayBar&)>& edit) {
    services_.model.editSettings([&](AppSettings& settings) {
        settings.bars.updateDisplay(display, services_.state.displays(), edit);
    });
}

}  // namespace quorvel
