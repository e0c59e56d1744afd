/*
 * Answers a request for updates with an alert saying that none can be looked for. The constructor
 * fills in a modal message box when it is given no alert, so a check can call alert_ without
 * testing it.
 */
#include "app/shell/Updater.h"

#include <QMessageBox>

#include "app/model/ModelText.h"

namespace quorvel {

using ModelText::localized;

Updater& Updater::shared() {
    static auto* updater = new Updater;
    return *updater;
}

Updater::Updater(Alert alert, QObject* parent) : QObject(parent), alert_(std::move(alert)) {
    if (!alert_) {
        alert_ = [](const QString& title, const QString& message) {
            QMessageBox box(QMessageBox::Information, title, title, QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.setInformativeText(message);
            box.exec();
        };
    }
}

void Updater::checkForUpdates() {
    // The message box's exec() runs a nested event loop, so a second request can arrive while the
    // alert is open.
    if (checking_) return;
    checking_ = true;
    alert_(localized("Can’t Check for Updates"),
           localized("No update framework is configured in this build of Quorvel, so it can’t "
                     "look for newer versions."));
    checking_ = false;
}

}  // namespace quorvel
