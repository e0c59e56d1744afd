#pragma once

#include <QWidget>

namespace quorvel {

// The closed hover-only row: a small capsule marking where the row opens. It has no action of
// its own; the panel's hover tracking opens the row. The whole rectangle, paddings included,
// is its hit area.
class BarHandle : public QWidget {
    Q_OBJECT

public:
    // `vertical`: the row runs along a side edge.
    explicit BarHandle(bool vertical = false, QWidget* parent = nullptr);

    bool vertical() const { return vertical_; }
    void setVertical(bool vertical);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
};

}  // namespace quorvel
