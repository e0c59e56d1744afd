#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Why a JSON document could not be decoded into the system's values.
class DecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };
    DecodingError(Kind kind, std::string codingPath, const std::string& description)
        : std::runtime_error(description), kind_(kind), codingPath_(std::move(codingPath)) {}
    Kind kind() const { return kind_; }
    const std::string& codingPath() const { return codingPath_; }

private:
    Kind kind_;
    std::string codingPath_;
};

// Why a value could not be written as JSON (a non-finite number, for one).
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvel
