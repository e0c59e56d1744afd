#pragma once

#include <QWidget>

#include "core/profiles/Profile.h"

class QLabel;

namespace quorvel {

class OneLineLabel;

// One row of the profiles sidebar: the profile's symbol, its name over the count of its apps
// and folders, and a green "Now" badge when it is the profile the live Dock shows. Fixed when
// made; the list makes new rows when the profile changes.
class ProfileRow : public QWidget {
    Q_OBJECT

public:
    ProfileRow(const Profile& profile, bool isCurrent, QWidget* parent = nullptr);

    const Uuid& profileId() const { return id_; }
    bool isCurrent() const { return badge_ != nullptr; }
    // The "Now" badge; none unless the row is current.
    QLabel* badge() const { return badge_; }

private:
    Uuid id_;
    QLabel* badge_ = nullptr;
};

}  // namespace quorvel
