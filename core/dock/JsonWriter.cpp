#include "core/dock/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "core/dock/CodingError.h"

namespace quorvel {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

class Writer {
public:
    explicit Writer(JsonWriter::Options options) : options_(options) {}

    void value(const nlohmann::json& json, int depth) {
        using Type = nlohmann::json::value_t;
        switch (json.type()) {
            case Type::null:
                out_ += "null";
                return;
            case Type::boolean:
                out_ += json.get<bool>() ? "true" : "false";
                return;
            case Type::number_integer:
                integral(json.get<std::int64_t>());
                return;
            case Type::number_unsigned:
                integral(json.get<std::uint64_t>());
                return;
            case Type::number_float:
                real(json.get<double>());
                return;
            case Type::string:
                string(json.get_ref<const std::string&>());
                return;
            case Type::array:
                array(json, depth);
                return;
            case Type::object:
                object(json, depth);
                return;
            default:
                throw EncodingError(std::string("Cannot write a JSON ") + json.type_name() +
                                    " value.");
        }
    }

    std::string take() { return std::move(out_); }

private:
    template <typename T>
    void integral(T n) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        out_.append(buffer, result.ptr);
    }

    void real(double d) {
        if (!std::isfinite(d)) {
            throw EncodingError("Unable to encode a non-finite number in JSON.");
        }
        // Shortest text that reads back as the same double; an integral value has no ".0".
        // Plain decimals within the range people read as numbers (787000000, not 7.87e+08);
        // exponent form only beyond it, where plain digits would run to hundreds of characters.
        char buffer[400];
        const double magnitude = std::fabs(d);
        const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
        auto result =
            plain ? std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed)
                  : std::to_chars(buffer, buffer + sizeof buffer, d);
        out_.append(buffer, result.ptr);
    }

    static bool isPlain(unsigned char c) {
        return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '/';
    }

    void string(const std::string& text) {
        static constexpr char hex[] = "0123456789abcdef";
        out_.push_back('"');
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Plain ASCII goes out in runs; only the bytes below need a look of their own.
            std::size_t run = i;
            while (run < text.size() && isPlain(static_cast<unsigned char>(text[run]))) ++run;
            if (run > i) {
                out_.append(text, i, run - i);
                i = run;
                if (i == text.size()) break;
            }
            auto c = static_cast<unsigned char>(text[i]);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    continue;
                case '\\':
                    out_ += "\\\\";
                    continue;
                case '\n':
                    out_ += "\\n";
                    continue;
                case '\r':
                    out_ += "\\r";
                    continue;
                case '\t':
                    out_ += "\\t";
                    continue;
                case '\b':
                    out_ += "\\b";
                    continue;
                case '\f':
                    out_ += "\\f";
                    continue;
                case '/':
                    out_ += options_.escapeSlashes ? "\\/" : "/";
                    continue;
                default:
                    break;
            }
            if (c < 0x20) {
                out_ += "\\u00";
                out_.push_back(hex[c >> 4]);
                out_.push_back(hex[c & 0xF]);
            } else if (c < 0x80) {
                out_.push_back(static_cast<char>(c));
            } else if (std::size_t length = utf8SequenceLength(text, i); length > 0) {
                out_.append(text, i, length);
                i += length - 1;
            } else {
                // Not UTF-8: the byte becomes U+FFFD so the file stays valid JSON.
                out_ += "\xEF\xBF\xBD";
            }
        }
        out_.push_back('"');
    }

    void newline(int depth) {
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    void array(const nlohmann::json& json, int depth) {
        if (json.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        bool first = true;
        for (const auto& item : json) {
            if (!first) out_.push_back(',');
            first = false;
            if (options_.pretty) newline(depth + 1);
            value(item, depth + 1);
        }
        if (options_.pretty) newline(depth);
        out_.push_back(']');
    }

    // nlohmann's objects are ordered maps of std::string: iteration is already in byte order.
    void object(const nlohmann::json& json, int depth) {
        if (json.empty()) {
            out_ += "{}";
            return;
        }
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, member] : json.items()) {
            if (!first) out_.push_back(',');
            first = false;
            if (options_.pretty) newline(depth + 1);
            string(key);
            out_ += options_.pretty ? " : " : ":";
            value(member, depth + 1);
        }
        if (options_.pretty) newline(depth);
        out_.push_back('}');
    }

    JsonWriter::Options options_;
    std::string out_;
};

}  // namespace

std::string JsonWriter::write(const nlohmann::json& json, Options options) {
    Writer writer(options);
    writer.value(json, 0);
    return writer.take();
}

}  // namespace quorvel
