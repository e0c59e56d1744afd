#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace quorvel {

// One group of the detail pane's form: an optional header above a framed box of rows and an
// optional footer below it.
class DetailSection : public QWidget {
    Q_OBJECT

public:
    explicit DetailSection(const QString& header = {}, QWidget* parent = nullptr);

    // The box the rows go into.
    QVBoxLayout* rows() const { return rows_; }
    QFrame* box() const { return box_; }
    // Adds a thin line between two rows.
    void addDivider();
    void setFooter(const QString& text);

private:
    QFrame* box_;
    QVBoxLayout* rows_;
    QLabel* footer_ = nullptr;
};

}  // namespace quorvel
