#pragma once

#include <array>
#include <string_view>

#include "core/dock/PlistValue.h"

namespace quorvel {

// The Dock's preferences domain and the eight keys a profile keeps.
namespace DockKey {
inline constexpr std::string_view domain = "com.apple.dock";
inline constexpr std::string_view apps = "persistent-apps";
inline constexpr std::string_view others = "persistent-others";
inline constexpr std::string_view tileSize = "tilesize";
inline constexpr std::string_view largeSize = "largesize";
inline constexpr std::string_view magnification = "magnification";
inline constexpr std::string_view orientation = "orientation";
inline constexpr std::string_view autohide = "autohide";
inline constexpr std::string_view showRecents = "show-recents";
// The kept keys, in the order a switch removes them.
inline constexpr std::array<std::string_view, 8> all = {
    apps, others, tileSize, largeSize, magnification, orientation, autohide, showRecents};

bool isKept(std::string_view key);
// The domain with only the kept keys; values untouched.
DomainDictionary keep(const DomainDictionary& domain);
DomainDictionary keep(DomainDictionary&& domain);
}  // namespace DockKey

}  // namespace quorvel
