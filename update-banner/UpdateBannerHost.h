#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <utility>

#include "update-banner/UpdateBannerTypes.h"
#include "update-banner/WindowActivationOrder.h"

namespace quorvel {

class UpdateBanner;
class UpdateBannerView;

// Puts the update bar on one of the application's windows and keeps it there while an offer is
// shown. A titled window gets the bar inserted under its title bar, its content pushed down; a
// frameless one gets it laid over the top of its content. When the bar's window closes, hides
// or is minimised the bar moves to the next best window; when none was eligible it comes as
// soon as a window is activated.
class UpdateBannerHost : public QObject {
    Q_OBJECT

public:
    // The property that marks the update layer's own windows: they never carry the bar, and
    // they are centred where the bar was once an install was chosen in it.
    static constexpr const char* updaterWindowProperty = "quorvelUpdaterWindow";

    explicit UpdateBannerHost(UpdateBanner& banner, QObject* parent = nullptr);
    ~UpdateBannerHost() override;

    // The window carrying the bar and the bar itself, or none.
    QWidget* window() const { return window_; }
    UpdateBannerView* bar() const;
    UpdateBannerPlacement placement() const { return placement_; }
    // The height the bar was given: its fitting height, at least 30.
    int barHeight() const { return barHeight_; }

    void attach(QWidget* window);
    // Removes exactly what attaching added.
    void detach();
    // Detaches and stops following the windows.
    void stop();
    // Starts following the windows (once).
    void observe();
    bool isObserving() const { return observing_; }
    // Attaches the bar to the best window when an offer is shown and the bar has none.
    void reattach();

    // The application's windows front to back, each with its description.
    QList<std::pair<QWidget*, UpdateWindowCandidate>> candidates() const;
    UpdateWindowCandidate candidate(const QWidget* window) const;
    QWidget* pickWindow() const;

    static bool isUpdaterWindow(const QWidget* window);
    static void markUpdaterWindow(QWidget* window);
    // Centres every visible window of the update layer on the rectangle, halves rounded away
    // from zero.
    static void centerUpdaterWindows(const QRectF& on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitBar();
    void leaveWindow();

    UpdateBanner& banner_;
    WindowActivationOrder order_;
    QPointer<QWidget> window_;
    QPointer<UpdateBannerView> bar_;
    UpdateBannerPlacement placement_ = UpdateBannerPlacement::overlay;
    QMargins savedMargins_;
    int barHeight_ = 0;
    bool observing_ = false;
};

}  // namespace quorvel
