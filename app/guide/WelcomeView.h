#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "app/guide/WindowCommands.h"

class QPushButton;

namespace quorvel {

class AppModel;

// The welcome window's content: the three ideas of the application, "Help", and "Get Started",
// which ends onboarding and leads to the profiles window. Keeps no state. Main thread only.
class WelcomeView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* windowID = "welcome";

    // One explanation row.
    struct Row {
        QString symbol;
        QString title;
        QString text;
        bool operator==(const Row&) const = default;
    };
    // The rows in order, looked up anew in the current language.
    static std::vector<Row> rows();

    WelcomeView(AppModel& model, WindowCommands windows, QWidget* parent = nullptr);

    // Onboarding is done (saved at once when it changes), the welcome window closes and the
    // profiles window opens.
    void getStarted();
    // Opens the help window; the welcome window stays.
    void showHelp();

    QPushButton* helpButton() const { return help_; }
    QPushButton* getStartedButton() const { return getStarted_; }

private:
    AppModel& model_;
    WindowCommands windows_;
    QPushButton* help_;
    QPushButton* getStarted_;
};

}  // namespace quorvel
