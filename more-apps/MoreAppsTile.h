#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quorvel {

// An app's icon tile: a white symbol on a rounded square filled with a gradient of its colour.
class MoreAppsTile : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 36;
    static constexpr int symbolSize = 18;
    static constexpr qreal cornerRadius = 8;

    MoreAppsTile(QString symbolName, QColor color, QWidget* parent = nullptr);

    const QString& symbolName() const { return symbolName_; }
    const QColor& color() const { return color_; }

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
    QColor color_;
};

}  // namespace quorvel
