/*
 * Shows the banner's current offer as a row of widgets and turns clicks into choices for the
 * banner. The offer stays in the banner and is read afresh at each use; an offerChanged signal
 * empties the row and builds it again, keeping only the headline widget. Skip, Later and Install
 * go straight to banner_.choose(), while What's New opens the notes popover or, when there is only
 * an address, the browser. The popover's install button ends in the same choose() call.
 */
#include "update-banner/UpdateBannerView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include "menus/PackageLocalization.h"
#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerHeadline.h"
#include "update-banner/UpdateNotesPopover.h"

namespace quorvel {

namespace {

// sizeHint() raises a lower layout to this: a hint of 24 becomes 30, one of 38 stays.
constexpr int minimumBarHeight = 30;

// Control, Option and Command: Meta, Alt and Ctrl here.
QKeySequence shortcut(Qt::Key key) {
    return QKeySequence(
        QKeyCombination(Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier, key));
}

// The letter in the tooltip repeats the key by hand, so the two have to be changed together.
struct ButtonLook {
    const char* name;
    Qt::Key key;
    const char* tooltip;
};

// The install case leaves the switch so that the function returns a value on every path. Without a
// default label, compilers that check enum switches can point out a new action here.
ButtonLook lookOf(UpdateBannerAction action) {
    switch (action) {
        case UpdateBannerAction::whatsNew:
            return {"whatsNew", Qt::Key_N, "⌃⌥⌘N"};
        case UpdateBannerAction::skip:
            return {"skip", Qt::Key_S, "⌃⌥⌘S"};
        case UpdateBannerAction::later:
            return {"later", Qt::Key_L, "⌃⌥⌘L"};
        case UpdateBannerAction::install:
            break;
    }
    return {"install", Qt::Key_I, "⌃⌥⌘I"};
}

}  // namespace

UpdateBannerView::UpdateBannerView(UpdateBanner& banner, QWidget* parent)
    : QWidget(parent),
      banner_(banner),
      row_(new QHBoxLayout(this)),
      headline_(new UpdateBannerHeadline(this)) {
    setObjectName(QStringLiteral("UpdateBanner"));
    // A child widget fills no background of its own; without this, the content under an overlaid
    // bar would show through.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    QFont callout = font();
    // Slightly smaller than the inherited font: 10 pt becomes 9.5 pt. The child widgets inherit it
    // from the bar.
    callout.setPointSizeF(callout.pointSizeF() * 0.95);
    setFont(callout);
    row_->setContentsMargins(12, 5, 12, 5);
    row_->setSpacing(8);
    connect(&banner_, &UpdateBanner::offerChanged, this, &UpdateBannerView::rebuild);
    // The signal reports only later changes, so an offer that already exists is picked up here.
    rebuild();
}

void UpdateBannerView::rebuild() {
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately;
    // spacers have no widget. The widgets go by deleteLater() because a rebuild may start inside
    // the click of one of these very buttons, which must outlive its own signal. Each shortcut is
    // a child of its button and goes with it.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != headline_) widget->deleteLater();
        delete item;
    }
    // Emptied at once, since the old buttons are about to be deleted and button() must not return
    // them.
    buttons_.clear();
    const auto& offer = banner_.offer();
    // Without a parent, showing the bar would open it as a window of its own.
    setVisible(offer.has_value() && parentWidget());
    if (!offer) return;
    PackageLocalization& texts = banner_.texts();

    auto* icon = new QLabel(this);
    const QIcon symbol = QIcon::fromTheme(QStringLiteral("software-update-available"),
                                          style()->standardIcon(QStyle::SP_ArrowDown));
    icon->setPixmap(symbol.pixmap(16, 16));
    icon->setTextFormat(Qt::PlainText);
    icon->setAccessibleName(QString());
    row_->addWidget(icon);

    headline_->setTexts(
        texts.localized(QStringLiteral("%@ %@ is available"), {offer->appName, offer->version}),
        texts.localized(QStringLiteral("You have version %@."), {offer->currentVersion}),
        texts.localized(QStringLiteral("Version %@"), {offer->version}));
    // The only stretch in the row: the headline takes the spare width, and the buttons sit at the
    // far end.
    row_->addWidget(headline_, 1);
    row_->addSpacing(6);

    for (UpdateBannerAction action : offer->actions()) row_->addWidget(makeButton(action));

    setAccessibleName(texts.localized(QStringLiteral("Update available")));
    // sizeHint() depends on the offer, so the surrounding layout has to ask for it again.
    updateGeometry();
}

// Needs an offer, which is dereferenced unchecked; rebuild() calls this only after its own test.
// The button belongs to the bar, and buttons_ merely refers to it.
QPushButton* UpdateBannerView::makeButton(UpdateBannerAction action) {
    PackageLocalization& texts = banner_.texts();
    const UpdateBannerOffer& offer = *banner_.offer();
    const ButtonLook look = lookOf(action);
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(look.name));
    // In a dialog the button could otherwise become the default one and react to Return.
    button->setAutoDefault(false);
    // Pressed at once from anywhere in the bar's window.
    auto* keys = new QShortcut(shortcut(look.key), button);
    keys->setContext(Qt::WindowShortcut);
    // Going through click() gives the shortcut the same path as the mouse, and a disabled button
    // ignores it.
    connect(keys, &QShortcut::activated, button, &QPushButton::click);
    // The tooltips are the application's texts, not the banner's.
    button->setToolTip(QCoreApplication::translate("UpdateBannerView", look.tooltip));
    switch (action) {
        case UpdateBannerAction::whatsNew:
            button->setText(texts.localized(QStringLiteral("What’s New")));
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("color: palette(link);"));
            button->setAccessibleDescription(texts.localized(
                QStringLiteral("Shows what changed in version %@."), {offer.version}));
            connect(button, &QPushButton::clicked, this, &UpdateBannerView::whatsNew);
            break;
        case UpdateBannerAction::skip:
            button->setText(texts.localized(QStringLiteral("Skip This Version")));
            button->setAccessibleDescription(texts.localized(
                QStringLiteral("Won’t offer version %@ again. Later versions still show here."),
                {offer.version}));
            connect(button, &QPushButton::clicked, this,
                    [this] { banner_.choose(UpdateBannerChoice::skip); });
            break;
        case UpdateBannerAction::later:
            button->setText(texts.localized(QStringLiteral("Later")));
            button->setAccessibleDescription(
                texts.localized(QStringLiteral("Hides this until the next check.")));
            connect(button, &QPushButton::clicked, this,
                    [this] { banner_.choose(UpdateBannerChoice::later); });
            break;
        case UpdateBannerAction::install:
            button->setText(installTitle(offer.stage, texts));
            button->setStyleSheet(QStringLiteral(
                "QPushButton { background: palette(highlight); color: palette(highlighted-text);"
                " border-radius: 4px; padding: 3px 10px; }"));
            button->setAccessibleDescription(texts.localized(
                QStringLiteral("Downloads the update, then restarts %@."), {offer.appName}));
            connect(button, &QPushButton::clicked, this,
                    [this] { banner_.choose(UpdateBannerChoice::install); });
            break;
    }
    buttons_.insert(action, button);
    return button;
}

// Notes text wins over the page: with both, the popover opens and offers the page on a button of
// its own. Only an offer with an address and no text goes directly to the browser.
void UpdateBannerView::whatsNew() {
    const auto& offer = banner_.offer();
    if (!offer) return;
    if (offer->notes.isEmpty() && offer->notesURL) {
        openPage(*offer->notesURL);
        return;
    }
    // The old popover deletes itself on closing, and the QPointer then turns null, so at most one
    // is open and none is left dangling.
    if (popover_) popover_->close();
    // The callback captures this bar, which is also the popover's parent and therefore outlives
    // it.
    popover_ = new UpdateNotesPopover(
        *offer, banner_.texts(), [this] { banner_.choose(UpdateBannerChoice::install); }, this);
    popover_->popUp(button(UpdateBannerAction::whatsNew));
}

UpdateNotesPopover* UpdateBannerView::popover() const {
    return popover_;
}

// A closed popover may still await its deletion, so a non-null pointer alone does not mean it is
// showing.
bool UpdateBannerView::showNotes() const {
    return popover_ && popover_->isVisible();
}

// Shared with the popover so that both buttons read alike. notDownloaded and downloaded both give
// "Install".
QString UpdateBannerView::installTitle(UpdateBannerStage stage, PackageLocalization& texts) {
    return texts.localized(stage == UpdateBannerStage::installing
                               ? QStringLiteral("Restart to Update")
                               : QStringLiteral("Install"));
}

// Other schemes, such as file, would make the desktop start whatever handles them. True means that
// the address was passed on, not that a browser opened; openUrl()'s own result is not reported.
bool UpdateBannerView::openPage(const QUrl& page) {
    const QString scheme = page.scheme().toLower();
    if (!page.isValid() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return false;
    QDesktopServices::openUrl(page);
    return true;
}

QSize UpdateBannerView::sizeHint() const {
    if (!banner_.offer()) return {0, 0};
    const QSize hint = QWidget::sizeHint();
    return {hint.width(), std::max(minimumBarHeight, hint.height())};
}

// The separator lies on the last pixel row inside the widget: at a height of 30 that is y = 29.
void UpdateBannerView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace quorvel
