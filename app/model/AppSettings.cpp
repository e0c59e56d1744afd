/*
 * Turns the settings into compact JSON bytes and back, and keeps them as a single value in the
 * user defaults. Loading passes the stored bytes through decode() to fromJson(), which throws on a
 * wrong shape; decode() catches that and returns the defaults. Saving encodes the whole value
 * before it touches the store, so a failed encoding leaves the earlier value in place. The
 * overloads without a parameter open the user defaults and hand them on.
 */
#include "app/model/AppSettings.h"

#include <QSettings>
#include <QVariant>

#include "app/model/ModelLog.h"
#include "app/model/UserDefaults.h"
#include "core/dock/JsonMembers.h"
#include "core/dock/JsonWriter.h"

namespace quorvel {

nlohmann::json AppSettings::toJson() const {
    return nlohmann::json{{"onboardingDone", onboardingDone}, {"bars", bars.toJson()}};
}

AppSettings AppSettings::fromJson(const nlohmann::json& json) {
    JsonMembers::requireObject(json, "");
    AppSettings settings;
    settings.onboardingDone =
        JsonMembers::booleanOr(json, "onboardingDone", settings.onboardingDone, "");
    // A damaged or newer "bars" must not cost the user the rest of the settings.
    if (const auto* bars = JsonMembers::find(json, "bars")) {
        try {
            settings.bars = BarSettings::fromJson(*bars, "bars");
        } catch (const std::exception&) {
            settings.bars = BarSettings();
        }
    }
    return settings;
}

AppSettings AppSettings::decode(const QByteArray& data) {
    try {
        // The flags make the parser throw on bad text and refuse comments. Empty data is no JSON
        // value either, so it too ends in the defaults.
        const auto json =
            nlohmann::json::parse(data.constBegin(), data.constEnd(), nullptr, true, false);
        return fromJson(json);
    } catch (const std::exception& error) {
        qCWarning(modelLog) << "The stored settings could not be read; the defaults apply:"
                            << error.what();
        return AppSettings();
    }
}

AppSettings AppSettings::load() {
    const QSettings defaults = UserDefaults::open();
    return load(defaults);
}

AppSettings AppSettings::load(const QSettings& defaults) {
    const QVariant value = defaults.value(QLatin1String(defaultsKey));
    // Only a data object counts; a text or a number stored under the key is nothing usable.
    if (value.typeId() != QMetaType::QByteArray) return AppSettings();
    return decode(value.toByteArray());
}

void AppSettings::save() const {
    QSettings defaults = UserDefaults::open();
    save(defaults);
}

void AppSettings::save(QSettings& defaults) const {
    std::string text;
    try {
        text = JsonWriter::write(toJson(), {.pretty = false, .escapeSlashes = true});
    } catch (const std::exception& error) {
        qCWarning(modelLog) << "The settings could not be encoded:" << error.what();
        return;
    }
    // Stored as a byte array, since load() ignores a value of any other type.
    defaults.setValue(QLatin1String(defaultsKey), QByteArray::fromStdString(text));
    UserDefaults::write(defaults);
}

}  // namespace quorvel
