#pragma once

class QWidget;

namespace quorvel {

// The one "More Mac Apps" window: 440 × 400, titled and closable but neither minimisable nor
// resizable, made on first use and kept when closed, so later calls bring back the same window.
namespace MoreAppsView {

// Shows the window centred on first use, then brings it forward and makes it active. Leaves the
// application's activation policy alone.
void showWindow();

// The window; none before the first showWindow().
QWidget* window();

}  // namespace MoreAppsView

}  // namespace quorvel
