/*
 * Connects the item's trigger to its stored closure, read at trigger time; an empty closure does
 * nothing.
 */
#include "app/bars/ClosureMenuItem.h"

namespace quorvel {

ClosureMenuItem::ClosureMenuItem(const QString& title, std::function<void()> action,
                                 QObject* parent)
    : QAction(title, parent), run(std::move(action)) {
    connect(this, &QAction::triggered, this, [this] {
        if (run) run();
    });
}

}  // namespace quorvel
