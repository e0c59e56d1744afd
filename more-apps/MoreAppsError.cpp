/*
 * Builds the errors that refuse a feed. The named functions are the way to make one, as the
 * constructor is private; each fills only the payload its kind uses and leaves the rest at 0 or
 * empty. The text for what() is composed once, during construction.
 */
#include "more-apps/MoreAppsError.h"

namespace quorvel {

namespace {

std::string describe(MoreAppsError::Kind kind, std::int64_t number, const QString& message) {
    switch (kind) {
        case MoreAppsError::Kind::schema:
            return "unsupported feed schema " + std::to_string(number);
        case MoreAppsError::Kind::count:
            return "feed has " + std::to_string(number) + " entries";
        case MoreAppsError::Kind::invalid:
            return "invalid " + message.toStdString();
        case MoreAppsError::Kind::tooLarge:
            return "feed too large";
        case MoreAppsError::Kind::notJSON:
            return "feed is not JSON of the expected form";
    }
    // Reached only by a value outside the enum, since each named kind returns above.
    return "feed refused";
}

}  // namespace

// The base class is initialised first, so describe() reads the message before message_ takes it
// over by move.
MoreAppsError::MoreAppsError(Kind kind, std::int64_t number, QString message)
    : std::runtime_error(describe(kind, number, message)),
      kind_(kind),
      number_(number),
      message_(std::move(message)) {}

MoreAppsError MoreAppsError::schema(std::int64_t schema) {
    return {Kind::schema, schema, {}};
}

MoreAppsError MoreAppsError::count(std::int64_t entries) {
    return {Kind::count, entries, {}};
}

MoreAppsError MoreAppsError::invalid(const QString& message) {
    return {Kind::invalid, 0, message};
}

MoreAppsError MoreAppsError::tooLarge() {
    return {Kind::tooLarge, 0, {}};
}

MoreAppsError MoreAppsError::notJSON() {
    return {Kind::notJSON, 0, {}};
}

// Unused payloads are equal by construction, so comparing all three fields works for every kind.
bool MoreAppsError::operator==(const MoreAppsError& other) const {
    return kind_ == other.kind_ && number_ == other.number_ && message_ == other.message_;
}

}  // namespace quorvel
