#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/settings/DockScrollExplainer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quorvel {

class AppModel;
class BarSettings;
class DockScrollController;

class WindowOpener;

// The Scrolling tab: scrolling on the rows, and over the Dock through the scroll controller,
// which alone turns that on once the permission allows it. Shows the explanation while the
// controller explains, the waiting row while it polls, and the missing-permission notice.
class ScrollSettings : public QWidget {
    Q_OBJECT

public:
    ScrollSettings(AppModel& model, DockScrollController& controller, WindowOpener& opener,
                   QWidget* parent = nullptr);

    DockScrollExplainer* explainer() const { return explainer_; }

private:
    // The constructor's parts: the toggles and the delay, the row shown while waiting for the
    // permission, the notice shown without it, and the controls' writes.
    void addControls(QVBoxLayout* content);
    QWidget* makeWaitingRow();
    QWidget* makeNotice();
    void connectControls();
    void refresh();
    void followExplaining();
    void write(const std::function<void(BarSettings&)>& edit);

    AppModel& model_;
    DockScrollController& controller_;
    WindowOpener& opener_;
    QCheckBox* onRows_;
    QCheckBox* overDock_;
    QCheckBox* needsOption_;
    QComboBox* delay_;
    QCheckBox* wraps_;
    QWidget* waitingRow_;
    QWidget* notice_;
    QPointer<DockScrollExplainer> explainer_;
};

}  // namespace quorvel
