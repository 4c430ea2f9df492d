/*
 * Converts album settings to JSON and back, and wraps them with the layout text into one string
 * for the history. Writer and reader share their keys, so a renamed key must change in both and
 * makes texts already stored unreadable. The layout travels as plain text and is not parsed here.
 */
#include "core/album/settings_state.h"

#include "core/album/album_errors.h"

using TJson = nlohmann::ordered_json;

namespace {

// An unset value is written as null, not dropped, because the reader's at() throws on a missing
// key.
template <typename T>
TJson Optional(const std::optional<T>& value)
{
    return value ? TJson(*value) : TJson(nullptr);
}

template <typename T>
std::optional<T> OptionalFrom(const TJson& value)
{
    return value.is_null() ? std::nullopt : std::optional<T>(value.get<T>());
}

}  // namespace

TJson SettingsJson(const TAlbumSettings& settings)
{
    return TJson{{"packetSize", settings.PacketSize},      {"packetPrice", Optional(settings.PacketPrice)},
                 {"orderPrice", Optional(settings.OrderPrice)}, {"orderFee", Optional(settings.OrderFee)},
                 {"orderCap", Optional(settings.OrderCap)},  {"budget", Optional(settings.Budget)}};
}

// Errors of the JSON library pass through to a direct caller; only SettingsStateFromText
// translates them.
TAlbumSettings SettingsFromJson(const TJson& json)
{
    TAlbumSettings settings;
    settings.PacketSize = json.at("packetSize").get<std::int32_t>();
    settings.PacketPrice = OptionalFrom<double>(json.at("packetPrice"));
    settings.OrderPrice = OptionalFrom<double>(json.at("orderPrice"));
    settings.OrderFee = OptionalFrom<double>(json.at("orderFee"));
    settings.OrderCap = OptionalFrom<std::int32_t>(json.at("orderCap"));
    settings.Budget = OptionalFrom<double>(json.at("budget"));
    return settings;
}

std::string SettingsStateText(const TSettingsState& state)
{
    return TJson{{"settings", SettingsJson(state.Settings)}, {"layout", state.LayoutText}}.dump();
}

TSettingsState SettingsStateFromText(const std::string& text)
{
    // One handler covers malformed text, a missing key and a value of the wrong type.
    try {
        const TJson json = TJson::parse(text);
        return TSettingsState{SettingsFromJson(json.at("settings")), json.at("layout").get<std::string>()};
    } catch (const TJson::exception&) {
        throw EStoreError("Eine gespeicherte Einstellung in der Datenbank ist beschädigt");
    }
}
