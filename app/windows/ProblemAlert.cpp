#include "app/windows/ProblemAlert.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"

namespace quorvel {

ProblemAlert::ProblemAlert(AppModel& model, QWidget* window)
    : QObject(window), model_(model), window_(window) {}

void ProblemAlert::sync() {
    const std::optional<QString>& problem = model_.problem();
    if (!problem || !window_->isVisible()) {
        if (box_) {
            // Cleared elsewhere: the alert goes without clearing anything again.
            box_->disconnect(this);
            box_->close();
            box_->deleteLater();
            box_ = nullptr;
        }
        return;
    }
    if (!box_) {
        box_ = new QMessageBox(QMessageBox::Warning, ModelText::localized("Something went wrong"),
                               QString(), QMessageBox::NoButton, window_);
        box_->setObjectName(QStringLiteral("problemAlert"));
        box_->setTextFormat(Qt::PlainText);
        box_->setWindowModality(Qt::WindowModal);
        box_->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton* ok = box_->addButton(ModelText::localized("OK"), QMessageBox::AcceptRole);
        box_->setDefaultButton(ok);
        box_->setEscapeButton(ok);
        connect(box_, &QMessageBox::finished, this, &ProblemAlert::dismissed);
        box_->setText(ModelText::localized("Something went wrong"));
        showProblem(*problem);
        box_->open();
        return;
    }
    showProblem(*problem);
    // Taken down with its window while the problem stayed: it comes back with the window.
    if (!box_->isVisible()) box_->open();
}

void ProblemAlert::showProblem(const QString& problem) {
    box_->setInformativeText(problem);
    // The problem may name a file, so it is never read as rich text.
    for (QLabel* label : box_->findChildren<QLabel*>()) {
        if (label->text() == problem) label->setTextFormat(Qt::PlainText);
    }
}

void ProblemAlert::dismissed() {
    box_ = nullptr;
    model_.setProblem(std::nullopt);
}

}  // namespace quorvel
