/*
 * Resolves settings by key and converts their text to the type asked for. load() fills a map from
 * the JSON file, and the typed getters go through raw(), which looks at the test values, the
 * environment and that map in turn. Converted values are not cached, so a changed variable or test
 * value shows at the next get. Text that cannot be converted gives the caller's fallback, with one
 * warning per key. The maps and the warned keys live in one shared state that reset() empties.
 */
#include "engine/services/settings.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/static_state.h"
#include "engine/data/regular_file.h"
#include "engine/net/reachability.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

namespace engine {
namespace {

// Used to recognise the keys of a file and to list them through knownKeys(). The getters do not
// read defaultValue: an unset key gives the fallback its caller passes, so a default changed here
// must be changed at the callers too.
constexpr SettingsKey kKeys[] = {
    {settings::LevelServerUrl, "", "the level server's address (http://host:port)"},
    {settings::LevelServerToken, "", "the level server's token (secret)"},
    {settings::GeoHost, "", "the IP-geolocation service's host"},
    {settings::GeoApiKey, "", "the IP-geolocation service's key (secret)"},
    {settings::RegionHost, "", "the host of the consent form's region lookup"},
    {settings::HouseAdUrl, "", "the base address of the house-ad list (the game asks <base>/true)"},
    {settings::MoreGamesHost, "", "the host of the more-games list (the game asks <host>/ad/71.json)"},
    {settings::Offline, "false", "true: the network counts as unreachable"},
    {settings::Ads, "true", "false: no ad network at all"},
    {settings::AdBannerUnit, "", "ad unit id of the banner"},
    {settings::AdInterstitialUnit, "", "ad unit id of the interstitial"},
    {settings::AdRewardedUnit, "", "ad unit id of the rewarded video"},
    {settings::AdTestDevices, "", "test device ids, comma-separated"},
    {settings::StoreWebBase, "https://play.google.com/store/apps/details",
     "the store's web page for store links"},
    {settings::TermsUrl, "", "the terms page"},
    {settings::PrivacyUrl, "", "the privacy page"},
    {settings::SupportMail, "", "the support address (mailto:...)"},
    {settings::PackageId, "com.tibbetrun.game", "the game's own package id"},
    {settings::AndroidInstalledPackages, "", "package ids the bridge reports as installed, comma-separated"},
    {settings::AndroidSdkInt, "30", "the OS level the bridge reports"},
    {settings::AdFill, "fill", "desktop ads: fill, nofill or error"},
    {settings::AdErrorCode, "0", "desktop ads: the code of an error answer"},
    {settings::AdInitDelay, "0.5", "desktop ads: seconds until the start-up answers; negative: never"},
    {settings::AdLoadDelay, "1", "desktop ads: seconds until a load answers; negative: never"},
    {settings::AdRewardedOutcome, "reward", "desktop ads: reward, noreward or failshow"},
    {settings::AdRewardFrames, "-1", "desktop ads: frames from the close to the reward; negative: before it"},
    {settings::AdRewardedSeconds, "5", "desktop ads: the rewarded countdown in seconds"},
    {settings::AdAutoClose, "0", "desktop ads: seconds until a full-screen advert closes itself; 0: never"},
    {settings::AdBannerHeight, "100", "desktop ads: the banner's height in pixels"},
};

// The maps and the set compare with std::less<>, so a string_view can be looked up without
// building a std::string.
struct SettingsState {
    std::string path;
    std::map<std::string, std::string, std::less<>> file;
    std::map<std::string, std::string, std::less<>> test;
    std::set<std::string, std::less<>> warned;
};

// Built at the first call, so a setting can be read even while other statics are being
// constructed.
SettingsState& st() {
    static SettingsState s;
    return s;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool known(std::string_view key) {
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [&](const SettingsKey& k) { return k.name == key; });
}

// Remembers the key, not the text: the getters and the file reader share the set, so a key named
// once stays quiet whatever the next complaint is. load() does not clear the set; reset() does.
void warnOnce(std::string_view key, std::string_view text) {
    auto& w = st().warned;
    if (w.find(key) != w.end()) return;
    w.emplace(key);
    Log::warning(text);
}

// Line and column of a byte offset, for the one line a malformed file gets.
std::pair<int, int> lineColumn(const std::string& text, size_t byte) {
    int line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Empty text means false, not "no answer": TIBBET_ADS set to nothing turns adverts off although
// the fallback is true. The number getters treat empty text as unset instead.
std::optional<bool> parseBool(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
    if (text == "0" || text == "false" || text == "no" || text == "off" || text.empty()) return false;
    return std::nullopt;
}

// The value as the getters read it: text, "true"/"false", a number's JSON text, a list joined by commas.
std::optional<std::string> valueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // A null becomes empty text, so the key still counts as present: has() is true and getBool()
    // gives false.
    if (v.is_null()) return "";
    if (v.is_number()) return v.dump();
    // An object has no text form here; the caller counts it as unusable and skips the key.
    if (!v.is_array()) return std::nullopt;
    // Lists (test devices, installed packages) may be written as arrays.
    std::string value;
    // Elements that are not strings keep their JSON text, so [7, "b"] gives "7,b". The comma
    // depends on the text so far, not on the position: ["", "a"] gives "a".
    for (const auto& e : v) {
        if (!value.empty()) value += ',';
        value += e.is_string() ? e.get<std::string>() : e.dump();
    }
    return value;
}

// Adds to s.file, which the caller has emptied. A missing file is a success with no values. Only a
// path that is not a regular file or is too large fills *refusal; a failed read or malformed text
// is logged and returns false with *refusal untouched.
bool readFile(SettingsState& s, std::string* refusal) {
    RegularFile read = readRegularFile(s.path, Settings::MAX_FILE_BYTES);
    switch (read.status) {
    case RegularFile::Status::Ok:
        break;
    case RegularFile::Status::Missing:
        return true;
    case RegularFile::Status::NotRegular:
    case RegularFile::Status::TooLarge:
        if (refusal) {
            *refusal = read.error;
        } else {
            Log::errorf("Settings: {}; using the defaults", read.error);
        }
        return false;
    case RegularFile::Status::Failed:
        Log::errorf("Settings: {}; using the defaults", read.error);
        return false;
    }
    const std::string& text = read.text;
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Parse again for the place: the non-throwing parse does not say where it stopped.
        std::string where = "the top level is not an object";
        try {
            // Text that is valid JSON but not an object parses here without a throw, so where
            // keeps its first message.
            nlohmann::json again = nlohmann::json::parse(text);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            auto [line, column] = lineColumn(text, e.byte);
            where = "line " + std::to_string(line) + ", column " + std::to_string(column);
        } catch (const nlohmann::json::exception&) {
            // A number past a double (1e400) is refused without a place; it must not end the game.
            where = "a number too large to read";
        }
        Log::errorf("Settings: {} is malformed ({}); using the defaults", s.path, where);
        return false;
    }
    // A file of a million unknown keys (a generated one, a wrong file) gets a few lines, not a million.
    int unknown = 0, unusable = 0;
    // Values are stored one at a time, so an unusable one costs its own key and the rest of the
    // file still counts.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::optional<std::string> value = valueText(it.value());
        if (!value) {
            if (++unusable <= Settings::UNKNOWN_KEYS_NAMED)
                Log::warningf("Settings: {}: the value of \"{}\" is not a text, number or list; ignored",
                              s.path, printable(it.key()));
            continue;
        }
        // The counter moves for unknown keys only, because && stops at a known one. An unknown key
        // is still stored below, and raw() can return it.
        if (!known(it.key()) && ++unknown <= Settings::UNKNOWN_KEYS_NAMED)
            warnOnce(it.key(), "Settings: " + s.path + ": unknown key \"" + printable(it.key()) + "\"");
        s.file[it.key()] = std::move(*value);
    }
    // With 8 unknown keys, five get their own warning and this line reports the other 3.
    if (unknown > Settings::UNKNOWN_KEYS_NAMED)
        Log::warningf("Settings: {}: {} more unknown keys", s.path, unknown - Settings::UNKNOWN_KEYS_NAMED);
    if (unusable > Settings::UNKNOWN_KEYS_NAMED)
        Log::warningf("Settings: {}: {} more values that are not a text, number or list; ignored", s.path,
                      unusable - Settings::UNKNOWN_KEYS_NAMED);
    return true;
}

} // namespace

// An empty variable counts as unset. With neither XDG_CONFIG_HOME nor HOME the path is
// ./.config/tibbet-run/settings.json, relative to the working directory.
std::string Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/tibbet-run/settings.json";
}

// The path of the latest load(), also when that load failed; empty before the first one and after
// reset(). The reference points into the shared state, so the next load() changes its text.
const std::string& Settings::loadedPath() {
    return st().path;
}

bool Settings::load(const std::string& path, std::string* refusal) {
    SettingsState& s = st();
    s.path = path.empty() ? defaultPath() : path;
    // Emptied before reading, so a failed reload leaves no values of the earlier file behind.
    s.file.clear();
    bool ok = readFile(s, refusal);
    // Done even when the file failed, since a test value or the environment may still set offline.
    // Reachability is told here once per load; changing the setting afterwards does not reach it
    // until the next load().
    Reachability::setConfigured(!getBool(settings::Offline, false));
    return ok;
}

namespace {

constexpr std::string_view ENV_PREFIX = "TIBBET_";

// Dashes and dots become underscores because a shell cannot assign variables with them in the
// name. The keys "a-b", "a.b" and "a_b" therefore share one variable. envName() and envValue()
// both map through here and must keep agreeing.
char envChar(char c) {
    return c == '-' || c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The key's variable, looked up through a name built on the stack: services read their settings in play
// (a lookup retried every minute), and a name on the heap would be an allocation each time.
const char* envValue(std::string_view key) {
    char name[128];
    // The >= keeps a byte for the terminator: the prefix takes 7, so a key of 120 characters fits
    // exactly and one of 121 goes through the heap.
    if (ENV_PREFIX.size() + key.size() >= sizeof name) return std::getenv(Settings::envName(key).c_str());
    char* out = std::copy(ENV_PREFIX.begin(), ENV_PREFIX.end(), name);
    out = std::transform(key.begin(), key.end(), out, envChar);
    *out = '\0';
    return std::getenv(name);
}

} // namespace

std::string Settings::envName(std::string_view key) {
    std::string out(ENV_PREFIX);
    std::transform(key.begin(), key.end(), std::back_inserter(out), envChar);
    return out;
}

// Goes by the end of the name, in any case: "geo_api_key" is a secret, "key_count" is not. A new
// secret setting needs one of these endings, or display() shows its value.
bool Settings::isSecret(std::string_view key) {
    std::string lower(key);
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return endsWith(lower, "token") || endsWith(lower, "key") || endsWith(lower, "secret") ||
           endsWith(lower, "password");
}

// The first source that has the key wins, even with empty text; an empty value does not fall
// through to a weaker source.
std::optional<std::string> Settings::raw(std::string_view key) {
    SettingsState& s = st();
    if (auto it = s.test.find(key); it != s.test.end()) return it->second;
    // Only an unset variable gives null. The text belongs to the environment, so it is copied at
    // once.
    if (const char* env = envValue(key)) return std::string(env);
    if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    return std::nullopt;
}

bool Settings::has(std::string_view key) {
    return raw(key).has_value();
}

// The fallback is for a key no source has; a value that is present but empty is returned empty.
std::string Settings::getString(std::string_view key, std::string_view fallback) {
    auto v = raw(key);
    return v ? std::move(*v) : std::string(fallback);
}

int64_t Settings::getInt(std::string_view key, int64_t fallback) {
    auto v = raw(key);
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    // The whole text must be used up: "7" ends here, while "2.0" stops at the dot and is tried as
    // a double, as is "2.9", which is cut to 2.
    if (end && *end == '\0') return n;
    // "2.0" from a JSON number still counts as 2; one past the whole numbers (1e300, inf, nan) does not.
    double d = std::strtod(v->c_str(), &end);
    // Casting a double outside the int64_t range is undefined, so it is checked first. -2^63 fits
    // and 2^63 does not, hence >= and <; a NaN fails both comparisons.
    if (end && *end == '\0' && d >= -0x1p63 && d < 0x1p63) return static_cast<int64_t>(d);
    warnOnce(key, "Settings: \"" + std::string(key) + "\" is not a whole number; using " +
                      std::to_string(fallback));
    return fallback;
}

double Settings::getDouble(std::string_view key, double fallback) {
    auto v = raw(key);
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    // Trailing text spoils the number: "0.5s" gives the fallback and a warning, not 0.5.
    if (end && *end == '\0') return d;
    warnOnce(key, "Settings: \"" + std::string(key) + "\" is not a number; using the default");
    return fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) {
    auto v = raw(key);
    if (!v) return fallback;
    if (auto b = parseBool(*v)) return *b;
    warnOnce(key, "Settings: \"" + std::string(key) + "\" is not true or false; using the default");
    return fallback;
}

std::string Settings::display(std::string_view key) {
    auto v = raw(key);
    if (!v) return "(unset)";
    // An empty secret shows as empty, so the output still tells unset, empty and filled apart
    // without giving the value.
    if (isSecret(key)) return v->empty() ? "" : "***";
    return *v;
}

std::span<const SettingsKey> Settings::knownKeys() {
    return kKeys;
}

// An empty string is a value and goes on overriding the other sources; only std::nullopt lifts the
// override.
void Settings::setTestValue(std::string_view key, std::optional<std::string> value) {
    auto& t = st().test;
    if (value)
        t[std::string(key)] = std::move(*value);
    else if (auto it = t.find(key); it != t.end())
        t.erase(it);
}

std::optional<std::string> Settings::testValue(std::string_view key) {
    auto& t = st().test;
    if (auto it = t.find(key); it != t.end()) return it->second;
    return std::nullopt;
}

// Also forgets the loaded path, and lets warnings already given appear again.
void Settings::reset() {
    st() = {};
}

void Settings::registerStatics() {
    StaticState::add("engine::Settings", &Settings::reset);
}

// The earlier test value is saved before the new one is set, so scopes nest: an inner "2" over an
// outer "1" goes back to "1", and the outer end removes the key if it had no test value. Scopes on
// the same key must end in reverse order for this to hold.
ScopedSetting::ScopedSetting(std::string_view key, std::string value)
    : m_key(key), m_previous(Settings::testValue(key)) {
    Settings::setTestValue(key, std::move(value));
}

ScopedSetting::~ScopedSetting() {
    Settings::setTestValue(m_key, m_previous);
}

} // namespace engine
