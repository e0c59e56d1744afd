/*
 * Turns stored backups into row texts, with a cache of formatted dates that runs parallel to the
 * backups. Both setters empty that cache at its new size before they notify the views, so a view
 * that reads back at once finds a slot per row and no outdated date. data() checks the row and
 * then fills slots as dates are asked for.
 */
#include "app/settings/BackupListModel.h"

#include "app/model/ModelText.h"
#include "app/settings/BackupDateText.h"

namespace quorvel {

namespace {

struct KindText {
    const char* name;
    const char* symbol;
};

KindText kindText(DockBackup::Kind kind) {
    switch (kind) {
        case DockBackup::Kind::original:
            return {"Original Dock", "star.circle"};
        case DockBackup::Kind::beforeRestore:
            return {"Before a restore", "clock.arrow.circlepath"};
        case DockBackup::Kind::manual:
            return {"Backup", "clock.arrow.circlepath"};
    }
    return {"Backup", "clock.arrow.circlepath"};
}

}  // namespace

BackupListModel::BackupListModel(QObject* parent) : QAbstractListModel(parent) {}

void BackupListModel::setBackups(const std::vector<DockBackup>& backups) {
    // Leaving early spares the views a reset, which would drop their current row and selection.
    if (backups == backups_) return;
    beginResetModel();
    backups_ = backups;
    dates_.assign(backups_.size(), std::nullopt);
    endResetModel();
}

void BackupListModel::setLocaleName(const QString& localeName) {
    if (localeName == localeName_) return;
    localeName_ = localeName;
    dates_.assign(backups_.size(), std::nullopt);
    // An empty list has no first or last index to report.
    if (!backups_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

int BackupListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a row has no children of its own.
    return parent.isValid() ? 0 : static_cast<int>(backups_.size());
}

QVariant BackupListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const KindText kind = kindText(backup(index.row()).kind);
    switch (role) {
        case Qt::DisplayRole:
            return ModelText::localized(kind.name);
        case dateRole:
            return date(index.row());
        case symbolRole:
            return QString::fromLatin1(kind.symbol);
        case Qt::AccessibleTextRole:
            return ModelText::localized(kind.name) + QStringLiteral(", ") + date(index.row());
        default:
            return {};
    }
}

// The row must be in range, as data() ensures. The optional tells a date not formatted yet from
// one whose text is empty, so the latter is not formatted again.
QString BackupListModel::date(int row) const {
    std::optional<QString>& text = dates_[static_cast<std::size_t>(row)];
    if (!text) text = BackupDateText::format(backup(row).date, localeName_);
    return *text;
}

}  // namespace quorvel
