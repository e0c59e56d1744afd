#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>

#include "core/bars/BarSettings.h"

class QSettings;

namespace quorvel {

// Every setting of the application that outlives a run, kept in the user defaults as JSON bytes
// under "settings".
struct AppSettings {
    static constexpr const char* defaultsKey = "settings";

    bool onboardingDone = false;  // the welcome window has been completed
    BarSettings bars;             // rows, display bars and scrolling

    // The defaults: onboarding not done, the default bar settings (with a fresh row identifier,
    // so two default values are not equal).
    AppSettings() = default;
    AppSettings(bool doneOnboarding, BarSettings barSettings)
        : onboardingDone(doneOnboarding), bars(std::move(barSettings)) {}

    bool operator==(const AppSettings&) const = default;

    // The user defaults of the application (QSettings of organisation and application "Quorvel").
    // The stored value, or the defaults when nothing usable is stored. Never fails, never writes.
    static AppSettings load();
    static AppSettings load(const QSettings& defaults);
    // Replaces the stored value; when the value cannot be encoded nothing is stored.
    void save() const;
    void save(QSettings& defaults) const;

    // Both members, always.
    nlohmann::json toJson() const;
    // A missing or null "onboardingDone" is false, any other non-Boolean throws DecodingError, as
    // does a non-object. An absent or unusable "bars" takes the default bar settings.
    static AppSettings fromJson(const nlohmann::json& json);
    // The JSON text of the stored form; the defaults for anything that does not decode.
    static AppSettings decode(const QByteArray& data);
};

}  // namespace quorvel
