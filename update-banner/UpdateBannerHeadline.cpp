/*
 * Lays two one-line labels side by side and decides which texts they show. New texts and every
 * resize lead to the same choice, which measures the candidates in the labels' own fonts against
 * the current width and hides the second label unless the widest variant fits. The preferred width
 * is that of the widest variant whichever is shown, so a choice does not change it.
 */
#include "update-banner/UpdateBannerHeadline.h"

#include <QHBoxLayout>
#include <QResizeEvent>

namespace quorvel {

namespace {

constexpr int gap = 4;

}  // namespace

UpdateBannerHeadline::UpdateBannerHeadline(QWidget* parent)
    : QWidget(parent), primary_(new QLabel(this)), secondary_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    for (QLabel* label : {primary_, secondary_}) {
        // Versions and names come from the network: never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(label);
    }
    row->addStretch(1);
    QFont medium = primary_->font();
    medium.setWeight(QFont::Medium);
    primary_->setFont(medium);
    QPalette secondary = secondary_->palette();
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    secondary_->setPalette(secondary);
    // Ignored lets the layout give any width whatever the hint says, so a long text falls back to
    // a shorter variant instead of widening the bar.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
}

void UpdateBannerHeadline::setTexts(const QString& available, const QString& current,
                                    const QString& shortest) {
    available_ = available;
    current_ = current;
    shortest_ = shortest;
    choose();
    // The width hint follows the texts, so the layout has to ask for it again.
    updateGeometry();
}

int UpdateBannerHeadline::widthOf(int variant) const {
    const QFontMetrics strong(primary_->font());
    const QFontMetrics plain(secondary_->font());
    switch (variant) {
        case 1:
            return strong.horizontalAdvance(available_) + gap + plain.horizontalAdvance(current_);
        case 2:
            return strong.horizontalAdvance(available_);
        default:
            return strong.horizontalAdvance(shortest_);
    }
}

void UpdateBannerHeadline::choose() {
    variant_ = 3;
    // With 150 for the offered text and 90 for the current one, the first variant needs 150 + 4 +
    // 90 = 244; at a width of 200 the second is taken. The third is never measured, so it is also
    // the answer when nothing fits.
    for (int candidate : {1, 2}) {
        if (widthOf(candidate) <= width()) {
            variant_ = candidate;
            break;
        }
    }
    primary_->setText(variant_ == 3 ? shortest_ : available_);
    secondary_->setText(current_);
    secondary_->setVisible(variant_ == 1);
    setAccessibleName(shownText());
}

QString UpdateBannerHeadline::shownText() const {
    if (variant_ == 1) return available_ + QLatin1Char(' ') + current_;
    return variant_ == 2 ? available_ : shortest_;
}

QSize UpdateBannerHeadline::sizeHint() const {
    return {widthOf(1), primary_->sizeHint().height()};
}

QSize UpdateBannerHeadline::minimumSizeHint() const {
    return {0, primary_->sizeHint().height()};
}

void UpdateBannerHeadline::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    choose();
}

}  // namespace quorvel
