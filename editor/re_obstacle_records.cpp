/*
 * Holds the editable data of obstacles and powerups, reads it from level JSON and writes it back.
 * Each setter ignores an unchanged value, otherwise stores it and then tells the subscribers, who
 * may therefore read the record during the call. FromJSON fills the fields directly, without
 * notifying. Notifications walk the subscriber lists in place, so a handler must not subscribe or
 * unsubscribe on the same record.
 */
#include "editor/re_obstacle_records.h"

#include "editor/re_utility.h"
#include "track/level/level_codec.h"

#include "engine/data/number_text.h"

#include <algorithm>

using engine::Vec3;
using JP = REUtility::JSONParsing;

// --- REObstacleData ---------------------------------------------------------------------------------

REObstacleData::REObstacleData(const REObstacleData& s)
    : m_Type(s.m_Type), m_HitSound(s.m_HitSound), m_IdleSound(s.m_IdleSound), m_Speed(s.m_Speed),
      m_ActivationDistance(s.m_ActivationDistance),
      m_RotationActivationDistance(s.m_RotationActivationDistance), m_StartPosition(s.m_StartPosition),
      m_EndPosition(s.m_EndPosition), m_StartRotation(s.m_StartRotation), m_EndRotation(s.m_EndRotation),
      m_AnimationOverride(s.m_AnimationOverride) {}

namespace {

// First node is the start, second the end; one node is both; none leaves both at zero.
bool readNodes(engine::JsonNode array, Vec3& start, Vec3& end) {
    // The outputs are left untouched here, so the zeros come from the freshly made record.
    if (array.size() == 0) return true;
    auto a = JP::JSONToVec3(array[0].text());
    if (!a) return false;
    // A single node (1, 0, 5) gives start and end both (1, 0, 5), which the editor then moves as
    // one. Nodes after the second are not read.
    auto b = array.size() > 1 ? JP::JSONToVec3(array[1].text()) : a;
    if (!b) return false;
    // Written only once both texts have parsed, so a failure never leaves one node changed.
    start = *a;
    end = *b;
    return true;
}

} // namespace

// Returns null on the first member that cannot be accepted, and the half-filled record is dropped.
// An unknown type, a bad node or a bad coin set is fatal; an unknown sound or animation name is
// not.
std::shared_ptr<REObstacleData> REObstacleData::FromJSON(engine::JsonNode n, std::string* error) {
    // The caller may pass no error string. The lambda's null result converts to an empty
    // shared_ptr in each return.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto o = std::make_shared<REObstacleData>();
    auto type = enumFromName<YBObstacleType>(n["type"].text());
    if (!type) return fail("obstacle \"type\" \"" + n["type"].text() + "\" names no obstacle");
    o->m_Type = *type;
    auto hit = enumFromName<ObstacleHitSound>(n["hitSound"].text());
    auto idle = enumFromName<ObstacleIdleSound>(n["idleSound"].text());
    // The two sounds are taken as a pair: if either name is unknown, both keep the values the
    // record was made with.
    if (hit && idle) {
        o->m_HitSound = *hit;
        o->m_IdleSound = *idle;
    }
    o->m_AnimationOverride =
        enumFromName<ObstacleAnimationType>(n["animation"].text()).value_or(ObstacleAnimationType::DEFAULT);
    o->m_Speed = JP::SafeParse(n, "speed", 0.0f);
    // The game turns an obstacle without "rotationSpeed" at speed 1; reading it as 0 would change the
    // obstacle on the next save.
    o->m_RotationSpeed = JP::SafeParse(n, "rotationSpeed", 1.0f);
    o->m_ActivationDistance = JP::SafeParse(n, "activationDistance", 0.0f);
    o->m_RotationActivationDistance = JP::SafeParse(n, "rotationActivationDistance", 0.0f);
    // A missing scale means 1, the model's own size, while the speed and distances above fall back
    // to 0 when missing.
    o->m_Scale = JP::SafeParse(n, "scale", 1.0f);
    if (!readNodes(n["locationNodes"], o->m_StartPosition, o->m_EndPosition))
        return fail("obstacle \"locationNodes\" holds a text that is not a vector");
    if (!readNodes(n["rotationNodes"], o->m_StartRotation, o->m_EndRotation))
        return fail("obstacle \"rotationNodes\" holds a text that is not a vector");
    // One bad coin set rejects the whole obstacle, with the coin set's own message passed on, so a
    // later save cannot silently lose it.
    for (engine::JsonNode c : n["CoinSetData"]) {
        std::string why;
        auto set = RECoinSetData::FromJSON(c, &why);
        if (!set) return fail(why);
        o->CoinSetData.push_back(std::move(set));
    }
    return o;
}

// Compare is an argument because vectors need RESameVector while the other types use ==. Returning
// early on an equal value also ends the loop when a subscriber or widget writes back what it was
// just given. The field is stored before Notify, which reads it.
#define TIBBET_OBSTACLE_SETTER(Setter, Type, field, Compare, Notify)                                         \
    void REObstacleData::Setter(Type v) {                                                                    \
        if (Compare) return;                                                                                 \
        field = v;                                                                                           \
        Notify();                                                                                            \
    }
// For example, SetSpeed(3) on a speed of 0 stores 3 and passes 3 to each subscriber, and a second
// SetSpeed(3) does nothing. The start and end setters share one notification that carries both
// nodes.
TIBBET_OBSTACLE_SETTER(SetObsType, YBObstacleType, m_Type, v == m_Type, OnTypeChanged)
TIBBET_OBSTACLE_SETTER(SetScale, float, m_Scale, v == m_Scale, OnScaleChanged)
TIBBET_OBSTACLE_SETTER(SetSpeed, float, m_Speed, v == m_Speed, OnSpeedChanged)
TIBBET_OBSTACLE_SETTER(SetRotationSpeed, float, m_RotationSpeed, v == m_RotationSpeed, OnRotationSpeedChanged)
TIBBET_OBSTACLE_SETTER(SetActivationDistance, float, m_ActivationDistance, v == m_ActivationDistance,
                       OnActivationDistanceChanged)
TIBBET_OBSTACLE_SETTER(SetRotationActivationDistance, float, m_RotationActivationDistance,
                       v == m_RotationActivationDistance, OnRotationActivationDistanceChanged)
TIBBET_OBSTACLE_SETTER(SetStartPosition, Vec3, m_StartPosition, RESameVector(v, m_StartPosition),
                       OnPositionsChanged)
TIBBET_OBSTACLE_SETTER(SetEndPosition, Vec3, m_EndPosition, RESameVector(v, m_EndPosition),
                       OnPositionsChanged)
TIBBET_OBSTACLE_SETTER(SetStartRotation, Vec3, m_StartRotation, RESameVector(v, m_StartRotation),
                       OnRotationsChanged)
TIBBET_OBSTACLE_SETTER(SetEndRotation, Vec3, m_EndRotation, RESameVector(v, m_EndRotation),
                       OnRotationsChanged)
TIBBET_OBSTACLE_SETTER(SetAnimationOverride, ObstacleAnimationType, m_AnimationOverride,
                       v == m_AnimationOverride, OnAnimationOverrideChanged)
TIBBET_OBSTACLE_SETTER(SetHitSound, ObstacleHitSound, m_HitSound, v == m_HitSound, OnHitSoundChanged)
TIBBET_OBSTACLE_SETTER(SetIdleSound, ObstacleIdleSound, m_IdleSound, v == m_IdleSound, OnIdleSoundChanged)
#undef TIBBET_OBSTACLE_SETTER

#define TIBBET_OBSTACLE_NOTIFY(Name, ...)                                                                    \
    void REObstacleData::Name() {                                                                            \
        for (IREObstacleSubscriber * s : SubscribedObstacles)                                                \
            s->Name(__VA_ARGS__);                                                                            \
    }
TIBBET_OBSTACLE_NOTIFY(OnTypeChanged, m_Type)
TIBBET_OBSTACLE_NOTIFY(OnScaleChanged, m_Scale)
TIBBET_OBSTACLE_NOTIFY(OnSpeedChanged, m_Speed)
TIBBET_OBSTACLE_NOTIFY(OnRotationSpeedChanged, m_RotationSpeed)
TIBBET_OBSTACLE_NOTIFY(OnActivationDistanceChanged, m_ActivationDistance)
TIBBET_OBSTACLE_NOTIFY(OnRotationActivationDistanceChanged, m_RotationActivationDistance)
TIBBET_OBSTACLE_NOTIFY(OnPositionsChanged, m_StartPosition, m_EndPosition)
TIBBET_OBSTACLE_NOTIFY(OnRotationsChanged, m_StartRotation, m_EndRotation)
TIBBET_OBSTACLE_NOTIFY(OnAnimationOverrideChanged, m_AnimationOverride)
TIBBET_OBSTACLE_NOTIFY(OnHitSoundChanged, m_HitSound)
TIBBET_OBSTACLE_NOTIFY(OnIdleSoundChanged, m_IdleSound)
#undef TIBBET_OBSTACLE_NOTIFY

void REObstacleData::CreateNewCoinSet() {
    auto set = std::make_shared<RECoinSetData>();
    // Added before anyone is told, so a subscriber that looks at the list finds the new set in it.
    CoinSetData.push_back(set);
    for (IREObstacleSubscriber* s : SubscribedObstacles)
        s->OnCoinSetCreated(set);
}

// Subscribers get the same call as for a new set and need no separate handling for copies.
void REObstacleData::DuplicateCoinSet(const RECoinSetData& source) {
    auto set = std::make_shared<RECoinSetData>(source);
    CoinSetData.push_back(set);
    for (IREObstacleSubscriber* s : SubscribedObstacles)
        s->OnCoinSetCreated(set);
}

void REObstacleData::RemoveCoinSet(const std::shared_ptr<RECoinSetData>& coinSet) {
    // Compares pointers, so only this very record is removed and not another with equal values.
    // One that is not in the list is ignored without a notification.
    auto it = std::find(CoinSetData.begin(), CoinSetData.end(), coinSet);
    if (it == CoinSetData.end()) return;
    auto held = *it; // the subscribers hear of it after it left the list
    // The caller's coinSet may refer to the list element itself, which erase overwrites or
    // destroys; from here on only held is used.
    CoinSetData.erase(it);
    for (IREObstacleSubscriber* s : SubscribedObstacles)
        s->OnCoinSetRemoved(held);
}

// Builds the text by hand, so each member must bring exactly one comma before the next. Both nodes
// are written even when they coincide, so a record read with one node is saved with two.
std::string REObstacleData::ConstructJSONString() const {
    std::string out = "{";
    LevelCodec::appendName(out, "type", enumName(m_Type));
    out += ",\"locationNodes\":[";
    LevelCodec::appendVector(out, m_StartPosition);
    out += ',';
    LevelCodec::appendVector(out, m_EndPosition);
    out += "],\"rotationNodes\":[";
    LevelCodec::appendVector(out, m_StartRotation);
    out += ',';
    LevelCodec::appendVector(out, m_EndRotation);
    // Coins are written twice: here in the form from ConstructJSONString, and under "CoinSetData"
    // in the editor's form. FromJSON reads only the second, so the first is derived anew on each
    // save.
    out += "],\"CoinLocations\":[";
    bool first = true;
    for (const auto& set : CoinSetData) {
        std::string baked = set->ConstructJSONString();
        // A set with no text is left out, so the comma depends on what has been written and not on
        // the index. For the texts "" and "B" the result is B, where an index test would give ,B.
        if (baked.empty()) continue;
        if (!first) out += ',';
        out += baked;
        first = false;
    }
    out += "],\"CoinSetData\":[";
    // Here each set is written, the empty ones too, so the index is enough to place the commas.
    for (size_t i = 0; i < CoinSetData.size(); ++i) {
        if (i) out += ',';
        out += CoinSetData[i]->ConstructEditorJSONString();
    }
    out += "],";
    LevelCodec::appendGeneral(out, "scale", m_Scale);
    out += ',';
    LevelCodec::appendGeneral(out, "activationDistance", m_ActivationDistance);
    out += ',';
    LevelCodec::appendGeneral(out, "rotationActivationDistance", m_RotationActivationDistance);
    out += ',';
    LevelCodec::appendName(out, "wrapMode", "");
    out += ',';
    LevelCodec::appendGeneral(out, "speed", m_Speed);
    out += ',';
    LevelCodec::appendGeneral(out, "rotationSpeed", m_RotationSpeed);
    out += ',';
    LevelCodec::appendName(out, "animation", enumName(m_AnimationOverride));
    out += ',';
    LevelCodec::appendName(out, "hitSound", enumName(m_HitSound));
    out += ',';
    LevelCodec::appendName(out, "idleSound", enumName(m_IdleSound));
    out += '}';
    return out;
}

// --- REPowerupData ----------------------------------------------------------------------------------

REPowerupData::REPowerupData(const REPowerupData& s)
    : m_Type(s.m_Type), m_SpawnChance(s.m_SpawnChance), m_Position(s.m_Position) {}

// Unlike the obstacle reader this one never fails: whatever is missing or unknown gets a default.
std::shared_ptr<REPowerupData> REPowerupData::FromJSON(engine::JsonNode n) {
    // Read member by member: a record like {"type":"Magnet"} must keep its type, its 100 % chance and the
    // global chance the game gives it, or saving it again would change the level.
    auto p = std::make_shared<REPowerupData>();
    p->m_Position = JP::SafeParse(n, "location", Vec3(0, 0, 0)).value_or(Vec3(0, 0, 0));
    // The text is tested first so that a missing chance becomes 100 and is not handed to the
    // number parser; a chance of "25" gives 25.
    p->m_SpawnChance = n["chance"].text().empty() ? 100.0f : engine::parseFloatLenient(n["chance"].text());
    // An unknown name turns into Invincibility, and the next save writes that name.
    p->m_Type = enumFromName<PowerUpType>(n["type"].text()).value_or(PowerUpType::Invincibility);
    std::string global = n["UseGlobalChance"].text();
    // Absence counts as true; any other text is left to lenientFlag.
    p->m_UseGlobalChance = global.empty() ? true : LevelCodec::lenientFlag(global);
    return p;
}

// Same contract as the obstacle setters: compare, store, then notify.
#define TIBBET_POWERUP_SETTER(Setter, Type, field, Compare, Notify)                                          \
    void REPowerupData::Setter(Type v) {                                                                     \
        if (Compare) return;                                                                                 \
        field = v;                                                                                           \
        Notify();                                                                                            \
    }
// The notification has a slightly different name from the field, so the link between them is made
// only in this line.
TIBBET_POWERUP_SETTER(SetUseGlobalChance, bool, m_UseGlobalChance, v == m_UseGlobalChance,
                      OnUseGlobalSpawnChanged)
TIBBET_POWERUP_SETTER(SetPowType, PowerUpType, m_Type, v == m_Type, OnTypeChanged)
TIBBET_POWERUP_SETTER(SetSpawnChance, float, m_SpawnChance, v == m_SpawnChance, OnSpawnChanceChanged)
TIBBET_POWERUP_SETTER(SetPosition, Vec3, m_Position, RESameVector(v, m_Position), OnPositionChanged)
#undef TIBBET_POWERUP_SETTER

void REPowerupData::OnUseGlobalSpawnChanged() {
    // Passes the stored field, which the setter has already updated.
    for (IREPowerupSubscriber* s : SubscribedPowerups)
        s->OnUseGlobalSpawnChanged(m_UseGlobalChance);
}
void REPowerupData::OnTypeChanged() {
    for (IREPowerupSubscriber* s : SubscribedPowerups)
        s->OnTypeChanged(m_Type);
}
void REPowerupData::OnSpawnChanceChanged() {
    for (IREPowerupSubscriber* s : SubscribedPowerups)
        s->OnSpawnChanceChanged(m_SpawnChance);
}
void REPowerupData::OnPositionChanged() {
    for (IREPowerupSubscriber* s : SubscribedPowerups)
        s->OnPositionChanged(m_Position);
}

// Writes the four members that FromJSON reads, under the same keys, so a saved record no longer
// depends on the defaults there.
std::string REPowerupData::ConstructJSONString() const {
    std::string out = "{";
    LevelCodec::appendName(out, "type", enumName(m_Type));
    out += ',';
    // The chance goes out in quotes, which FromJSON accepts because it reads the member as text.
    LevelCodec::appendGeneralQuoted(out, "chance", m_SpawnChance);
    out += ',';
    LevelCodec::appendVectorPair(out, "location", m_Position);
    out += ',';
    LevelCodec::appendFlag(out, "UseGlobalChance", m_UseGlobalChance);
    out += '}';
    return out;
}
