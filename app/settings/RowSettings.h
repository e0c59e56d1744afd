#pragma once

#include <QWidget>
#include <map>

#include "core/dock/Uuid.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel {

class AppModel;
class RowSection;

// The Rows tab: whether the rows above the Dock show, one section per row, and "Add Row" up to
// three rows. Follows the settings and the library; writes only on the user's actions, once each.
class RowSettings : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxRows = 3;

    explicit RowSettings(AppModel& model, QWidget* parent = nullptr);

    // The sections in row order.
    std::vector<RowSection*> sections() const;

private:
    void refresh();

    AppModel& model_;
    QCheckBox* showRows_;
    QVBoxLayout* rowsLayout_;
    QLabel* moreText_;
    QPushButton* add_;
    std::map<Uuid, RowSection*> sections_;
};

}  // namespace quorvel
