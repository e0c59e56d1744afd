#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// A property-list serialisation failure. `readCorrupt` is the parsed-but-wrong-shape case (root
// not a text-keyed dictionary, or a value without a PlistValue form), error code 3840.
class PlistError : public std::runtime_error {
public:
    enum class Kind { parse, readCorrupt, write };
    static constexpr int readCorruptCode = 3840;
    // The code a parse failure carries: bytes that are no property list, or one that breaks a
    // limit of the readers (nesting, sizes, references).
    static constexpr int parseErrorCode = -3;
    // A value the property-list form cannot hold exactly (the platform's "write invalid").
    static constexpr int writeFailedCode = 3852;
    PlistError(Kind kind, int code, const std::string& message)
        : std::runtime_error(message), kind_(kind), code_(code) {}
    Kind kind() const { return kind_; }
    int code() const { return code_; }

    // The one error of every parse failure: nothing more is told about hostile bytes.
    static PlistError notAPropertyList() {
        return PlistError(Kind::parse, parseErrorCode,
                          "The data couldn't be read because it isn't in the correct format.");
    }
    static PlistError readCorrupt() {
        return PlistError(Kind::readCorrupt, readCorruptCode,
                          "The data couldn't be read because it isn't in the correct format.");
    }

private:
    Kind kind_;
    int code_;
};

}  // namespace quorvel
