#pragma once

#include <QAbstractListModel>
#include <optional>
#include <vector>

#include "core/dock/Uuid.h"

namespace quorvel {

struct Profile;
struct ProfileLibrary;

// The profiles of the sidebar as list rows, in library order: the name, the symbol, the count of
// apps and folders and whether the row is the profile the live Dock shows. A row keeps only its
// profile's identifier and reads the rest from the library when it is drawn, so following a
// library of thousands of profiles copies none of their names, and the counts are worked out
// only for the rows in sight.
class ProfileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,  // the profile's identifier as text
        symbolRole,                 // the profile's symbol name
        captionRole,                // "<n> apps and folders"
        isCurrentRole,              // whether the live Dock shows this profile
        badgeRole,                  // "Now" on the current row; nothing on the others
    };

    // What a drag of rows carries: the dragged profiles' identifiers, one per line.
    static const QString mimeType;

    // `library` outlives the model; the rows follow it when told to.
    explicit ProfileListModel(const ProfileLibrary& library, QObject* parent = nullptr);

    // Brings the rows up to the library, `current` marked "Now". The same profiles in the same
    // order keep their rows, so the selection and the scroll position stay: all are drawn again
    // when `changed` says a name, symbol or layout may differ since the last call, and otherwise
    // only the rows the mark left and reached. Any other change starts the list afresh, and
    // then it says so.
    bool follow(const std::optional<Uuid>& current, bool changed);

    std::optional<Uuid> idAt(int row) const;
    // The first row of that identifier; -1 for an identifier no row has.
    int rowOf(const Uuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

private:
    const Profile* profileAt(int row) const;
    QString caption(int row, const Profile& profile) const;
    void changedRow(int row);

    const ProfileLibrary& library_;
    std::vector<Uuid> ids_;
    std::optional<Uuid> current_;
    mutable std::vector<std::optional<QString>> captions_;
};

}  // namespace quorvel
