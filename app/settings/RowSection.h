#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "core/bars/BarRow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel {

class AppModel;
class BarSettings;

// The settings of one row above the Dock: its profile, icon size, hover and Dock-hiding
// toggles, and "Remove Row" for every row but the first. Updated in place when the settings
// change, so a control is never deleted while its own signal is handled.
class RowSection : public QWidget {
    Q_OBJECT

public:
    RowSection(AppModel& model, const Uuid& rowID, QWidget* parent = nullptr);

    const Uuid& rowID() const { return rowID_; }
    // Shows the stored row as the `number`th (from 1); writes nothing.
    void display(const BarRow& row, int number);

private:
    void showProfiles(const BarRow& row);
    void edit(const std::function<void(BarSettings&)>& change);

    AppModel& model_;
    Uuid rowID_;
    QLabel* header_;
    QComboBox* profile_;
    QWidget* profileRow_;
    QWidget* noProfilesRow_;
    QButtonGroup* iconSize_;
    QCheckBox* hoverOnly_;
    QCheckBox* hideWithDock_;
    QPushButton* remove_;
    QStringList entries_;  // the profiles the picker lists
};

}  // namespace quorvel
