#pragma once

#include <QWidget>

#include "app/bars/BarViewServices.h"
#include "core/dock/Uuid.h"

class QVBoxLayout;

namespace quorvel {

class BarContent;
class CoalescedRefresh;

// What the root views of a row's and of a display bar's panel share: the bar's content, and a
// refresh run once from the event loop after any change of the settings, the library or the
// bars' state, so that a view never rebuilds inside the handler that changed them. The view's
// natural size is that of what it shows; a panel follows it.
class BarRootView : public QWidget {
    Q_OBJECT

public:
    BarRootView(BarViewServices services, const Uuid& id, QWidget* parent);

    const Uuid& id() const { return id_; }
    BarContent* content() const { return content_; }
    // Shows the present settings and state at once.
    virtual void refresh() = 0;
    // Whether a refresh is queued.
    bool refreshPending() const;

protected:
    // Also follows the running apps (a mirror list changes with them).
    void observeRunningApps();
    void requestRefresh();

    BarViewServices services_;
    Uuid id_;
    QVBoxLayout* stack_;
    BarContent* content_;

private:
    CoalescedRefresh* refresh_;
};

}  // namespace quorvel
