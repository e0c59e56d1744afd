#pragma once

#include <QAbstractListModel>
#include <optional>
#include <vector>

#include "core/switching/DockBackup.h"

namespace quorvel {

// The Dock's backups as list rows: the kind's name, its symbol and the date in a locale. Dates
// are formatted when a row is first asked for, so a long list costs only what is shown.
class BackupListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        dateRole = Qt::UserRole + 1,  // the date as the locale writes it
        symbolRole,                   // the kind's symbol name
    };

    explicit BackupListModel(QObject* parent = nullptr);

    // Replaces the rows; the same list again changes nothing.
    void setBackups(const std::vector<DockBackup>& backups);
    // The locale the dates are written in (Qt's name, "en_US").
    void setLocaleName(const QString& localeName);

    const DockBackup& backup(int row) const { return backups_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString date(int row) const;

    std::vector<DockBackup> backups_;
    QString localeName_;
    mutable std::vector<std::optional<QString>> dates_;
};

}  // namespace quorvel
