/*
 * Shows one step of an update at a time in a reused dialog. setStep() wipes what the previous step
 * left, so notes, progress, buttons and the close action have to be set after it, and present()
 * then brings the window to the front. The getters read back the widgets' texts or the raw
 * progress numbers last given.
 */
#include "updater/UpdateWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "update-banner/UpdateBannerHost.h"

namespace quorvel {

namespace {

constexpr int windowWidth = 460;
// QProgressBar counts in int while progress comes as qint64, so values are scaled to this many
// steps.
constexpr int progressSteps = 1000;

}  // namespace

UpdateWindow::UpdateWindow(QWidget* parent)
    : QDialog(parent),
      headline_(new QLabel(this)),
      message_(new QLabel(this)),
      notes_(new QTextEdit(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("UpdateWindow"));
    UpdateBannerHost::markUpdaterWindow(this);
    setFixedWidth(windowWidth);
    auto* column = new QVBoxLayout(this);
    QFont bold = headline_->font();
    bold.setBold(true);
    headline_->setFont(bold);
    for (QLabel* label : {headline_, message_}) {
        // Versions, names and errors come from the network: plain text only.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    // The notes never load anything: plain text, no images, no links followed.
    notes_->setReadOnly(true);
    notes_->setAcceptRichText(false);
    notes_->setMinimumHeight(160);
    column->addWidget(notes_);
    bar_->setRange(0, progressSteps);
    bar_->setTextVisible(false);
    column->addWidget(bar_);
    row_ = new QHBoxLayout;
    row_->addStretch(1);
    column->addLayout(row_);
    setProgress(0, -1);
    setNotes(QString());
}

void UpdateWindow::setStep(const QString& step, const QString& headline, const QString& message) {
    step_ = step;
    setWindowTitle(headline);
    headline_->setText(headline);
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    setNotes(QString());
    setProgress(0, -1);
    // The step may change from within a click on one of these buttons, so they are deleted later
    // rather than at once; hiding takes them off the window right away.
    for (QPushButton* button : std::as_const(buttons_)) {
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    closeAction_ = nullptr;
}

void UpdateWindow::setNotes(const QString& plainText) {
    notes_->setPlainText(plainText);
    notes_->setVisible(!plainText.isEmpty());
}

void UpdateWindow::setProgress(qint64 value, qint64 maximum) {
    progress_ = value;
    maximum_ = maximum;
    bar_->setVisible(maximum >= 0);
    if (maximum == 0) {
        bar_->setRange(0, 0);
        return;
    }
    // Restores the range that the busy state (0 to 0) replaced. The value is capped before
    // scaling: 300 of 1200 gives step 250 and 1500 of 1200 gives 1000, while progressValue() still
    // reports 1500.
    bar_->setRange(0, progressSteps);
    if (maximum > 0)
        bar_->setValue(
            static_cast<int>(std::min<qint64>(value, maximum) * progressSteps / maximum));
}

QPushButton* UpdateWindow::addButton(const QString& name, const QString& title,
                                     std::function<void()> action, bool isDefault) {
    auto* button = new QPushButton(title, this);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Return from the default button.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    row_->addWidget(button);
    buttons_.insert(name, button);
    return button;
}

QString UpdateWindow::headline() const {
    return headline_->text();
}

QString UpdateWindow::message() const {
    return message_->text();
}

QString UpdateWindow::notes() const {
    return notes_->toPlainText();
}

void UpdateWindow::present() {
    adjustSize();
    show();
    raise();
    activateWindow();
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
    // Moved out first, so that the action runs at most once and may itself call setStep() or set a
    // new close action without destroying the function being run.
    std::function<void()> action = std::move(closeAction_);
    closeAction_ = nullptr;
    QDialog::closeEvent(event);
    if (action) action();
}

// Esc reaches a dialog as reject(); going through close() brings it to closeEvent() and the close
// action.
void UpdateWindow::reject() {
    close();
}

}  // namespace quorvel
