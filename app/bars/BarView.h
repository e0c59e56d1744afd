#pragma once

#include "app/bars/BarRootView.h"

namespace quorvel {

class BarHandle;

// The root view of a row's panel: the row's strip, or the small handle of a closed hover-only
// row; nothing when the row is no longer in the settings.
class BarView : public BarRootView {
    Q_OBJECT

public:
    BarView(BarViewServices services, const Uuid& rowID, QWidget* parent = nullptr);

    const Uuid& rowID() const { return id(); }
    BarHandle* handle() const { return handle_; }
    void refresh() override;

private:
    BarHandle* handle_;
};

}  // namespace quorvel
