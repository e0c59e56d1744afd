#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "update-banner/UpdateBannerTypes.h"

namespace quorvel {

// The update bar's rules, free of state and of any window: where a found update goes, which
// window may carry the bar and which one does, how it is fitted, which buttons it shows, when
// the badge may be set or cleared, and how a release-notes description becomes plain text.
namespace UpdateBannerLogic {

// A window narrower or lower than this never carries the bar (the bounds themselves qualify).
inline constexpr double minWindowWidth = 360;
inline constexpr double minWindowHeight = 160;

// Release-notes descriptions come from the network; anything past this many characters is
// dropped before conversion so that a crafted one cannot stall the window.
inline constexpr qsizetype maxNotesLength = 512 * 1024;

// `standard` for a check the user started, a critical or information-only update, a banner
// switched off or no window to carry it; otherwise `banner`.
UpdateBannerRoute route(bool userInitiated, bool critical, bool informationOnly, bool bannerEnabled,
                        bool hasWindow);

bool isEligible(const UpdateWindowCandidate& window);

// Among the eligible windows (front first): the first key one, else the first main one, else
// the first. None when no window is eligible.
std::optional<qintptr> pickWindow(const QList<UpdateWindowCandidate>& frontToBack);

UpdateBannerPlacement placement(bool hasTitleBar);

// The bar's buttons in order: "What's New" with notes, "Skip" unless installing, then "Later"
// and "Install".
QList<UpdateBannerAction> actions(UpdateBannerStage stage, bool hasNotes);

// The badge to set, or none so that a badge someone else set is never overwritten.
std::optional<QString> badgeToSet(const std::optional<QString>& current, const QString& ours);

// Only a badge we set, still showing our text, may be cleared.
bool mayClearBadge(const std::optional<QString>& current, const QString& ours, bool weSetIt);

// The plain text of a release-notes description. A format other than "html" (any case) is
// only trimmed; HTML loses its tags, scripts and styles, gets line breaks for blocks and list
// bullets, and has its entities decoded, then every line is folded and trimmed and empty lines
// go.
QString notesText(const std::optional<QString>& description, const std::optional<QString>& format);

}  // namespace UpdateBannerLogic

}  // namespace quorvel
