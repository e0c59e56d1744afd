#pragma once

#include <QLabel>
#include <QWidget>

namespace quorvel {

// The bar's headline: the first of three variants that fits the width it is given, each on one
// line. The widest names the offered and the running version, the next only the offered one
// with the application's name, the shortest only the offered version.
class UpdateBannerHeadline : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBannerHeadline(QWidget* parent = nullptr);

    // `available` is "<name> <version> is available", `current` "You have version <x>.",
    // `shortest` "Version <version>".
    void setTexts(const QString& available, const QString& current, const QString& shortest);

    // 1, 2 or 3: the variant shown.
    int variant() const { return variant_; }
    // The text shown, both parts of the widest variant joined by a space.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    int widthOf(int variant) const;

    QLabel* primary_;
    QLabel* secondary_;
    QString available_;
    QString current_;
    QString shortest_;
    int variant_ = 1;
};

}  // namespace quorvel
