/*
 * Reads and writes the player's progress and settings in the preference store, with macros
 * generating many of the getter and setter pairs. A getter either asks the store on each call or,
 * for values held in Caches, loads once and then answers from memory. Secure values go through
 * ScrambledKey, and secure integers carry a second entry that is compared on reading. Writing a
 * value and flushing the store are separate steps: some setters flush at once, the others leave it
 * to a later Prefs::save(). A coin gain lives only in the cache, so SaveCoins has to run before
 * SaveAll for that flush to include it.
 */
#include "foundation/save_data.h"

#include "foundation/zx_utility.h"

#include "engine/prefs/prefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using engine::Prefs;

namespace {

// The loaded flag tells a stored 0 from a value not read yet, so a balance or level of zero is not
// fetched again on every call.
struct IntCache {
    bool loaded = false;
    int value = 0;
};
struct BoolCache {
    bool loaded = false;
    bool value = false;
};

// One slot per cached property. A new CACHED_INT line needs a field here, and since ResetCaches
// replaces the whole struct, the new field is then reset with the others.
struct Caches {
    IntCache coins, gems, currentCharacter, currentCar, helmet, doubleJump, doubleScore, coinMultiplier,
        coinBoost, magnet, superBoost;
    BoolCache completedTutorial, completedResTutorial;
};

// The function-local static is built on first use, so a call made during another file's static
// initialisation still finds a constructed object.
Caches& caches() {
    static Caches c;
    return c;
}

// The longest int, -2147483648, takes 11 characters, so the 16-byte buffer cannot overflow and the
// error code needs no test. to_chars writes no terminator, which is why the string is built from
// the pointer range.
std::string decimal(int v) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

int cachedInt(IntCache& c, const char* key) {
    if (!c.loaded) {
        c.value = Prefs::getInt(key, 0);
        c.loaded = true;
    }
    return c.value;
}

// The setter writes the store and the cache but leaves the loaded flag alone: a later first read gets the
// same value back from the store.
void setCachedInt(IntCache& c, const char* key, int v) {
    Prefs::setInt(key, v);
    c.value = v;
}

// As cachedInt, but a miss goes through GetBoolSecure, so the key passed in is the readable one
// and false is the answer when nothing is stored.
bool cachedSecureBool(BoolCache& c, const char* key) {
    if (!c.loaded) {
        c.value = SaveData::GetBoolSecure(key, false);
        c.loaded = true;
    }
    return c.value;
}

// The loaded flag stays as it was, so if nothing has been read yet the next getter call still goes
// to the store, where this value has just been put. Nothing is flushed here.
void setCachedSecureBool(BoolCache& c, const char* key, bool v) {
    c.value = v;
    SaveData::SetBoolSecure(key, v);
}

// The flush comes after SetIntSecure has written both the value and its check, so the two entries
// go out together. Flushing between them could leave a pair that does not match, which reads as
// the default.
void setSecureIntFlush(const char* key, int v) {
    SaveData::SetIntSecure(key, v);
    Prefs::save();
}

void setSecureBoolFlush(const char* key, bool v) {
    SaveData::SetBoolSecure(key, v);
    Prefs::save();
}

// A scrambled key on the stack while it is as short as the game's keys are, so saving in play allocates
// nothing; a longer one is scrambled onto the heap.
class ScrambledKey {
public:
    explicit ScrambledKey(std::string_view key) {
        // On success m_small holds m_size characters and m_big stays empty; view() uses that
        // emptiness to choose the buffer. The view points into this object, so it must not outlive
        // it. The callers below use a temporary, which lasts until the end of the Prefs call.
        if (!ZXUtility::ScrambleStringFlipInto(key, m_small, m_size))
            m_big = ZXUtility::ScrambleStringFlip(key);
    }
    std::string_view view() const { return m_big.empty() ? std::string_view(m_small, m_size) : m_big; }

private:
    char m_small[96];
    size_t m_size = 0;
    std::string m_big;
};

// Indexed directly by the character or car number, so entry 0 is only a filler that keeps "One" at
// index 1. The key builders check the range before indexing.
const char* const NUMBER_WORDS[] = {"",    "One",   "Two",   "Three", "Four", "Five",
                                    "Six", "Seven", "Eight", "Nine",  "Ten"};

} // namespace

// The default applies only when the key is absent. A stored value other than 1 reads as false,
// even if defaultVal is true.
bool SaveData::GetBoolSecure(std::string_view key, bool defaultVal) {
    return Prefs::getInt(ScrambledKey(key).view(), defaultVal ? 1 : 0) == 1;
}

void SaveData::SetBoolSecure(std::string_view key, bool flag) {
    Prefs::setInt(ScrambledKey(key).view(), flag ? 1 : 0);
}

// The check is recomputed from the value and compared with the stored text. After
// SetIntSecure("GemValue", 12), the scrambled key holds 12 and "GemValue" holds the scrambled form
// of "12". If the number alone became 99, the scrambled "99" would not match and def would be
// returned.
int SaveData::GetIntSecure(std::string_view key, int def) {
    int v = Prefs::getInt(ScrambledKey(key).view(), 0);
    std::string check = Prefs::getString(key, "");
    return ZXUtility::ScrambleStringFlip(decimal(v)) == check ? v : def;
}

// Both entries must be written from the same number, or the next GetIntSecure rejects the pair.
// The check scrambles the decimal text, while the key of the first entry is what ScrambledKey
// scrambles.
void SaveData::SetIntSecure(std::string_view key, int num) {
    Prefs::setInt(ScrambledKey(key).view(), num);
    Prefs::setString(key, ZXUtility::ScrambleStringFlip(decimal(num)));
}

void SaveData::SaveCoins() {
    // Without the loaded test, a save made before the first read would overwrite the stored
    // balance with the cache's initial 0.
    if (caches().coins.loaded) Prefs::setInt("Coins", caches().coins.value);
}

void SaveData::SaveAll() {
    Prefs::save();
}

void SaveData::ResetCaches() {
    // Coins gained since the last write to the store are dropped here, and the next Coins()
    // returns the stored balance. Call SaveCoins first where they must be kept.
    caches() = Caches{};
}

// Coins.
int SaveData::Coins() {
    return cachedInt(caches().coins, "Coins");
}
void SaveData::SetCoins(int v) {
    // Load first, so a spend is compared with the stored balance and not with an empty cache.
    int current = Coins();
    // Comparison is with the cached balance, so a spend also stores earlier unsaved gains. With
    // 100 stored, a gain to 150 changes only the cache; a spend to 120 then writes 120, which
    // covers both. An equal value writes nothing.
    if (v < current) Prefs::setInt("Coins", v);
    caches().coins.value = v;
}

// The top bar and the HUD read the gems every frame: the checked, scrambled form is decoded once and the
// value kept, so a read allocates nothing. The store is still written at once on every change.
int SaveData::Gems() {
    IntCache& c = caches().gems;
    if (!c.loaded) {
        // A player with no stored gems starts with 5, and a pair that fails its check also reads
        // as 5. The result is cached, so the check runs once until ResetCaches.
        c.value = GetIntSecure("GemValue", 5);
        c.loaded = true;
    }
    return c.value;
}
void SaveData::SetGems(int v) {
    SetIntSecure("GemValue", v);
    // The slot is marked loaded, unlike in setCachedInt, so the next Gems() skips the decoding
    // even if no read came before.
    caches().gems = {true, v};
}

// Each read asks the store and gives 0 when the key is absent. The setter does not flush, so the
// value waits for a later save.
#define PLAIN_INT(Name, Key)                                                                                 \
    int SaveData::Name() {                                                                                   \
        return Prefs::getInt(Key, 0);                                                                        \
    }                                                                                                        \
    void SaveData::Set##Name(int v) {                                                                        \
        Prefs::setInt(Key, v);                                                                               \
    }
// Field must name an IntCache in Caches. The getter and setter share the slot and key, which keeps
// memory and store in step.
#define CACHED_INT(Name, Key, Field)                                                                         \
    int SaveData::Name() {                                                                                   \
        return cachedInt(caches().Field, Key);                                                               \
    }                                                                                                        \
    void SaveData::Set##Name(int v) {                                                                        \
        setCachedInt(caches().Field, Key, v);                                                                \
    }
#define SECURE_INT(Name, Key, Def)                                                                           \
    int SaveData::Name() {                                                                                   \
        return GetIntSecure(Key, Def);                                                                       \
    }                                                                                                        \
    void SaveData::Set##Name(int v) {                                                                        \
        SetIntSecure(Key, v);                                                                                \
    }
// The default is fixed at 0, so a missing or mismatched check reads as none owned. Each set costs
// a flush, so this form suits values that change rarely rather than every frame.
#define SECURE_INT_FLUSH(Name, Key)                                                                          \
    int SaveData::Name() {                                                                                   \
        return GetIntSecure(Key, 0);                                                                         \
    }                                                                                                        \
    void SaveData::Set##Name(int v) {                                                                        \
        setSecureIntFlush(Key, v);                                                                           \
    }
#define SECURE_BOOL(Name, Key, Def)                                                                          \
    bool SaveData::Name() {                                                                                  \
        return GetBoolSecure(Key, Def);                                                                      \
    }                                                                                                        \
    void SaveData::Set##Name(bool v) {                                                                       \
        SetBoolSecure(Key, v);                                                                               \
    }
// For a flag that must be in the store as soon as it changes. Def covers only an absent key, since
// a bool has no check entry that could fail.
#define SECURE_BOOL_FLUSH(Name, Key, Def)                                                                    \
    bool SaveData::Name() {                                                                                  \
        return GetBoolSecure(Key, Def);                                                                      \
    }                                                                                                        \
    void SaveData::Set##Name(bool v) {                                                                       \
        setSecureBoolFlush(Key, v);                                                                          \
    }

CACHED_INT(Helmet, "Helmet", helmet)
CACHED_INT(SuperBoost, "SuperBoost", superBoost)
PLAIN_INT(DeathRocket, "DeathRocket")
PLAIN_INT(UnopenedBoxes, "UnopenedBoxes")
PLAIN_INT(UnopenedMegaBoxes, "UnopenedMegaBoxes")
PLAIN_INT(UnopenedGiftBoxes, "UnopenedGiftBoxes")
SECURE_INT_FLUSH(TokenOne, "tokenOneKey")
SECURE_INT_FLUSH(TokenTwo, "tokenTwoKey")
SECURE_INT_FLUSH(TokenThree, "tokenThreeKey")
SECURE_INT_FLUSH(Food1, "Food1")
SECURE_INT_FLUSH(Food2, "Food2")
SECURE_INT_FLUSH(Ball1, "Ball1")
SECURE_INT_FLUSH(Ball2, "Ball2")

CACHED_INT(DoubleJump, "DoubleJump", doubleJump)
CACHED_INT(DoubleScore, "DoubleScore", doubleScore)
CACHED_INT(CoinMultiplier, "CoinMultiplier", coinMultiplier)
CACHED_INT(Magnet, "Magnet", magnet)
CACHED_INT(CoinBoost, "CoinBoost", coinBoost)
PLAIN_INT(TimeSlow, "TimeSlow")
PLAIN_INT(TripleValue, "TripleValue")

float SaveData::BestScore() {
    // A float holds whole numbers exactly only up to 16777216, so a larger stored score may come
    // back rounded: 16777217 reads as 16777216.
    return static_cast<float>(Prefs::getInt("BestScore", 0));
}
void SaveData::SetBestScore(float v) {
    // Truncated towards zero; out-of-range values saturate rather than overflow.
    double t = std::trunc(static_cast<double>(v));
    // NaN must go before the clamp, because its comparisons are all false and it would pass
    // through to an int conversion that is undefined.
    if (std::isnan(t)) t = 0;
    // The limits are compared as doubles because a double holds both exactly, while a float would
    // round 2147483647 up to 2147483648. So 1234.9 stores 1234 and 3e9 stores 2147483647.
    t = std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    Prefs::setInt("BestScore", static_cast<int>(t));
}
PLAIN_INT(FurthestDistance, "FurthestDistance")
PLAIN_INT(MostCoins, "MostCoins")
PLAIN_INT(TotalDistance, "TotalDistance")
PLAIN_INT(TotalCoins, "TotalCoins")
SECURE_INT_FLUSH(TotalRuns, "TotalRuns")
PLAIN_INT(NumTimesPlayed, "TimesPlayed")

CACHED_INT(CurrentCharacter, "CurrentCharacter", currentCharacter)
CACHED_INT(CurrentCar, "CurrentCar", currentCar)
PLAIN_INT(CurrentHat, "CurrentHat")
PLAIN_INT(CurrentHatType, "CurrentHatType")

std::string SaveData::CharacterUnlockedKey(int n) {
    // The check keeps the table index in bounds and stops at 8, although the table goes on to
    // "Ten" for the cars. Number 2 gives "CharacterTwoUnlocked".
    if (n < 1 || n > 8) return {};
    return std::string("Character") + NUMBER_WORDS[n] + "Unlocked";
}
std::string SaveData::CarUnlockedKey(int n) {
    if (n < 1 || n > 10) return {};
    return std::string("Car") + NUMBER_WORDS[n] + "Unlocked";
}
bool SaveData::CharacterUnlocked(int n) {
    std::string key = CharacterUnlockedKey(n);
    // Character 1 counts as unlocked until something else is stored. The empty-key test makes an
    // invalid number read as locked instead of looking up one entry shared by all invalid numbers.
    return !key.empty() && GetBoolSecure(key, n == 1);
}
void SaveData::SetCharacterUnlocked(int n, bool v) {
    std::string key = CharacterUnlockedKey(n);
    if (!key.empty()) SetBoolSecure(key, v);
}
bool SaveData::CarUnlocked(int n) {
    std::string key = CarUnlockedKey(n);
    return !key.empty() && GetBoolSecure(key, n == 1);
}
void SaveData::SetCarUnlocked(int n, bool v) {
    std::string key = CarUnlockedKey(n);
    if (!key.empty()) SetBoolSecure(key, v);
}
bool SaveData::HatUnlocked(int n) {
    if (n < 0 || n > 7) return false;
    // Hats 0 and 1 are unlocked by default, the others locked. The number goes into the key as
    // digits, not as a word: hat 3 uses "Hat3Unlocked".
    return GetBoolSecure("Hat" + decimal(n) + "Unlocked", n <= 1);
}
void SaveData::SetHatUnlocked(int n, bool v) {
    if (n >= 0 && n <= 7) SetBoolSecure("Hat" + decimal(n) + "Unlocked", v);
}
bool SaveData::HatTinyUnlocked(int n) {
    // Hat 0 has no tiny form, so the range starts at 1, and no size variant is unlocked by
    // default. The range test comes first, so a bad number builds no key.
    return n >= 1 && n <= 7 && GetBoolSecure("Hat" + decimal(n) + "TinyUnlocked", false);
}
void SaveData::SetHatTinyUnlocked(int n, bool v) {
    if (n >= 1 && n <= 7) SetBoolSecure("Hat" + decimal(n) + "TinyUnlocked", v);
}
bool SaveData::HatMassiveUnlocked(int n) {
    return n >= 1 && n <= 7 && GetBoolSecure("Hat" + decimal(n) + "MassiveUnlocked", false);
}
void SaveData::SetHatMassiveUnlocked(int n, bool v) {
    if (n >= 1 && n <= 7) SetBoolSecure("Hat" + decimal(n) + "MassiveUnlocked", v);
}

bool SaveData::CompletedTutorial() {
    return cachedSecureBool(caches().completedTutorial, "CompTut");
}
void SaveData::SetCompletedTutorial(bool v) {
    setCachedSecureBool(caches().completedTutorial, "CompTut", v);
}
bool SaveData::CompletedResTutorial() {
    return cachedSecureBool(caches().completedResTutorial, "CompletedResTutorial");
}
void SaveData::SetCompletedResTutorial(bool v) {
    setCachedSecureBool(caches().completedResTutorial, "CompletedResTutorial", v);
}
// Both tags default to true, so they read as showing until a false is stored.
SECURE_BOOL_FLUSH(ShowingNewMissionTag, "ShowingNewMissionTag", true)
SECURE_BOOL_FLUSH(ShowingNewDailyMissionTag, "ShowingNewDailyMissionTag", true)
SECURE_INT_FLUSH(EventDaysCompleted, "EventDaysCompletedChristmas2016")
std::string SaveData::PrevEventDate() {
    return Prefs::getString("PrevEventDate", "");
}
void SaveData::SetPrevEventDate(std::string_view v) {
    Prefs::setString("PrevEventDate", v);
    // Flushed at once, unlike LastVideoGem below, whose setter leaves its text for a later save.
    Prefs::save();
}
PLAIN_INT(Tutorial, "Tutorial")
SECURE_BOOL(FirstOpen, "FirstOpen", false)

float SaveData::Sensitivity() {
    return Prefs::getFloat("Sensitivity", DefaultSensitivity);
}
void SaveData::SetSensitivity(float v) {
    Prefs::setFloat("Sensitivity", v);
}
float SaveData::Music() {
    return Prefs::getFloat("Music", DefaultMusicLevel);
}
void SaveData::SetMusic(float v) {
    Prefs::setFloat("Music", v);
}
float SaveData::Sound() {
    return Prefs::getFloat("Sound", DefaultSoundLevel);
}
void SaveData::SetSound(float v) {
    Prefs::setFloat("Sound", v);
}
// The key strings, not the property names, find existing saves: AskedToRate reads "Rated", for
// instance. A property can be renamed freely, but changing its key makes old values read as the
// default.
PLAIN_INT(AskedToRate, "Rated")
SECURE_BOOL(Tweeted, "Tweeted", false)
SECURE_BOOL(Facebooked, "Facebooked", false)
PLAIN_INT(FacebookLiked, "liktK")
PLAIN_INT(TwitterLiked, "likfK")
SECURE_INT_FLUSH(CoinDoubler, "dblCoins")
std::string SaveData::LastVideoGem() {
    return Prefs::getString("LastVideoGem", "");
}
void SaveData::SetLastVideoGem(std::string_view v) {
    Prefs::setString("LastVideoGem", v);
}
