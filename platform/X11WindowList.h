#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/ProcessNames.h"
#include "platform/X11Connection.h"

class QSocketNotifier;

namespace quorvel {

// The top-level windows of an X11 display, followed through events instead of read again on
// every look: the window manager's lists and the active window on the root, the root's
// children, and the map, unmap, configure and property notifications of every window it
// follows. Events only note what they name; the next look reads again just that (the list, or
// the named windows), so a look at an unchanged screen sends nothing to the server. Main thread.
class X11WindowList {
public:
    struct Entry {
        X11Connection::Window facts;
        bool ownedByDock = false;  // dock-typed, and its owner is the process named "Dock"
    };

    explicit X11WindowList(X11Connection& x);
    ~X11WindowList();
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    // The windows, bottom to top, after reading again what the events named since last time.
    std::vector<const Entry*> windows();
    // How many times a look asked the server for anything.
    int reads() const { return reads_; }
    // Called when events named something since the last look (once until the next look, and
    // again whenever windows may have come or gone), with whether they may have.
    void setChangeHandler(std::function<void(bool cameOrWent)> handler) {
        changed_ = std::move(handler);
    }

private:
    void readEvents();
    void noteEvent(const xcb_generic_event_t* event);
    bool pending() const { return listNamed_ || allNamed_ || !named_.empty(); }
    void relist();
    void reread(const std::vector<xcb_window_t>& ids);
    void follow(xcb_window_t id);
    bool isDock(qint64 pid);

    X11Connection& x_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool managed_ = false;     // the list is a window manager's, whose clients sit in frames
    bool listNamed_ = true;    // the list itself must be read again
    bool allNamed_ = false;    // a frame changed: every client may have moved or hidden
    bool cameOrWent_ = false;  // the events read last said windows came, went, showed or hid
    std::function<void(bool)> changed_;
    std::set<xcb_window_t> named_;
    std::vector<xcb_window_t> order_;
    std::unordered_map<xcb_window_t, Entry> known_;
    // The owners of dock-typed windows, kept while one of their windows is followed: a process
    // whose window is still on the server still runs, so its id names it alone.
    std::unordered_map<qint64, ProcessNames::Process> owners_;
    int reads_ = 0;
};

}  // namespace quorvel
