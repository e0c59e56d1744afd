#pragma once

#include <QAction>
#include <functional>

namespace quorvel {

// A menu item that carries its own action: choosing it runs `run`.
class ClosureMenuItem : public QAction {
    Q_OBJECT

public:
    ClosureMenuItem(const QString& title, std::function<void()> run, QObject* parent = nullptr);

    std::function<void()> run;
};

}  // namespace quorvel
