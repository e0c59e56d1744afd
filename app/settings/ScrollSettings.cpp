/*
 * Builds the page of scroll options and keeps its controls in step with the model and the scroll
 * controller. A click goes out through write() to the settings or, for the Dock toggle, to the
 * controller. Changes come back as signals that run refresh(), which sets the controls again from
 * the settings. The controller's state also decides whether the waiting row, the notice and the
 * explainer show. The controls and both rows must be built before connectControls() and the first
 * refresh(), which use their pointers unchecked.
 */
#include "app/settings/ScrollSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/model/WindowOpener.h"
#include "app/scroll/DockScrollController.h"
#include "app/settings/DockScrollExplainer.h"
#include "app/settings/SettingsForm.h"
#include "app/views/BusySpinner.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"

namespace quorvel {

using ModelText::localized;

// The model, the controller and the opener are kept as references, so they must outlive this page.
ScrollSettings::ScrollSettings(AppModel& model, DockScrollController& controller,
                               WindowOpener& opener, QWidget* parent)
    : QWidget(parent), model_(model), controller_(controller), opener_(opener) {
    auto* layout = new QVBoxLayout(this);
    // No margins here, because SettingsForm::page() sets its own around the sections.
    layout->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Page page = SettingsForm::page();
    layout->addWidget(page.widget);
    SettingsForm::Section section = SettingsForm::section(
        localized("Scroll to switch profiles"),
        localized("Scrolling on rows changes only the row and needs no permission. Over Apple’s "
                  "Dock, the Dock switches once, a moment after you stop scrolling (each switch "
                  "restarts the Dock, at most once every 2 seconds), and Esc cancels. The Dock "
                  "also still gets the scroll; macOS doesn’t let apps stop that."));
    page.add(section.widget);

    addControls(section.content);
    // The row has no parent until addWidget() puts it in the section, which then owns it; the same
    // goes for the notice.
    waitingRow_ = makeWaitingRow();
    section.content->addWidget(waitingRow_);
    notice_ = makeNotice();
    section.content->addWidget(notice_);
    connectControls();

    DockScrollState& state = controller_.state();
    connect(&model_, &AppModel::settingsChanged, this, &ScrollSettings::refresh);
    connect(&state, &DockScrollState::waitingChanged, this, &ScrollSettings::refresh);
    connect(&state, &DockScrollState::needsPermissionChanged, this, &ScrollSettings::refresh);
    connect(&state, &DockScrollState::explainingChanged, this, &ScrollSettings::followExplaining);
    // The signals tell only of later changes, so the present state is read once here.
    refresh();
    followExplaining();
}

void ScrollSettings::addControls(QVBoxLayout* content) {
    auto addToggle = [&](const char* title, const char* description, const char* name) {
        const SettingsForm::Toggle toggle =
            SettingsForm::toggle(localized(title), localized(description));
        // The name goes on the check box, not on the widget around it, so a lookup by name finds
        // the control itself.
        toggle.box->setObjectName(QString::fromLatin1(name));
        content->addWidget(toggle.widget);
        return toggle.box;
    };
    onRows_ = addToggle("On Quorvel rows",
                        "One wheel notch, or a short trackpad swipe, shows the next or previous "
                        "profile in that row.",
                        "scrollOnBars");
    overDock_ = addToggle("Also over Apple’s Dock",
                          "Scroll over the Dock to pick a profile; the Dock switches when you "
                          "stop. Asks for Input Monitoring.",
                          "scrollOverDock");
    needsOption_ =
        addToggle("Only while holding Option (⌥)",
                  "Scrolling over the Dock without Option does nothing.", "dockScrollNeedsOption");
    delay_ = new QComboBox;
    delay_->setObjectName(QStringLiteral("dockScrollDelay"));
    for (double seconds : BarSettings::dockScrollDelays) {
        // The text is rounded to one decimal in the user's locale, while the item data keeps the
        // exact number. A delay of 1.5 may read "1,5" but is still stored and looked up as 1.5.
        delay_->addItem(localized("%@ seconds", locale().toString(seconds, 'f', 1)), seconds);
    }
    content->addWidget(SettingsForm::labelled(localized("Switch after"), delay_));
    wraps_ =
        addToggle("Wrap around at the ends",
                  "After the last profile, scrolling on goes back to the first.", "scrollWraps");
}

QWidget* ScrollSettings::makeWaitingRow() {
    auto* row = new QWidget;
    auto* waiting = new QHBoxLayout(row);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->setSpacing(8);
    waiting->addWidget(new BusySpinner);
    waiting->addWidget(
        SettingsForm::secondary(localized("Waiting for Input Monitoring in System Settings…")));
    waiting->addStretch(1);
    return row;
}

QWidget* ScrollSettings::makeNotice() {
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("permissionNotice"));
    auto* noticeStack = new QVBoxLayout(notice);
    noticeStack->setContentsMargins(0, 0, 0, 0);
    noticeStack->setSpacing(6);
    auto* warning = new QHBoxLayout;
    warning->addWidget(new SymbolImage(QStringLiteral("exclamationmark.triangle"), 16));
    // The stretch of 1 gives the wrapping text all the width the symbol leaves.
    warning->addWidget(
        PlainText::label(
            localized("Quorvel doesn’t have Input Monitoring, so scrolling over the Dock is off."),
            nullptr, true),
        1);
    noticeStack->addLayout(warning);
    noticeStack->addWidget(SettingsForm::caption(
        localized("To allow it later: open System Settings › Privacy & Security › Input "
                  "Monitoring, turn on Quorvel (quit and reopen Quorvel if macOS asks), then turn "
                  "on Also over Apple’s Dock again.")));
    auto* open =
        new QPushButton(PlainText::escapingMnemonics(localized("Open Input Monitoring Settings")));
    open->setObjectName(QStringLiteral("openInputMonitoring"));
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(open);
    openRow->addStretch(1);
    noticeStack->addLayout(openRow);

    // There is no settings pane to open on this desktop: the help explains the permission.
    connect(open, &QPushButton::clicked, this,
            [this] { opener_.openWindow(QStringLiteral("help")); });
    return notice;
}

void ScrollSettings::connectControls() {
    // Writes come from the user's clicks only; refresh() sets the controls under signal blockers.
    connect(onRows_, &QCheckBox::clicked, this,
            [this](bool on) { write([on](BarSettings& bars) { bars.scrollOnBars = on; }); });
    // Only the controller may turn this setting on, so the click doesn't go through write().
    connect(overDock_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            controller_.turnOn();
        } else {
            controller_.turnOff();
        }
        // Qt has already flipped the box by now. If turnOn() leaves scrollOverDock false while the
        // permission is awaited, this call unticks the box without relying on a settingsChanged
        // signal.
        refresh();  // the box shows the setting, not the click
    });
    connect(needsOption_, &QCheckBox::clicked, this, [this](bool on) {
        write([on](BarSettings& bars) { bars.dockScrollNeedsOption = on; });
    });
    // Unlike currentIndexChanged, activated comes only from the user, also when the current entry
    // is picked again.
    connect(delay_, &QComboBox::activated, this, [this](int index) {
        const double seconds = delay_->itemData(index).toDouble();
        write([seconds](BarSettings& bars) { bars.setDockScrollDelay(seconds); });
    });
    connect(wraps_, &QCheckBox::clicked, this,
            [this](bool on) { write([on](BarSettings& bars) { bars.scrollWraps = on; }); });
}

// The inner lambda holds `edit` by reference, so it is valid only during this call and must not be
// kept for later.
void ScrollSettings::write(const std::function<void(BarSettings&)>& edit) {
    model_.editSettings([&](AppSettings& settings) { edit(settings.bars); });
}

void ScrollSettings::refresh() {
    const BarSettings& bars = model_.settings().bars;
    const DockScrollState& state = controller_.state();
    // The blockers last until the end of the function, so they must stay above the setters below.
    const QSignalBlocker blockRows(onRows_), blockDock(overDock_), blockOption(needsOption_),
        blockDelay(delay_), blockWraps(wraps_);
    onRows_->setChecked(bars.scrollOnBars);
    overDock_->setChecked(bars.scrollOverDock);
    needsOption_->setChecked(bars.dockScrollNeedsOption);
    needsOption_->setEnabled(bars.scrollOverDock);
    // A stored delay the list does not offer selects nothing and is left as it is.
    delay_->setCurrentIndex(delay_->findData(bars.dockScrollDelay()));
    delay_->setEnabled(bars.scrollOverDock);
    wraps_->setChecked(bars.scrollWraps);
    // Wrapping serves both kinds of scrolling, so it stays enabled while either is on. With both
    // off it is greyed out but keeps its stored value.
    wraps_->setEnabled(bars.scrollOnBars || bars.scrollOverDock);
    waitingRow_->setVisible(state.waiting());
    // A missing permission shows the notice only while the setting is off: needsPermission() with
    // scrollOverDock true still hides it.
    notice_->setVisible(state.needsPermission() && !bars.scrollOverDock);
}

void ScrollSettings::followExplaining() {
    DockScrollState& state = controller_.state();
    if (state.explaining()) {
        // Made on first need and then reused. The QPointer turns null if the explainer is deleted
        // elsewhere, and a new one is made next time. As a child of this page it goes when the
        // page goes.
        if (!explainer_) {
            explainer_ =
                new DockScrollExplainer([this] { controller_.state().setExplaining(false); },
                                        [this] { controller_.continueTurningOn(); }, this);
        }
        explainer_->show();
    } else if (explainer_ && explainer_->isVisible()) {
        // Closing without reject(): "Not Now" has nothing left to do.
        explainer_->hide();
    }
}

}  // namespace quorvel
