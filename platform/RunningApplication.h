#pragma once

#include <QMetaType>
#include <QString>

namespace quorvel {

// One running process as the workspace sees it. Applications are processes started from a
// bundle's executable; the bundle fields are empty for any other process (which the workspace
// reports only as the owner of the active window).
struct RunningApplication {
    qint64 pid = 0;
    QString bundlePath;        // the bundle folder; empty outside a bundle
    QString bundleIdentifier;  // empty when the bundle names none
    QString name;              // the bundle's name, else the process's command name
    QString executablePath;
    bool regular = true;  // an app with a Dock icon (not an agent or a background-only app)

    bool operator==(const RunningApplication&) const = default;
    bool isBundle() const { return !bundlePath.isEmpty(); }
};

}  // namespace quorvel

Q_DECLARE_METATYPE(quorvel::RunningApplication)
