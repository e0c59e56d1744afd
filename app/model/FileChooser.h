#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

// The modal save and open panels. Both bring the application forward before they show.
class FileChooser {
public:
    struct SaveRequest {
        QStringList allowedSuffixes;  // e.g. "json"
        QString proposedName;         // a file name, never a path
        bool canCreateFolders = true;
    };
    struct OpenRequest {
        QStringList allowedSuffixes;
        bool allowsMultiple = false;
        QString message;
    };

    virtual ~FileChooser() = default;
    // The chosen file's path; none when the user cancelled.
    virtual std::optional<QString> chooseSaveFile(const SaveRequest& request) = 0;
    // The chosen files' paths in the panel's order; none when the user cancelled.
    virtual std::optional<QStringList> chooseOpenFiles(const OpenRequest& request) = 0;
};

}  // namespace quorvel
