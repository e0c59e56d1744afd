#pragma once

#include <memory>

class QWidget;

namespace quorvel {

class HttpClient;
class MoreAppsNetworkSession;
struct MoreAppsConfig;

// The one "More Mac Apps" window: the list of the maker's other apps set up for Quorvel, which
// never goes to the network. 440 × 400, titled and closable but neither minimisable nor
// resizable, made on first use and kept when closed, so later calls bring back the same window,
// where the user left it, with the same list. The window lives as long as this object. The list's
// loader is handed `network`, which must outlive this object.
class MoreAppsView {
public:
    explicit MoreAppsView(HttpClient& network);
    ~MoreAppsView();
    MoreAppsView(const MoreAppsView&) = delete;
    MoreAppsView& operator=(const MoreAppsView&) = delete;

    // Quorvel's entry "quorvel" (also the campaign source), a direct build, the application's
    // identifier, no network. Made once.
    static const MoreAppsConfig& config();

    // Shows the window centred on first use, then brings it forward and makes it active. Leaves
    // the application's activation policy alone.
    void showWindow();

    // The window; none before the first showWindow().
    QWidget* window() const { return window_.get(); }

private:
    std::shared_ptr<MoreAppsNetworkSession> session_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace quorvel
