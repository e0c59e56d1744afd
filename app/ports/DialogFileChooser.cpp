/*
 * Sets up a fresh file dialog from each request, lets the runner show it, and turns what was
 * selected into the result. Both choosers start in the home folder and share the name filter. No
 * value means that nothing was chosen, so callers never get an empty path list.
 */
#include "app/ports/DialogFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/model/ModelText.h"
#include "app/shell/ActivationState.h"

namespace quorvel {

DialogFileChooser::DialogFileChooser(ActivationState& activation, Runner runner)
    : activation_(activation), runner_(std::move(runner)) {
    if (!runner_) runner_ = [](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
}

// The suffixes come without their dot: "json" and "txt" end the filter with "(*.json *.txt)".
QString DialogFileChooser::nameFilter(const QStringList& suffixes) {
    if (suffixes.isEmpty()) return ModelText::localized("All files") + QStringLiteral(" (*)");
    QStringList patterns;
    for (const QString& suffix : suffixes) patterns.append(QStringLiteral("*.") + suffix);
    return ModelText::localized("Quorvel profiles") + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> DialogFileChooser::chooseSaveFile(const SaveRequest& request) {
    activation_.activate();
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(request.allowedSuffixes));
    // A name typed without a suffix gets the first allowed one, so the order of the list matters.
    if (!request.allowedSuffixes.isEmpty())
        dialog.setDefaultSuffix(request.allowedSuffixes.front());
    // In Qt's dialog, read-only turns off creating folders, and renaming and deleting with it; the
    // file can still be chosen for saving.
    if (!request.canCreateFolders) dialog.setOption(QFileDialog::ReadOnly, true);
    // Only the name is proposed: a "/" in it must not pick another folder.
    QString name = request.proposedName;
    // A profile called "Work/Home" is proposed as "Work-Home".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(name);
    if (!runner_(dialog)) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog can still hold no selection; front() on the empty list would be
    // undefined, so this counts as a cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

std::optional<QStringList> DialogFileChooser::chooseOpenFiles(const OpenRequest& request) {
    activation_.activate();
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.allowsMultiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(request.allowedSuffixes));
    if (!request.message.isEmpty()) dialog.setWindowTitle(request.message);
    dialog.setDirectory(QDir::homePath());
    if (!runner_(dialog)) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

}  // namespace quorvel
