#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quorvel {

// Writes JSON the way the system's files are written: optionally pretty-printed ("key" : value,
// two-space indent) with keys sorted, a real with an integral value without ".0", and "/" escaped
// as "\/" only when asked. A non-finite number throws EncodingError instead of becoming null.
struct JsonWriter {
    struct Options {
        bool pretty = false;
        bool escapeSlashes = true;
    };
    static std::string write(const nlohmann::json& json, Options options);
};

}  // namespace quorvel
