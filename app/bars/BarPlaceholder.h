#pragma once

#include <QSize>
#include <QWidget>

namespace quorvel {

// The plain content a panel holds until the bar's own view takes its place: a translucent
// rounded strip of a size that can be set.
class BarPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit BarPlaceholder(QSize hint = QSize(200, 60), QWidget* parent = nullptr);

    QSize sizeHint() const override { return hint_; }
    // The panel follows a new size through its next placement.
    void setHint(QSize hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize hint_;
};

}  // namespace quorvel
