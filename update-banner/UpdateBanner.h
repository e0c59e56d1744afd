#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "update-banner/UpdateBannerOffer.h"

namespace quorvel {

class BadgeSink;
class PackageLocalization;
class UpdateBannerHost;

// The one model behind the update bar. While an update is offered it holds the offer the bar
// shows and the handler that receives the user's answer; it badges the application's icon, has
// its host put the bar on the best window, and announces the offer to assistive technologies.
//
// The handler of an offer is called at most once, and last: by the time it runs the offer is
// gone, the bar detached and the badge cleared, so a handler may show a new offer at once.
class UpdateBanner : public QObject {
    Q_OBJECT

public:
    using Offer = UpdateBannerOffer;
    using Handler = std::function<void(UpdateBannerChoice)>;

    // The badge and the texts are the application's; the banner keeps references to both.
    explicit UpdateBanner(BadgeSink& badge, PackageLocalization& texts, QObject* parent = nullptr);
    ~UpdateBanner() override;

    // The instance the application made at launch (see setShared).
    static UpdateBanner& shared();
    // Installs the application's instance; the caller keeps ownership and clears it (nullptr)
    // before the banner goes.
    static void setShared(UpdateBanner* banner);

    const std::optional<Offer>& offer() const { return offer_; }
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    bool attachesToWindows() const { return attachesToWindows_; }
    void setAttachesToWindows(bool attaches) { attachesToWindows_ = attaches; }
    bool badgeIsOurs() const { return badgeIsOurs_; }
    bool usesDockBadge() const { return usesDockBadge_; }
    // The frame of the window that carried the bar (or would have) at the last choice.
    const std::optional<QRect>& lastFrame() const { return lastFrame_; }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    UpdateBannerHost& host();
    PackageLocalization& texts() const { return texts_; }

    // Shows an offer: stores it and its handler (an earlier handler is dropped uncalled), sets
    // the badge, moves the bar to the best window and announces the offer.
    void show(const Offer& offer, Handler handler);
    // Ends the offer and hands the choice to its handler.
    void choose(UpdateBannerChoice choice);
    // Ends the offer without an answer: the handler is dropped uncalled.
    void dismiss();
    // Shows a sample offer that ignores every answer.
    void showcase(const QString& version, const QString& notes);

    void setBadge();
    void clearBadge();
    // Asks assistive technologies to speak the text at once.
    void announce(const QString& text);

    // The application's display name, else its name, else the process name.
    static QString appName();
    // The running version, or empty.
    static QString appVersion();

    // The badge text of an offer.
    static QString badgeText() { return QStringLiteral("1"); }

signals:
    // The offer changed to a different value (storing an equal offer says nothing).
    void offerChanged();
    // An announcement went out.
    void announced(const QString& text);

private:
    void setOffer(const std::optional<Offer>& offer);

    BadgeSink& badge_;
    PackageLocalization& texts_;
    std::optional<Offer> offer_;
    bool isEnabled_ = true;
    bool attachesToWindows_ = true;
    Handler handler_;
    std::unique_ptr<UpdateBannerHost> host_;
    std::optional<QRect> lastFrame_;
    bool badgeIsOurs_ = false;
    bool usesDockBadge_ = true;
};

}  // namespace quorvel
