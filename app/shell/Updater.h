#pragma once

#include <QObject>
#include <functional>

namespace quorvel {

// The application's updater. This build carries no software-update framework: starting does
// nothing, and a check on demand tells the user so in an alert.
class Updater : public QObject {
    Q_OBJECT

public:
    // Shows an alert with a title and a message and returns when it is dismissed.
    using Alert = std::function<void(const QString& title, const QString& message)>;

    // Made on first use, at launch.
    static Updater& shared();

    // Without an alert, a modal message box.
    explicit Updater(Alert alert = {}, QObject* parent = nullptr);

    // Whether a framework behind the updater checks for new versions.
    bool hasUpdateFramework() const { return false; }
    bool isChecking() const { return checking_; }

    // "Check for Updates…": returns at once while a check it started still runs.
    void checkForUpdates();

private:
    Alert alert_;
    bool checking_ = false;
};

}  // namespace quorvel
