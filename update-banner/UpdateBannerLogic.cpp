/*
 * Makes the update bar's decisions from the arguments alone, keeping nothing between calls. The
 * host passes in its windows as plain descriptions and gets back an id or a placement, so no
 * function here touches a widget.
 */
#include "update-banner/UpdateBannerLogic.h"

#include <algorithm>

namespace quorvel::UpdateBannerLogic {

UpdateBannerRoute route(bool userInitiated, bool critical, bool informationOnly, bool bannerEnabled,
                        bool hasWindow) {
    if (userInitiated || critical || informationOnly || !bannerEnabled || !hasWindow)
        return UpdateBannerRoute::standard;
    return UpdateBannerRoute::banner;
}

bool isEligible(const UpdateWindowCandidate& window) {
    return window.isVisible && !window.isMiniaturized && (window.isMain || window.canBecomeMain) &&
           window.isNormalLevel && !window.isSheet && !window.isPanel && !window.isUpdaterWindow &&
           window.width >= minWindowWidth && window.height >= minWindowHeight;
}

std::optional<qintptr> pickWindow(const QList<UpdateWindowCandidate>& frontToBack) {
    QList<UpdateWindowCandidate> eligible;
    std::copy_if(frontToBack.begin(), frontToBack.end(), std::back_inserter(eligible), isEligible);
    if (eligible.isEmpty()) return std::nullopt;
    // Only eligible windows compete: if the active one is 300 wide and the main one 900 by 600,
    // the main one gets the bar.
    for (const UpdateWindowCandidate& window : eligible)
        if (window.isKey) return window.id;
    for (const UpdateWindowCandidate& window : eligible)
        if (window.isMain) return window.id;
    return eligible.first().id;
}

UpdateBannerPlacement placement(bool hasTitleBar) {
    return hasTitleBar ? UpdateBannerPlacement::titlebarAccessory : UpdateBannerPlacement::overlay;
}

QList<UpdateBannerAction> actions(UpdateBannerStage stage, bool hasNotes) {
    QList<UpdateBannerAction> list;
    if (hasNotes) list << UpdateBannerAction::whatsNew;
    if (stage != UpdateBannerStage::installing) list << UpdateBannerAction::skip;
    list << UpdateBannerAction::later << UpdateBannerAction::install;
    return list;
}

std::optional<QString> badgeToSet(const std::optional<QString>& current, const QString& ours) {
    // A missing or empty badge counts as free, and our own text may be set again. If "3" is
    // showing and ours is "1", nothing is returned.
    if (!current || current->isEmpty() || *current == ours) return ours;
    return std::nullopt;
}

bool mayClearBadge(const std::optional<QString>& current, const QString& ours, bool weSetIt) {
    // The text alone is not enough, since someone else may have set the same one.
    return weSetIt && current && *current == ours;
}

}  // namespace quorvel::UpdateBannerLogic
