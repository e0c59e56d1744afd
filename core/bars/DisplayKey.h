#pragma once

#include <optional>
#include <string>

namespace quorvel {

// How a display is recognised again after it is reconnected.
//   UUID key:     "uuid:" + the display's UUID in upper case
//   fallback key: "name:" + the name trimmed of spaces and tabs + "@" + width + "x" + height,
//                 width and height (millimetres, or points when unknown) rounded to whole numbers
namespace DisplayKey {
// The UUID key when `uuid` is present and not empty, else the fallback key.
std::string make(const std::optional<std::string>& uuid, const std::string& name, double width,
                 double height);
// A size that is not finite or beyond 64-bit integers is written as 0.
std::string fallback(const std::string& name, double width, double height);
}  // namespace DisplayKey

}  // namespace quorvel
