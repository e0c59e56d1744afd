#pragma once

#include <QAbstractListModel>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// The profiles of the sidebar as list rows, in library order: the name, the symbol, the count of
// apps and folders and whether the row is the profile the live Dock shows. The counts are worked
// out when a row is first asked for, so a library of thousands of profiles costs only what is
// shown.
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

    struct Row {
        Uuid id;
        std::string name;
        std::string symbol;
        DockLayout layout;
        bool isCurrent = false;
        bool operator==(const Row&) const = default;
    };

    explicit ProfileListModel(QObject* parent = nullptr);

    // Replaces the rows. The same profiles in the same order change only the rows that differ,
    // so the selection and the scroll position stay; any other change starts the list afresh.
    void setRows(std::vector<Row> rows);

    std::optional<Uuid> idAt(int row) const;
    // -1 for an identifier no row has.
    int rowOf(const Uuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

private:
    QString caption(int row) const;

    std::vector<Row> rows_;
    std::unordered_map<Uuid, int> rowOf_;
    mutable std::vector<std::optional<QString>> captions_;
};

}  // namespace quorvel
