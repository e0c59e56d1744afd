#pragma once

#include "app/bars/BarRootView.h"

namespace quorvel {

// The root view of a display bar's panel: the mirror list or a profile, laid out for the bar's
// own edge; nothing when the bar is gone or shows nothing.
class DisplayBarView : public BarRootView {
    Q_OBJECT

public:
    DisplayBarView(BarViewServices services, const Uuid& barID, QWidget* parent = nullptr);

    const Uuid& barID() const { return id(); }
    void refresh() override;
};

}  // namespace quorvel
