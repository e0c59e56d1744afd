#pragma once

#include <QObject>
#include <functional>

namespace quorvel {

class AppModel;
class CoalescedRefresh;

// Finds out which profile the live Dock shows a slice per turn, so that no turn of a view waits
// for a match against thousands of profiles; tells its owner once the match is known.
class CurrentMatchSearch : public QObject {
    Q_OBJECT

public:
    // `known` runs once a search that took more than one slice is over.
    CurrentMatchSearch(const AppModel& model, std::function<void()> known, QObject* owner);

    // True when the match is known (AppModel::profileMatching(*current()) then only looks it up);
    // otherwise works on it for a slice and goes on at the next turns.
    bool ready();

private:
    bool slice();
    void goOn();

    const AppModel& model_;
    std::function<void()> known_;
    CoalescedRefresh* next_;
};

}  // namespace quorvel
