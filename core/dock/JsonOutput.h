#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Writes JSON text piece by piece, the way the system's files are written: optionally pretty-
// printed ("key" : value, two-space indent), a real with an integral value without ".0", and "/"
// escaped as "\/" only when asked. Members are written in the order given: a caller that
// writes an object gives its keys sorted by bytes. A non-finite number throws EncodingError
// instead of becoming null.
class JsonOutput {
public:
    struct Options {
        bool pretty = false;
        bool escapeSlashes = true;
    };

    explicit JsonOutput(Options options) : options_(options) {}
    // Writes a value that will stand `depth` containers deep in a larger text (indented for it),
    // for a caller that keeps the pieces and puts the text together with encoded().
    JsonOutput(Options options, std::size_t depth) : options_(options), written_(depth, true) {}

    void reserve(std::size_t bytes) { out_.reserve(bytes); }

    void null() { out_ += "null"; }
    void boolean(bool value) { out_ += value ? "true" : "false"; }
    void integer(std::int64_t value);
    void integer(std::uint64_t value);
    void real(double value);
    void string(std::string_view text);
    // A value already written, with these options and at this depth, by another JsonOutput.
    void encoded(std::string_view text) { out_ += text; }

    // Containers: open, then one key() per member or one item() per element, then close.
    void openObject() { open('{'); }
    void key(std::string_view name);
    void closeObject() { close('}'); }
    void openArray() { open('['); }
    void item();
    void closeArray() { close(']'); }

    std::string take() { return std::move(out_); }

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void newline(std::size_t depth);

    Options options_;
    std::string out_;
    // Per open container: whether a member or element was written yet.
    std::vector<bool> written_;
};

}  // namespace quorvel
