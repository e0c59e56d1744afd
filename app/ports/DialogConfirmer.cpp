/*
 * Builds a message box for each question, hands it to the runner, which blocks until it is
 * answered, and reads the answer from the box afterwards.
 */
#include "app/ports/DialogConfirmer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/model/ModelText.h"
#include "app/views/PlainText.h"

namespace quorvel {

DialogConfirmer::DialogConfirmer(Runner runner) : runner_(std::move(runner)) {
    // An empty runner is replaced here, so confirm() can call it unchecked.
    if (!runner_) runner_ = [](QMessageBox& alert) { alert.exec(); };
}

bool DialogConfirmer::confirm(const QString& title, const QString& message, const QString& button) {
    QMessageBox alert(QMessageBox::Warning, title, QString(), QMessageBox::NoButton);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(title);
    alert.setInformativeText(message);
    // The message box reads its informative text as rich text when it looks like some.
    if (auto* informative =
            alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
    }
    QPushButton* action =
        alert.addButton(PlainText::escapingMnemonics(button), QMessageBox::AcceptRole);
    alert.addButton(QMessageBox::Cancel);
    alert.setDefaultButton(action);
    runner_(alert);
    // Only a click on the action confirms: Cancel, Escape, or a runner that returns with no button
    // clicked gives false.
    return alert.clickedButton() == action;
}

}  // namespace quorvel
