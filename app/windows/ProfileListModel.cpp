/*
 * Turns the library's profiles into list rows while storing only their identifiers, the marked
 * profile and a cache of captions. follow() replaces the identifiers: it compares them with the
 * library, then either resets the list or announces the rows to draw again. Between two calls the
 * library may already have moved on, so data() looks a profile up through profileAt(), which falls
 * back to the identifier when the position no longer fits. After follow(), captions_ is as long as
 * ids_, and one row number indexes both.
 */
#include "app/windows/ProfileListModel.h"

#include <algorithm>

#include "app/model/ModelText.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

const QString ProfileListModel::mimeType = QStringLiteral("application/x-quorvel-profile-ids");

ProfileListModel::ProfileListModel(const ProfileLibrary& library, QObject* parent)
    : QAbstractListModel(parent), library_(library) {}

bool ProfileListModel::follow(const std::optional<Uuid>& current, bool changed) {
    const std::vector<Profile>& profiles = library_.profiles;
    // The sizes are compared first because this form of std::equal reads one library entry per
    // identifier and would run past the end of a shorter library.
    const bool sameProfiles =
        profiles.size() == ids_.size() &&
        std::equal(ids_.begin(), ids_.end(), profiles.begin(),
                   [](const Uuid& id, const Profile& profile) { return id == profile.id; });
    if (!sameProfiles) {
        // Identifiers, mark and captions are replaced together between the two reset calls, so
        // views don't read a half-changed list. Views drop their selection on a reset, and the
        // returned true tells the caller that this happened.
        beginResetModel();
        ids_.clear();
        ids_.reserve(profiles.size());
        for (const Profile& profile : profiles) ids_.push_back(profile.id);
        current_ = current;
        captions_.assign(ids_.size(), std::nullopt);
        endResetModel();
        return true;
    }
    const std::optional<Uuid> left = current_;
    current_ = current;
    if (changed) {
        // Emptied captions are worked out again when next asked for. With no rows there is no
        // valid first index to announce.
        captions_.assign(ids_.size(), std::nullopt);
        if (!ids_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
        return false;
    }
    if (left != current) {
        // If the mark moves from row 2 to row 5, just those two are announced. An identifier
        // without a row gives -1, which changedRow() ignores.
        if (left) changedRow(rowOf(*left));
        if (current) changedRow(rowOf(*current));
    }
    return false;
}

void ProfileListModel::changedRow(int row) {
    if (row < 0) return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

std::optional<Uuid> ProfileListModel::idAt(int row) const {
    if (row < 0 || row >= rowCount()) return std::nullopt;
    return ids_[static_cast<std::size_t>(row)];
}

int ProfileListModel::rowOf(const Uuid& id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

const Profile* ProfileListModel::profileAt(int row) const {
    const std::size_t at = static_cast<std::size_t>(row);
    const std::vector<Profile>& profiles = library_.profiles;
    // The size check covers a library that has shrunk since the last follow(). ids_ itself is read
    // unchecked, so the row must lie in range, as data() makes sure.
    if (at < profiles.size() && profiles[at].id == ids_[at]) return &profiles[at];
    // The library changed and the rows follow it on the next turn: until then a row shows its
    // profile wherever it is now, and nothing once it is gone.
    return library_.profile(ids_[at]);
}

int ProfileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant ProfileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Uuid& id = ids_[static_cast<std::size_t>(index.row())];
    // Identifier, mark and badge need no profile, so they are answered even for a row whose
    // profile has gone.
    if (role == idRole) return QString::fromStdString(id.text());
    const bool isCurrent = current_ == id;
    if (role == isCurrentRole) return isCurrent;
    if (role == badgeRole) return isCurrent ? QVariant(ModelText::localized("Now")) : QVariant();
    const Profile* profile = profileAt(index.row());
    if (!profile) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(profile->name);
        case symbolRole:
            return QString::fromStdString(profile->symbol);
        case captionRole:
            return caption(index.row(), *profile);
        case Qt::AccessibleDescriptionRole: {
            // The badge is drawn, not a widget: its label reaches assistive tools here.
            const QString counted = caption(index.row(), *profile);
            return isCurrent ? counted + QStringLiteral(", ") +
                                   ModelText::localized("This is your Dock now")
                             : counted;
        }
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

QString ProfileListModel::caption(int row, const Profile& profile) const {
    // Filled on first request and kept until follow() empties the cache, so a changed layout needs
    // a follow() with `changed` set before its new count appears.
    std::optional<QString>& text = captions_[static_cast<std::size_t>(row)];
    if (!text)
        text = ModelText::localizedCount("%lld apps and folders", profile.layout.itemCount());
    return *text;
}

}  // namespace quorvel
