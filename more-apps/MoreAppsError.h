#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace quorvel {

// Why a feed document was refused. The messages tell failures apart for the developer; they are
// plain English and never shown to the user.
class MoreAppsError : public std::runtime_error {
public:
    enum class Kind { schema, count, invalid, tooLarge, notJSON };

    static MoreAppsError schema(std::int64_t schema);
    static MoreAppsError count(std::int64_t entries);
    static MoreAppsError invalid(const QString& message);
    static MoreAppsError tooLarge();
    static MoreAppsError notJSON();

    Kind kind() const { return kind_; }
    // The schema or the number of entries (schema, count).
    std::int64_t number() const { return number_; }
    // The first bad field (invalid).
    const QString& message() const { return message_; }

    // The case and its payload.
    bool operator==(const MoreAppsError& other) const;

private:
    MoreAppsError(Kind kind, std::int64_t number, QString message);
    Kind kind_;
    std::int64_t number_ = 0;
    QString message_;
};

}  // namespace quorvel
