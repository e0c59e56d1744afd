#include "platform/X11WindowList.h"

#include <QSocketNotifier>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr uint32_t windowEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
// Named windows past this many (nobody looked for a long time) are read again as a whole list.
constexpr std::size_t namedLimit = 512;

}  // namespace

X11WindowList::X11WindowList(X11Connection& x) : x_(x) {
    if (!x_.isConnected()) return;
    xcb_change_window_attributes(x_.connection(), x_.root(), XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(x_.connection());
    // Events are noted as they come, so that none waits in the connection while nobody looks.
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_.connection()),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

X11WindowList::~X11WindowList() = default;

std::vector<const X11WindowList::Entry*> X11WindowList::windows() {
    std::vector<const Entry*> list;
    if (!x_.isConnected()) return list;
    // Replies read while waiting may have queued events the notifier no longer sees.
    readEvents();
    if (listNamed_ || allNamed_ || !named_.empty()) {
        ++reads_;
        if (listNamed_) relist();
        std::vector<xcb_window_t> ids;
        for (xcb_window_t id : order_) {
            if (allNamed_ || named_.contains(id)) ids.push_back(id);
        }
        named_.clear();
        allNamed_ = false;
        if (!ids.empty()) reread(ids);
        readEvents();
    }
    list.reserve(order_.size());
    for (xcb_window_t id : order_) {
        if (auto found = known_.find(id); found != known_.end()) list.push_back(&found->second);
    }
    return list;
}

void X11WindowList::readEvents() {
    if (xcb_connection_has_error(x_.connection())) {
        // A connection that broke stays readable for ever: stop listening to it.
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    const bool wasPending = pending();
    cameOrWent_ = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_.connection())) {
        noteEvent(event);
        std::free(event);
    }
    if (named_.size() > namedLimit) {
        named_.clear();
        listNamed_ = true;
        allNamed_ = true;
    }
    if (changed_ && ((!wasPending && pending()) || cameOrWent_)) changed_(cameOrWent_);
}

void X11WindowList::noteEvent(const xcb_generic_event_t* event) {
    const xcb_ewmh_connection_t& ewmh = x_.ewmh();
    // A window the list holds is named. One it does not hold is a window manager's frame, which
    // may move or hide every client, or a window still to be listed: both read everything again.
    auto name = [&](xcb_window_t id) {
        if (known_.contains(id)) {
            named_.insert(id);
            return;
        }
        allNamed_ = true;
        if (!managed_) listNamed_ = true;
    };
    switch (event->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == x_.root()) {
                listNamed_ |= property->atom == ewmh._NET_CLIENT_LIST ||
                              property->atom == ewmh._NET_CLIENT_LIST_STACKING ||
                              property->atom == ewmh._NET_ACTIVE_WINDOW;
                cameOrWent_ |= property->atom == ewmh._NET_CLIENT_LIST;
            } else if (property->atom == ewmh._NET_WM_PID ||
                       property->atom == ewmh._NET_WM_WINDOW_TYPE) {
                name(property->window);
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            name(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
            cameOrWent_ = true;
            break;
        case XCB_UNMAP_NOTIFY:
            name(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
            cameOrWent_ = true;
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            name(configure->window);
            // The root's own children restack without a window manager's list to say so.
            if (!managed_ && configure->event == x_.root()) listNamed_ = true;
            break;
        }
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
            listNamed_ = true;
            cameOrWent_ = true;
            break;
        case XCB_REPARENT_NOTIFY:
            // A client taken into a frame or let go of it sits elsewhere now.
            listNamed_ = true;
            name(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window);
            break;
        default:
            break;  // errors of requests on windows that were gone already, and the like
    }
}

void X11WindowList::relist() {
    bool managed = false;
    std::vector<xcb_window_t> ids = x_.topLevelWindows(&managed);
    if (managed != managed_) {
        // A window manager came or went: every window sits elsewhere now.
        managed_ = managed;
        known_.clear();
    }
    std::unordered_map<xcb_window_t, Entry> kept;
    std::vector<xcb_window_t> added;
    for (xcb_window_t id : ids) {
        if (auto found = known_.find(id); found != known_.end()) {
            kept.insert(known_.extract(found));
        } else if (!kept.contains(id)) {
            added.push_back(id);
            follow(id);
        }
    }
    known_ = std::move(kept);
    order_ = std::move(ids);
    std::erase_if(owners_, [&](const auto& owner) {
        for (const auto& [id, entry] : known_) {
            if (entry.facts.pid == owner.first) return false;
        }
        return true;
    });
    listNamed_ = false;
    if (!added.empty()) reread(added);
}

void X11WindowList::follow(xcb_window_t id) {
    // Asked before the window is read, so that no change after the read goes unnoticed.
    xcb_change_window_attributes(x_.connection(), id, XCB_CW_EVENT_MASK, &windowEvents);
}

void X11WindowList::reread(const std::vector<xcb_window_t>& ids) {
    // A window manager's clients sit inside its frames; the root's own children do not.
    const std::vector<X11Connection::Window> facts = x_.read(ids, true, managed_);
    for (const X11Connection::Window& fact : facts) {
        Entry& entry = known_[fact.id];
        entry.facts = fact;
        // Only a dock-typed window can be the Dock's; no need to know every owner's name.
        entry.ownedByDock = fact.dock && fact.pid && isDock(*fact.pid);
    }
}

bool X11WindowList::isDock(qint64 pid) {
    auto found = owners_.find(pid);
    if (found == owners_.end()) {
        const std::optional<ProcessNames::Process> process = ProcessNames::read(pid);
        if (!process) return false;
        found = owners_.emplace(pid, *process).first;
    }
    return ProcessNames::isDock(found->second);
}

}  // namespace quorvel
