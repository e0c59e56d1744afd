/*
 * Supplies the path text and the throwing ends that the reader templates share, so a failed check
 * leaves by exception with the path it was given.
 */
#include "core/dock/JsonRead.h"

namespace quorvel::JsonRead {

std::string join(const std::string& path, std::string_view key) {
    // An empty path stands for the top level: key "a" gives "a" there and "x.a" under "x", with no
    // leading dot.
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void mismatch(const std::string& path, std::string_view expected) {
    throw DecodingError(DecodingError::Kind::typeMismatch, path,
                        "Expected " + std::string(expected) + " at " +
                            (path.empty() ? std::string("the top level") : path) + ".");
}

void notFinite(const std::string& path) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                        "The number at " + path + " does not fit in a double.");
}

void notAUuid(const std::string& path) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                        "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace quorvel::JsonRead
