#pragma once

#include <QWidget>

#include "core/profiles/Profile.h"

class QLabel;

namespace quorvel {

class OneLineLabel;
class SymbolImage;

// One row of the profiles sidebar: the profile's symbol in the accent colour, its name over the
// count of its apps and folders, and a green "Now" badge when it is the profile the live Dock
// shows. Fixed when made (the list makes new rows when the profile changes), except that the
// list marks the selected row, which then draws everything in the highlighted-text colours.
class ProfileRow : public QWidget {
    Q_OBJECT

public:
    ProfileRow(const Profile& profile, bool isCurrent, QWidget* parent = nullptr);

    const Uuid& profileId() const { return id_; }
    bool isCurrent() const { return badge_ != nullptr; }
    // The "Now" badge; none unless the row is current.
    QLabel* badge() const { return badge_; }

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

private:
    void showColours();

    Uuid id_;
    SymbolImage* symbol_ = nullptr;
    OneLineLabel* name_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* badge_ = nullptr;
    bool selected_ = false;
};

}  // namespace quorvel
