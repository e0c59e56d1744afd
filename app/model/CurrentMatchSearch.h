#pragma once

#include <QObject>
#include <chrono>
#include <cstddef>
#include <functional>

class QTimer;

namespace quorvel {

class AppModel;

// Finds out which profile the live Dock shows a slice per turn, so that no turn of a view waits
// for a match against thousands of profiles; tells its owner once the match is known.
class CurrentMatchSearch : public QObject {
    Q_OBJECT

public:
    // `known` runs once a search that took more than one slice is over.
    CurrentMatchSearch(const AppModel& model, std::function<void()> known, QObject* owner);

    // True when the match is known (AppModel::profileMatching(*current()) then only looks it up);
    // otherwise works on it for a short slice that checks no file (the whole of a small library
    // though), and goes on a frame later, once the view that asked has painted what it knows,
    // and then at each turn. While a search goes on it answers false without a slice of its own
    // and puts the next slice off by a frame: a view refreshed again meanwhile waits for `known`
    // as the first did.
    bool ready();

private:
    bool slice(std::chrono::milliseconds length, std::size_t atLeast, bool stopAtFiles);
    void goOn();

    const AppModel& model_;
    std::function<void()> known_;
    QTimer* next_;  // active exactly while a search goes on
};

}  // namespace quorvel
