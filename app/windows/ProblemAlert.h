#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
class QWidget;

namespace quorvel {

class AppModel;

// The profiles window's "Something went wrong" alert: up while the model holds a problem and
// the window is on screen, showing the problem as it is. However it is dismissed, the problem
// is cleared, so it does not come back by itself.
class ProblemAlert : public QObject {
    Q_OBJECT

public:
    ProblemAlert(AppModel& model, QWidget* window);

    // Shows, updates or takes down the alert to match the model.
    void sync();
    // The alert while it is up; none otherwise.
    QMessageBox* box() const { return box_; }

private:
    void dismissed();
    void showProblem(const QString& problem);

    AppModel& model_;
    QWidget* window_;
    QPointer<QMessageBox> box_;
};

}  // namespace quorvel
