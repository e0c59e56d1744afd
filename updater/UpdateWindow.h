#pragma once

#include <QDialog>
#include <QMap>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QHBoxLayout;
class QTextEdit;

namespace quorvel {

// The update layer's one window, set up anew for each step of a session: a headline, a
// sentence, the release notes as plain text when there are any, a progress bar while
// downloading, and the step's buttons. It carries the update layer's window marker, so the
// update bar never lands on it.
class UpdateWindow : public QDialog {
    Q_OBJECT

public:
    explicit UpdateWindow(QWidget* parent = nullptr);

    // Starts a step: the names say which ("checking", "found", "upToDate", "error",
    // "downloading", "extracting", "ready", "installing").
    void setStep(const QString& step, const QString& headline, const QString& message);
    const QString& step() const { return step_; }
    void setNotes(const QString& plainText);
    // Indeterminate when `maximum` is 0; hidden when negative.
    void setProgress(qint64 value, qint64 maximum);
    // Adds a button; the default one answers Return.
    QPushButton* addButton(const QString& name, const QString& title, std::function<void()> action,
                           bool isDefault = false);
    QPushButton* button(const QString& name) const { return buttons_.value(name); }
    // What closing the window by its title bar or Esc does.
    void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

    QString headline() const;
    QString message() const;
    QString notes() const;
    qint64 progressValue() const { return progress_; }
    qint64 progressMaximum() const { return maximum_; }

    // Shows the window in front of the others.
    void present();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString step_;
    QLabel* headline_;
    QLabel* message_;
    QTextEdit* notes_;
    QProgressBar* bar_;
    QHBoxLayout* row_;
    QMap<QString, QPushButton*> buttons_;
    std::function<void()> closeAction_;
    qint64 progress_ = 0;
    qint64 maximum_ = -1;
};

}  // namespace quorvel
