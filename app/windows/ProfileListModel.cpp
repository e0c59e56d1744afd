#include "app/windows/ProfileListModel.h"

#include "app/model/ModelText.h"

namespace quorvel {

const QString ProfileListModel::mimeType = QStringLiteral("application/x-quorvel-profile-ids");

ProfileListModel::ProfileListModel(QObject* parent) : QAbstractListModel(parent) {}

void ProfileListModel::setRows(std::vector<Row> rows) {
    if (rows == rows_) return;
    const bool sameProfiles =
        rows.size() == rows_.size() &&
        std::equal(rows.begin(), rows.end(), rows_.begin(),
                   [](const Row& one, const Row& other) { return one.id == other.id; });
    if (!sameProfiles) {
        beginResetModel();
        rows_ = std::move(rows);
        rowOf_.clear();
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            rowOf_.try_emplace(rows_[row].id, static_cast<int>(row));
        }
        captions_.assign(rows_.size(), std::nullopt);
        endResetModel();
        return;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] == rows_[row]) continue;
        if (!(rows[row].layout == rows_[row].layout)) captions_[row].reset();
        rows_[row] = std::move(rows[row]);
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
    }
}

std::optional<Uuid> ProfileListModel::idAt(int row) const {
    if (row < 0 || row >= rowCount()) return std::nullopt;
    return rows_[static_cast<std::size_t>(row)].id;
}

int ProfileListModel::rowOf(const Uuid& id) const {
    const auto found = rowOf_.find(id);
    return found == rowOf_.end() ? -1 : found->second;
}

int ProfileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ProfileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(row.name);
        case idRole:
            return QString::fromStdString(row.id.text());
        case symbolRole:
            return QString::fromStdString(row.symbol);
        case captionRole:
            return caption(index.row());
        case isCurrentRole:
            return row.isCurrent;
        case badgeRole:
            return row.isCurrent ? QVariant(ModelText::localized("Now")) : QVariant();
        case Qt::AccessibleDescriptionRole:
            // The badge is drawn, not a widget: its label reaches assistive tools here.
            return row.isCurrent ? caption(index.row()) + QStringLiteral(", ") +
                                       ModelText::localized("This is your Dock now")
                                 : caption(index.row());
        default:
            return {};
    }
}

Qt::ItemFlags ProfileListModel::flags(const QModelIndex& index) const {
    // Rows are dropped between, never onto one another.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

Qt::DropActions ProfileListModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList ProfileListModel::mimeTypes() const {
    return {mimeType};
}

QString ProfileListModel::caption(int row) const {
    std::optional<QString>& text = captions_[static_cast<std::size_t>(row)];
    if (!text) {
        text = ModelText::localizedCount("%lld apps and folders",
                                         rows_[static_cast<std::size_t>(row)].layout.itemCount());
    }
    return *text;
}

}  // namespace quorvel
