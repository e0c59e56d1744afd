#include "app/panel/PanelWarmUp.h"

#include <chrono>

#include "app/model/AppModel.h"
#include "app/panel/PanelProfileRows.h"
#include "app/panel/PanelWindow.h"

namespace quorvel {

namespace {
// Well inside one frame, whatever else the turn does.
constexpr std::chrono::milliseconds slice(4);
// The windows show a change first: their rows made again and painted, which for a library of
// thousands of names in many scripts takes most of a frame. A slice in the same turn as that
// paint would make the turn longer than a frame, so the work waits until they are done.
constexpr std::chrono::milliseconds settle(100);
}  // namespace

PanelWarmUp::PanelWarmUp(AppModel& model, std::function<PanelWindow&()> window,
                         std::function<bool()> wanted, QObject* parent)
    : QObject(parent), model_(model), window_(std::move(window)), wanted_(std::move(wanted)) {
    turn_.setSingleShot(true);
    connect(&turn_, &QTimer::timeout, this, &PanelWarmUp::step);
    for (auto signal : {&AppModel::libraryChanged, &AppModel::currentChanged,
                        &AppModel::settingsChanged, &AppModel::backupsChanged}) {
        connect(&model_, signal, this, &PanelWarmUp::request);
    }
}

void PanelWarmUp::request() {
    stage_ = Stage::signatures;
    turn_.start(settle);
}

void PanelWarmUp::step() {
    // Until the library is there, every signature would be thrown away with it.
    if (model_.loading()) {
        stage_ = Stage::done;
        return;
    }
    switch (stage_) {
        case Stage::signatures:
            if (model_.keepSignatures(std::chrono::steady_clock::now() + slice)) {
                stage_ = Stage::fonts;
            }
            break;
        case Stage::fonts:
            // A turn of its own: the first text laid out loads and shapes the fonts, which may
            // take longer than all the rest of the panel's making.
            if (!fontsReady_ && wanted_()) {
                PanelProfileRows::warmUp();
                fontsReady_ = true;
            }
            stage_ = Stage::window;
            break;
        case Stage::window:
            // Made on a turn of its own: its first use reads the style, fonts and symbols.
            stage_ = wanted_() ? (window_(), Stage::panel) : Stage::done;
            break;
        case Stage::panel:
            window_().prepare();
            stage_ = Stage::paint;
            break;
        case Stage::paint:
            window_().prepaint();
            stage_ = Stage::done;
            break;
        case Stage::done:
            break;
    }
    if (stage_ != Stage::done) turn_.start(0);
}

}  // namespace quorvel
