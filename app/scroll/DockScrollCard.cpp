/*
 * Builds and paints the card that previews the profile the Dock is about to switch to. A new
 * target or a changed library replaces the whole body, while progress only moves the bar in the
 * body that is there. The rounded background is painted by the card itself, under the child
 * widgets, and an empty card paints nothing. The same filling code also serves a drawing done
 * ahead, which passes its profiles in directly instead of taking them from the state's target.
 */
#include "app/scroll/DockScrollCard.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/scroll/DockScrollState.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/TileIcon.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

constexpr qreal cornerRadius = 14;
constexpr int inset = 14;

QLabel* secondaryLabel(const QString& text, const QFont& font) {
    QLabel* label = PlainText::label(text);
    label->setFont(font);
    ViewStyle::setTextColour(label, ViewStyle::secondary(label->palette()));
    return label;
}

// The profile's name and symbol on an accent capsule.
QWidget* namePill(const Profile& profile) {
    auto* pill = new QWidget;
    pill->setObjectName(QStringLiteral("profilePill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    const QColor accent = ViewStyle::accent(pill->palette());
    // The selector names the pill alone, so the symbol and the name inside it don't inherit the
    // background and the rounding.
    pill->setStyleSheet(
        QStringLiteral("#profilePill { background: %1; border-radius: 11px; }").arg(accent.name()));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    auto* symbol = new SymbolImage(QString::fromStdString(profile.symbol), 16);
    row->addWidget(symbol);
    QLabel* name = PlainText::label(QString::fromStdString(profile.name));
    name->setObjectName(QStringLiteral("profileName"));
    name->setFont(ViewStyle::headlineFont());
    ViewStyle::setTextColour(name, Qt::white);
    row->addWidget(name);
    return pill;
}

}  // namespace

DockScrollCard::DockScrollCard(DockScrollState& state, AppModel& model, QWidget* parent)
    : QWidget(parent), state_(state), model_(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    // The outer margin stays transparent around the painted card; the inset is the space between
    // the card's edge and its content.
    outer->setContentsMargins(outerMargin + inset, outerMargin + inset, outerMargin + inset,
                              outerMargin + inset);
    // The window keeps to the layout's size hint, so it grows and shrinks with each body.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(&state_, &DockScrollState::targetChanged, this, &DockScrollCard::rebuild);
    connect(&state_, &DockScrollState::progressChanged, this, &DockScrollCard::showProgress);
    connect(&model_, &AppModel::libraryChanged, this, &DockScrollCard::rebuild);
    rebuild();
}

// Looks the target up by its id each time, because a library change may have moved, renamed or
// removed the profile. A target that is no longer in the library empties the card, just as no
// target does.
void DockScrollCard::rebuild() {
    delete body_;
    body_ = nullptr;
    // The bar is a child of the body and has just been deleted with it; showProgress() relies on
    // null here while the card is empty.
    progress_ = nullptr;
    const auto& target = state_.target();
    const ProfileLibrary& library = model_.library();
    const auto found = target ? std::find_if(library.profiles.begin(), library.profiles.end(),
                                             [&](const Profile& p) { return p.id == *target; })
                              : library.profiles.end();
    empty_ = found == library.profiles.end();
    setAccessibleName(QString());
    if (empty_) {
        update();
        return;
    }
    // The position shown counts from 1, the iterator's distance from 0.
    fill(*found, found - library.profiles.begin() + 1, library.count());
}

void DockScrollCard::fill(const Profile& profile, std::ptrdiff_t position, std::size_t count) {
    // rebuild() has already cleared the body, which makes this a no-op, but paintAhead() fills the
    // same card twice in a row and would otherwise stack two bodies in the layout.
    delete body_;
    empty_ = false;
    body_ = new QWidget(this);
    // With the inset added on both sides, the painted card is at least minimumWidth wide, not
    // counting the transparent margin.
    body_->setMinimumWidth(minimumWidth - 2 * inset);
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(secondaryLabel(ModelText::localized("Switch the Dock to"), font()));
    header->addWidget(namePill(profile));
    header->addSpacing(16);
    header->addStretch(1);
    QString countText = ModelText::localized("%lld of %lld");
    // Each call fills the first placeholder still left: "%lld of %lld" becomes "2 of %lld", then
    // "2 of 5". A translation has to keep both placeholders in this order, or the numbers trade
    // places.
    countText.replace(countText.indexOf(QStringLiteral("%lld")), 4, QString::number(position));
    countText.replace(countText.indexOf(QStringLiteral("%lld")), 4, QString::number(count));
    QLabel* countLabel = secondaryLabel(countText, font());
    countLabel->setObjectName(QStringLiteral("position"));
    header->addWidget(countLabel);
    stack->addLayout(header);

    // Spacers are dropped before counting, so they take no icon's place and don't add to the "+"
    // number.
    std::vector<DockTile> tiles;
    for (const DockTile& tile : profile.layout.apps()) {
        if (tile.kind != DockTile::Kind::spacer) tiles.push_back(tile);
    }
    auto* icons = new QHBoxLayout;
    icons->setSpacing(6);
    const std::size_t shown = std::min<std::size_t>(maxIcons, tiles.size());
    for (std::size_t i = 0; i < shown; ++i) {
        icons->addWidget(new TileIcon(tiles[i], iconSize, false));
    }
    // Three tiles beyond maxIcons show as "+3"; exactly maxIcons show no label.
    if (tiles.size() > maxIcons) {
        QFont callout = ViewStyle::calloutFont();
        callout.setWeight(QFont::DemiBold);
        QString more = ModelText::localized("+%lld");
        more.replace(QStringLiteral("%lld"), QString::number(tiles.size() - maxIcons));
        QLabel* moreLabel = secondaryLabel(more, callout);
        moreLabel->setObjectName(QStringLiteral("more"));
        icons->addWidget(moreLabel);
    }
    icons->addStretch(1);
    stack->addLayout(icons);

    progress_ = new QProgressBar;
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(6);
    progress_->setAccessibleName(ModelText::localized("Time until the Dock switches"));
    stack->addWidget(progress_);

    stack->addWidget(secondaryLabel(ModelText::localized("Stop scrolling to switch · Esc cancels"),
                                    ViewStyle::calloutFont()));
    layout()->addWidget(body_);
    // A new bar has no value yet; without this it would stay empty until the next progress signal.
    showProgress();
    setAccessibleName(ModelText::localized("Switch the Dock to") + QLatin1Char(' ') +
                      QString::fromStdString(profile.name) + QStringLiteral(", ") + countText);
    // Takes the new size now rather than on a later layout request: paintAhead() reads size()
    // straight after this call to make its image.
    adjustSize();
    update();
}

// Draws the likely first cards into images that are thrown away, so it is the drawing itself that
// counts. It uses a card of its own and touches none on screen.
void DockScrollCard::paintAhead(AppModel& model, qreal devicePixelRatio) {
    // The first notch previews the active profile's neighbour on either side.
    const std::vector<Profile>& profiles = model.library().profiles;
    std::vector<std::pair<const Profile*, std::ptrdiff_t>> cards;
    if (!profiles.empty()) {
        const auto n = static_cast<std::ptrdiff_t>(profiles.size());
        const Profile* active = model.library().active();
        // Without an active profile the first one stands for it, so its neighbours are previewed.
        const std::ptrdiff_t at = active ? active - profiles.data() : 0;
        // Both directions wrap round. Of five profiles with the first active, the indexes are 1
        // and 4, shown as positions 2 and 5. Adding n - 1 rather than subtracting 1 keeps the
        // remainder from going negative at index 0.
        for (const std::ptrdiff_t i : {(at + 1) % n, (at + n - 1) % n}) {
            // With two profiles both neighbours are the same one, and with one it is the active
            // profile itself; it is drawn once.
            if (cards.empty() || cards.front().second != i + 1) {
                cards.emplace_back(&profiles[static_cast<std::size_t>(i)], i + 1);
            }
        }
    }
    // An empty library still gets one card drawn, reading "1 of 1", since the count passed to
    // fill() is never below 1.
    const Profile standIn(Uuid::random(), "Profile", Profile::defaultSymbol, DockLayout(), 0);
    if (cards.empty()) cards.emplace_back(&standIn, 1);

    // The card holds a reference to this state, so the state is declared first and destroyed last.
    DockScrollState idle;
    DockScrollCard card(idle, model);
    for (const auto& [profile, position] : cards) {
        card.fill(*profile, position, std::max<std::size_t>(1, profiles.size()));
        QImage image(card.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        // A new QImage holds uninitialised memory, and the card leaves its margin and corners
        // unpainted.
        image.fill(Qt::transparent);
        card.render(&image);
    }
}

void DockScrollCard::showProgress() {
    // The fraction is scaled to the bar's range: 0.25 becomes 250. An empty card has no bar, and
    // the signal is then ignored.
    if (progress_) progress_->setValue(static_cast<int>(std::lround(state_.progress() * 1000)));
}

void DockScrollCard::paintEvent(QPaintEvent*) {
    if (empty_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card =
        QRectF(rect()).adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.96F);
    painter.fillPath(path, fill);
    QPen border(ViewStyle::primary(palette(), 0.15));
    border.setWidthF(1);
    painter.setPen(border);
    QPainterPath inner;
    // A one-pixel pen is centred on its path, so half a pixel inwards puts the whole line inside
    // the fill. The radius shrinks by the same half, from 14 to 13.5, to keep the two curves
    // parallel.
    inner.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5,
                         cornerRadius - 0.5);
    painter.drawPath(inner);
}

}  // namespace quorvel
