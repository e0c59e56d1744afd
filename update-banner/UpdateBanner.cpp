/*
 * Carries an update offer from show() to its end in choose() or dismiss(), keeping the offer, its
 * handler, the icon badge and the host's bar in step. Both endings clear the offer, stop the host
 * and clear the badge, but only choose() runs the handler. badgeIsOurs_ links setBadge() to the
 * later clearBadge().
 */
#include "update-banner/UpdateBanner.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include "menus/PackageLocalization.h"
#include "update-banner/BadgeSink.h"
#include "update-banner/UpdateBannerHost.h"
#include "update-banner/UpdateBannerView.h"

namespace quorvel {

namespace {

UpdateBanner*& installed() {
    static UpdateBanner* banner = nullptr;
    return banner;
}

}  // namespace

UpdateBanner::UpdateBanner(BadgeSink& badge, PackageLocalization& texts, QObject* parent)
    : QObject(parent), badge_(badge), texts_(texts) {}

UpdateBanner::~UpdateBanner() {
    // Destroying a banner that is not the installed one leaves the shared pointer alone.
    if (installed() == this) installed() = nullptr;
}

UpdateBanner& UpdateBanner::shared() {
    Q_ASSERT_X(installed(), "UpdateBanner::shared", "the application makes the banner first");
    return *installed();
}

void UpdateBanner::setShared(UpdateBanner* banner) {
    installed() = banner;
}

UpdateBannerHost& UpdateBanner::host() {
    // The host is made on first use and then kept, which is why announce() tests host_ itself
    // instead of calling host() and creating one.
    if (!host_) host_ = std::make_unique<UpdateBannerHost>(*this);
    return *host_;
}

void UpdateBanner::setOffer(const std::optional<Offer>& offer) {
    // An equal offer emits no signal, yet show() still replaces the handler and goes through its
    // remaining steps.
    if (offer_ == offer) return;
    offer_ = offer;
    emit offerChanged();
}

void UpdateBanner::show(const Offer& offer, Handler handler) {
    setOffer(offer);
    handler_ = std::move(handler);
    setBadge();
    if (attachesToWindows_) {
        UpdateBannerHost& bannerHost = host();
        // The bar comes off any earlier window before a new one is picked; when pickWindow()
        // returns null, nothing is attached here.
        bannerHost.detach();
        bannerHost.observe();
        if (QWidget* window = bannerHost.pickWindow()) bannerHost.attach(window);
    }
    if (usesDockBadge_) {
        announce(texts_.localized(
            QStringLiteral("%@ %@ is available. The update bar is at the top of the window."),
            {offer.appName, offer.version}));
    }
}

void UpdateBanner::choose(UpdateBannerChoice choice) {
    // The handler moves to a local and the member is emptied explicitly, since a moved-from
    // std::function has an unspecified value. If the handler calls show(), the new handler is
    // stored without being overwritten here.
    Handler taken = std::move(handler_);
    handler_ = nullptr;
    UpdateBannerHost& bannerHost = host();
    QWidget* window = bannerHost.window();
    if (!window) window = bannerHost.pickWindow();
    // The frame is taken before the host stops; with no window at all, lastFrame_ becomes empty
    // rather than keeping an older frame.
    lastFrame_ = window ? std::optional<QRect>(window->frameGeometry()) : std::nullopt;
    setOffer(std::nullopt);
    bannerHost.stop();
    clearBadge();
    if (taken) taken(choice);
}

void UpdateBanner::dismiss() {
    handler_ = nullptr;
    setOffer(std::nullopt);
    host().stop();
    clearBadge();
}

void UpdateBanner::showcase(const QString& version, const QString& notes) {
    const QString current = appVersion();
    // The empty lambda is a real handler, so hasHandler() is true during a showcase.
    show(Offer{appName(), version, current.isEmpty() ? QStringLiteral("1.0") : current, notes,
               std::nullopt, UpdateBannerStage::notDownloaded},
         [](UpdateBannerChoice) {});
}

void UpdateBanner::setBadge() {
    if (!usesDockBadge_) return;
    const std::optional<QString> text =
        UpdateBannerLogic::badgeToSet(badge_.badgeLabel(), badgeText());
    // With no text to set, both the badge and badgeIsOurs_ stay as they were.
    if (!text) return;
    badge_.setBadgeLabel(*text);
    badgeIsOurs_ = true;
}

void UpdateBanner::clearBadge() {
    if (!usesDockBadge_) return;
    if (UpdateBannerLogic::mayClearBadge(badge_.badgeLabel(), badgeText(), badgeIsOurs_))
        badge_.setBadgeLabel(std::nullopt);
    // The flag drops even when the label was left in place, so a later clearBadge() no longer
    // counts the badge as ours.
    badgeIsOurs_ = false;
}

void UpdateBanner::announce(const QString& text) {
    // Qt has no announcement request: an alert event on the bar (or on the application when no
    // bar is up), carrying the text as the element's description, is what screen readers speak.
    QObject* element = host_ ? host_->bar() : nullptr;
    if (auto* widget = qobject_cast<QWidget*>(element)) widget->setAccessibleDescription(text);
    if (!element) element = QCoreApplication::instance();
    if (element && QAccessible::isActive()) {
        QAccessibleEvent event(element, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
    // Emitted even when accessibility is inactive, so listeners hear of each call.
    emit announced(text);
}

QString UpdateBanner::appName() {
    // The display name belongs to QGuiApplication; under a plain core application the lookup
    // starts at the application name.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString display = QGuiApplication::applicationDisplayName();
        if (!display.isEmpty()) return display;
    }
    const QString name = QCoreApplication::applicationName();
    if (!name.isEmpty()) return name;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString UpdateBanner::appVersion() {
    return QCoreApplication::applicationVersion();
}

}  // namespace quorvel
