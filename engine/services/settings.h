// Settings: machine-specific values and secrets (server addresses, the level server's token, ad unit ids,
// the desktop stand-ins' knobs), read from one JSON file and the environment.
//
// Sources, strongest first: a test value (Settings::setTestValue), the environment variable
// TIBBET_<KEY IN UPPER CASE> ("level_server_token" -> TIBBET_LEVEL_SERVER_TOKEN), the settings file
// ($XDG_CONFIG_HOME/tibbet-run/settings.json, ~/.config/tibbet-run/settings.json, or --settings FILE),
// then the getter's default. Keys are snake_case. A missing file is normal; a malformed one is reported in
// one line (file, line and column) and ignored, never rewritten; only a regular file of at most
// MAX_FILE_BYTES is read (a FIFO, device or folder is refused unread). The first few unknown keys are
// warned about once each, the rest counted in one line.
// A key ending in token, key, secret or password is a secret: never logged or shown.
//
//     std::string url = engine::Settings::getString(engine::settings::LevelServerUrl);
//     bool ads = engine::Settings::getBool(engine::settings::Ads, true);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The keys the game knows, with their defaults (the README lists the same).
namespace settings {
inline constexpr std::string_view LevelServerUrl = "level_server_url";
inline constexpr std::string_view LevelServerToken = "level_server_token";
inline constexpr std::string_view GeoHost = "geo_host";
inline constexpr std::string_view GeoApiKey = "geo_api_key";
inline constexpr std::string_view RegionHost = "region_host";
inline constexpr std::string_view HouseAdUrl = "house_ad_url";       // base of the house-ad list
inline constexpr std::string_view MoreGamesHost = "more_games_host"; // host of the more-games list
inline constexpr std::string_view Offline = "offline";
inline constexpr std::string_view Ads = "ads";
inline constexpr std::string_view AdBannerUnit = "ad_banner_unit";
inline constexpr std::string_view AdInterstitialUnit = "ad_interstitial_unit";
inline constexpr std::string_view AdRewardedUnit = "ad_rewarded_unit";
inline constexpr std::string_view AdTestDevices = "ad_test_devices"; // comma-separated
inline constexpr std::string_view StoreWebBase = "store_web_base";
inline constexpr std::string_view TermsUrl = "terms_url";
inline constexpr std::string_view PrivacyUrl = "privacy_url";
inline constexpr std::string_view SupportMail = "support_mail";
inline constexpr std::string_view PackageId = "package_id";
inline constexpr std::string_view AndroidInstalledPackages = "android_installed_packages"; // comma-separated
inline constexpr std::string_view AndroidSdkInt = "android_sdk_int";
// The desktop ad network's knobs.
inline constexpr std::string_view AdFill = "ad_fill";            // "fill", "nofill", "error"
inline constexpr std::string_view AdErrorCode = "ad_error_code"; // the code of a failed load
inline constexpr std::string_view AdInitDelay = "ad_init_delay"; // seconds; negative: never answers
inline constexpr std::string_view AdLoadDelay = "ad_load_delay"; // seconds; negative: never answers
inline constexpr std::string_view AdRewardedOutcome =
    "ad_rewarded_outcome"; // "reward", "noreward", "failshow"
inline constexpr std::string_view AdRewardFrames =
    "ad_reward_frames"; // frames after the close; negative: before
inline constexpr std::string_view AdRewardedSeconds = "ad_rewarded_seconds"; // the countdown
inline constexpr std::string_view AdAutoClose = "ad_auto_close";             // seconds; 0: the player closes
inline constexpr std::string_view AdBannerHeight = "ad_banner_height";       // pixels
} // namespace settings

struct SettingsKey {
    std::string_view name;
    std::string_view defaultValue; // as text, the way the README gives it
    std::string_view meaning;
};

class Settings {
public:
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    // Unknown keys named one by one in the warnings; the rest of them are counted in one line.
    static constexpr int UNKNOWN_KEYS_NAMED = 5;

    // Reads the file (empty: the default path). False when the file exists but cannot be used; the
    // values read before stay in force only from the environment and the defaults. A path that is not a
    // regular file, or one over MAX_FILE_BYTES, is refused: the reason goes to *refusal when the caller
    // passes one (the game stops on a file it was told to use), else it is logged.
    static bool load(const std::string& path = {}, std::string* refusal = nullptr);
    static std::string defaultPath();
    static const std::string& loadedPath();

    static std::string getString(std::string_view key, std::string_view fallback = {});
    static int64_t getInt(std::string_view key, int64_t fallback = 0);
    static double getDouble(std::string_view key, double fallback = 0.0);
    // true/false, 1/0, yes/no, on/off; anything else is the fallback (and one warning).
    static bool getBool(std::string_view key, bool fallback = false);
    static bool has(std::string_view key);
    // The raw text from the strongest source, none when no source has the key.
    static std::optional<std::string> raw(std::string_view key);

    // "TIBBET_" + the key in upper case.
    static std::string envName(std::string_view key);
    static bool isSecret(std::string_view key);
    // The value as it may be logged or shown: secrets as "***".
    static std::string display(std::string_view key);
    static std::span<const SettingsKey> knownKeys();

    // Tests: a value that wins over every source; std::nullopt removes it.
    static void setTestValue(std::string_view key, std::optional<std::string> value);
    static std::optional<std::string> testValue(std::string_view key);
    // Forgets the file, the test values and the warnings given (the environment is read at each get).
    static void reset();
    // Registers reset() with the static-state registry.
    static void registerStatics();
};

// Sets test values for as long as it lives.
class ScopedSetting {
public:
    ScopedSetting(std::string_view key, std::string value);
    ~ScopedSetting();
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string m_key;
    std::optional<std::string> m_previous;
};

} // namespace engine
