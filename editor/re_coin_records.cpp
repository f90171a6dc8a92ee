/*
 * Holds the editable values of coin sets, coin curves and single coins, and derives the points
 * where the coins of sets and curves stand. Their setters drop an unchanged value, store a new
 * one, recompute the points and then call the subscribed instances, in that order, since these
 * read the points during the call. Sets and curves also recompute when the coin settings change.
 * Both can be read from JSON and written back, and a set can also be written as its bare coin
 * positions.
 */
#include "editor/re_coin_records.h"

#include "editor/re_settings.h"
#include "editor/re_utility.h"
#include "track/level/level_codec.h"

#include "foundation/zx_utility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using engine::Vec3;
using JP = REUtility::JSONParsing;

namespace {

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// Points at t = i / (n - 1) of the cubic Bezier curve; one coin sits at t = 0.
std::vector<Vec3> bezierRow(const std::array<Vec3, 4>& points, int n) {
    std::vector<Vec3> out;
    if (n <= 0) return out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // n coins have n - 1 gaps: 5 coins get t = 0, 0.25, 0.5, 0.75 and 1. A single coin would
        // divide 0 by 0, hence the special case.
        float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        out.push_back(ZXUtility::Bezier(points, t));
    }
    return out;
}

} // namespace

// --- RECoinSetData ----------------------------------------------------------------------------------

RECoinSetData::RECoinSetData() {
    Init(Vec3(0, 0.5f, 0), false, 0, 0, 0, 0);
}

// Copies the values but not the subscribers: the new record starts without instances and makes its
// own settings connection in Init.
RECoinSetData::RECoinSetData(const RECoinSetData& s) {
    Init(s.m_Position, s.m_Curved, s.m_LaneXOffset, s.m_LaneYOffset, s.m_LaneZOffset, s.m_CoinNumOffset);
}

std::shared_ptr<RECoinSetData> RECoinSetData::FromJSON(engine::JsonNode n, std::string* error) {
    auto position = JP::SafeParse(n, "Position", Vec3(0, 0, 0));
    if (!position) {
        if (error) *error = "coin set \"Position\" \"" + n["Position"].text() + "\" is not a vector";
        return nullptr;
    }
    auto set = std::make_shared<RECoinSetData>();
    // make_shared has already run Init with the default values, so this second run finds the
    // connection in place and does not add another.
    set->Init(*position, JP::SafeParse(n, "Curved", false), JP::SafeParse(n, "XOffset", 0.0f),
              JP::SafeParse(n, "YOffset", 0.0f), JP::SafeParse(n, "ZOffset", 0.0f),
              JP::SafeParse(n, "CoinNumOffset", 0));
    return set;
}

void RECoinSetData::Init(Vec3 position, bool curved, float xOffset, float yOffset, float zOffset,
                         int coinNumOffset) {
    m_Position = position;
    m_Curved = curved;
    m_LaneXOffset = xOffset;
    m_LaneYOffset = yOffset;
    m_LaneZOffset = zOffset;
    m_CoinNumOffset = coinNumOffset;
    UpdateCoinPositions();
    // The connection ends with the record, so a dropped set no longer hears of setting changes.
    if (!m_settingsConnection.connected())
        m_settingsConnection =
            RESettings::OnCoinSettingsChanged.connect([this] { OnGlobalCoinSettingsChanged(); });
}

void RECoinSetData::UpdateCoinPositions() {
    // Wide and bounded: a file may hold any offset.
    int64_t wide = static_cast<int64_t>(m_CoinNumOffset) + RESettings::CoinNumberPerSpawn;
    // With 10 coins per spawn, an offset of 3 gives 13 coins, -12 gives none and 5000 is held at
    // 1000. The 64-bit sum cannot overflow before the clamp.
    int n = static_cast<int>(std::clamp<int64_t>(wide, 0, 1000));
    Vec3 start = m_Position;
    Vec3 end = start + Vec3(m_LaneXOffset, m_LaneYOffset, RESettings::CoinLength + m_LaneZOffset);
    std::array<Vec3, 4> points;
    if (m_Curved) {
        // The curve runs through the outer points, while the inner two pull it upward. The third
        // point adds the Y offset on top of its share from lerp: with start y 0, Y offset 1 and
        // curve height 2, the four heights are 0, 2.33, 3.66 and 1.
        points = {start, lerp(start, end, 0.33f) + Vec3(0, RESettings::CoinHeightCurve, 0),
                  lerp(start, end, 0.66f) + Vec3(0, RESettings::CoinHeightCurve + m_LaneYOffset, 0), end};
        m_CoinPositions = bezierRow(points, n);
        return;
    }
    std::vector<Vec3> row;
    // A straight row has a coin at both ends and even gaps: 5 coins over a length of 20 stand 5
    // apart. Without coins an empty list is stored, which still counts as computed.
    if (n > 0) {
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(
                lerp(start, end, n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1)));
    }
    m_CoinPositions = std::move(row);
}

// The reference points into the record, so its contents change with the next setter that
// recomputes.
const std::vector<Vec3>& RECoinSetData::CoinPositions() {
    if (!m_CoinPositions) UpdateCoinPositions();
    return *m_CoinPositions;
}

void RECoinSetData::SetPosition(Vec3 v) {
    if (RESameVector(v, m_Position)) return;
    m_Position = v;
    // The points must be new before the callback, because instances place their models from
    // CoinPositions(). A move keeps the number of coins, so models are moved and not remade; the
    // curve flag and the X, Y and Z offsets work the same way.
    UpdateCoinPositions();
    OnPositionChanged();
}
void RECoinSetData::SetCurved(bool v) {
    if (v == m_Curved) return;
    m_Curved = v;
    UpdateCoinPositions();
    OnCurveChanged();
}
void RECoinSetData::SetXOffset(float v) {
    if (v == m_LaneXOffset) return;
    m_LaneXOffset = v;
    UpdateCoinPositions();
    OnLaneXOffsetChanged();
}
void RECoinSetData::SetYOffset(float v) {
    if (v == m_LaneYOffset) return;
    m_LaneYOffset = v;
    UpdateCoinPositions();
    OnLaneYOffsetChanged();
}
void RECoinSetData::SetZOffset(float v) {
    if (v == m_LaneZOffset) return;
    m_LaneZOffset = v;
    UpdateCoinPositions();
    OnLaneZOffsetChanged();
}
void RECoinSetData::SetCoinNumOffset(int v) {
    // An offset that would leave no coin is turned into 0: with 10 per spawn, -10 becomes 0 and
    // gives 10 coins, while -9 stays and gives one. Init does not apply this, so a loaded set can
    // be empty.
    if (static_cast<int64_t>(v) + RESettings::CoinNumberPerSpawn <= 0) v = 0;
    if (v == m_CoinNumOffset) return;
    m_CoinNumOffset = v;
    // The number of coins changes and Place cannot add models, so the shown groups have to be
    // removed and added again.
    OnGlobalCoinSettingsChanged();
}

void RECoinSetData::OnGlobalCoinSettingsChanged() {
    UpdateCoinPositions();
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        if (s->HasCoinMeshes()) {
            s->_RemoveFromScene();
            s->_AddToScene(nullptr, m_Position);
        }
    OnPositionChanged();
}

// The loop walks the live subscriber list, so a callback must not create or destroy an instance of
// this record, which would change the list during the iteration. The other notifiers depend on the
// same rule.
void RECoinSetData::OnPositionChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataPositionChanged(m_Position);
}
void RECoinSetData::OnCurveChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataCurveChanged(m_Curved);
}
void RECoinSetData::OnLaneXOffsetChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataLaneOffsetChanged(m_LaneXOffset);
}
void RECoinSetData::OnLaneYOffsetChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataYOffsetChanged(m_LaneYOffset);
}
void RECoinSetData::OnLaneZOffsetChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataZOffsetChanged(m_LaneZOffset);
}
void RECoinSetData::OnCoinNumOffsetChanged() {
    for (IRECoinSetSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataCoinNumOffsetChanged(m_CoinNumOffset);
}

// Writes the values under the keys that FromJSON reads, so the set can still be edited after
// loading.
std::string RECoinSetData::ConstructEditorJSONString() const {
    std::string out = "{";
    LevelCodec::appendVectorPair(out, "Position", m_Position);
    out += ',';
    LevelCodec::appendFlag(out, "Curved", m_Curved);
    out += ',';
    LevelCodec::appendFixedQuoted(out, "XOffset", m_LaneXOffset);
    out += ',';
    LevelCodec::appendFixedQuoted(out, "YOffset", m_LaneYOffset);
    out += ',';
    LevelCodec::appendFixedQuoted(out, "ZOffset", m_LaneZOffset);
    out += ',';
    LevelCodec::appendIntQuoted(out, "CoinNumOffset", m_CoinNumOffset);
    out += '}';
    return out;
}

// Gives the computed points separated by commas, with no brackets added around the list; a set
// without coins gives an empty string.
std::string RECoinSetData::ConstructJSONString() {
    std::string out;
    for (const Vec3& p : CoinPositions()) {
        if (!out.empty()) out += ',';
        LevelCodec::appendVector(out, p);
    }
    return out;
}

// --- RECoinCurveData --------------------------------------------------------------------------------

RECoinCurveData::RECoinCurveData() {
    Init(Vec3(0, 0.5f, 0), 0.3f, 6, 12, CoinCurveGenerator::JumpType::STANDARD, false);
}

RECoinCurveData::RECoinCurveData(const RECoinCurveData& s) {
    Init(s.m_Position, s.m_CurrentSpeed, s.m_MinCoins, s.m_MaxCoins, s.m_JumpType, s.m_FromCenter);
}

std::shared_ptr<RECoinCurveData> RECoinCurveData::FromJSON(engine::JsonNode n, std::string* error) {
    auto position = JP::SafeParse(n, "Position", Vec3(0, 0, 0));
    if (!position) {
        if (error) *error = "coin curve \"Position\" \"" + n["Position"].text() + "\" is not a vector";
        return nullptr;
    }
    auto curve = std::make_shared<RECoinCurveData>();
    // Absent coin numbers take the game's defaults, so saving the curve again keeps what the game plays.
    curve->Init(*position, JP::SafeParse(n, "CurrentSpeed", 0.0f), JP::SafeParse(n, "MinCoins", 6),
                JP::SafeParse(n, "MaxCoins", 12), ParseJumpType(n), JP::SafeParse(n, "FromCenter", false));
    return curve;
}

void RECoinCurveData::Init(Vec3 position, float currentSpeed, int minCoins, int maxCoins,
                           CoinCurveGenerator::JumpType jumpType, bool fromCenter) {
    m_Position = position;
    m_CurrentSpeed = currentSpeed;
    m_MinCoins = minCoins;
    m_MaxCoins = maxCoins;
    m_JumpType = jumpType;
    m_FromCenter = fromCenter;
    UpdateCoinPositions();
    if (!m_settingsConnection.connected())
        m_settingsConnection =
            RESettings::OnCoinSettingsChanged.connect([this] { OnGlobalCoinSettingsChanged(); });
}

// A text that names no jump type counts as STANDARD and does not reject the curve, as a bad
// Position does.
CoinCurveGenerator::JumpType RECoinCurveData::ParseJumpType(engine::JsonNode node) {
    return enumFromName<CoinCurveGenerator::JumpType>(node["JumpType"].text())
        .value_or(CoinCurveGenerator::JumpType::STANDARD);
}

void RECoinCurveData::UpdateCoinPositions() {
    using JT = CoinCurveGenerator::JumpType;
    // Length grows with speed: at 0.6 a standard jump covers 15, a spring 37.5 and a ramp 24.
    float length = m_CurrentSpeed * 25.0f;
    float height = 1.25f;
    if (m_JumpType == JT::SPRING) {
        length *= 2.5f;
        height = 5.3f;
    } else if (m_JumpType == JT::RAMP) {
        length *= 1.6f;
        height = 1.95f;
    }
    Vec3 start = m_Position;
    // Centres the arc on the position along z: at speed 0.3 the standard length is 7.5, so a curve
    // at z 10 runs from 6.25 to 13.75.
    if (m_FromCenter) start.z -= length * 0.5f;
    // In wide integers and clamped: a file may hold any preview speed and coin numbers.
    double range = static_cast<double>(static_cast<int64_t>(m_MaxCoins) - static_cast<int64_t>(m_MinCoins));
    // Moves the count from the minimum toward the maximum as speed rises: 0.3 gives a factor of
    // 0.1, and 0.66 about 1. With limits 6 and 12, speed 0.5 gives 0.6 * 6 = 3.6, cut to 3, so 9
    // coins.
    float factor = (m_CurrentSpeed - 0.3f) * 2.5000002f + 0.1f;
    double span = static_cast<double>(factor) * range;
    // A span that is not finite adds nothing, which leaves the minimum number of coins.
    if (!std::isfinite(span)) span = 0;
    double count = static_cast<double>(m_MinCoins) + std::trunc(std::fmax(-1e9, std::fmin(span, 1e9)));
    constexpr double MAX_PREVIEW_COINS = 1000;
    int n = static_cast<int>(std::fmax(0.0, std::fmin(count, MAX_PREVIEW_COINS)));
    if (!std::isfinite(length)) length = 0;
    Vec3 end = start + Vec3(0, 0, length);
    // Both inner points are raised by the full height, which lifts the middle of the arc by three
    // quarters of it: 0.9375 for a standard jump.
    std::array<Vec3, 4> points{start, lerp(start, end, 0.33f) + Vec3(0, height, 0),
                               lerp(start, end, 0.66f) + Vec3(0, height, 0), end};
    m_CoinPositions = bezierRow(points, n);
}

const std::vector<Vec3>& RECoinCurveData::CoinPositions() {
    if (!m_CoinPositions) UpdateCoinPositions();
    return *m_CoinPositions;
}

// Remakes models because the number of coins may have changed. Instances without models are
// skipped; they take the current points when added.
void RECoinCurveData::RebuildShownCoins() {
    for (IRECoinCurveSubscriber* s : SubscribedEditorCoinSets)
        if (s->HasCoinMeshes()) {
            s->_RemoveFromScene();
            s->_AddToScene(nullptr, m_Position);
        }
}

// Generates the curve's setters; Compare is pasted in as an expression and may use v. The rebuild
// reads the new points, so it follows their computation, and Notify then refills the fields.
// Unlike a set, a curve has its models remade even for a plain move.
#define TIBBET_CURVE_SETTER(Setter, Type, field, Compare, Notify)                                            \
    void RECoinCurveData::Setter(Type v) {                                                                   \
        if (Compare) return;                                                                                 \
        field = v;                                                                                           \
        UpdateCoinPositions();                                                                               \
        RebuildShownCoins();                                                                                 \
        Notify();                                                                                            \
    }
// Speed and coin limits are announced as position changes; the curve instance answers its
// callbacks alike, through Changed().
TIBBET_CURVE_SETTER(SetPosition, Vec3, m_Position, RESameVector(v, m_Position), OnPositionChanged)
TIBBET_CURVE_SETTER(SetCurrentSpeed, float, m_CurrentSpeed, v == m_CurrentSpeed, OnPositionChanged)
TIBBET_CURVE_SETTER(SetMinCoins, int, m_MinCoins, v == m_MinCoins, OnPositionChanged)
TIBBET_CURVE_SETTER(SetMaxCoins, int, m_MaxCoins, v == m_MaxCoins, OnPositionChanged)
TIBBET_CURVE_SETTER(SetJumpType, CoinCurveGenerator::JumpType, m_JumpType, v == m_JumpType, OnJumpTypeChanged)
TIBBET_CURVE_SETTER(SetFromCenter, bool, m_FromCenter, v == m_FromCenter, OnFromCenterChanged)
#undef TIBBET_CURVE_SETTER

void RECoinCurveData::OnGlobalCoinSettingsChanged() {
    UpdateCoinPositions();
    RebuildShownCoins();
    OnPositionChanged();
}

void RECoinCurveData::OnPositionChanged() {
    for (IRECoinCurveSubscriber* s : SubscribedEditorCoinSets)
        s->OnCoinSetDataPositionChanged(m_Position);
}
void RECoinCurveData::OnJumpTypeChanged() {
    for (IRECoinCurveSubscriber* s : SubscribedEditorCoinSets)
        s->OnJumpTypeChanged(m_JumpType);
}
void RECoinCurveData::OnFromCenterChanged() {
    for (IRECoinCurveSubscriber* s : SubscribedEditorCoinSets)
        s->OnFromCenterChanged(m_FromCenter);
}

// Saves the values and not the points. The jump type goes out by name, which ParseJumpType turns
// back into the value.
std::string RECoinCurveData::ConstructJSONString() const {
    std::string out = "{";
    LevelCodec::appendVectorPair(out, "Position", m_Position);
    out += ',';
    LevelCodec::appendGeneralQuoted(out, "CurrentSpeed", m_CurrentSpeed);
    out += ',';
    LevelCodec::appendIntQuoted(out, "MinCoins", m_MinCoins);
    out += ',';
    LevelCodec::appendIntQuoted(out, "MaxCoins", m_MaxCoins);
    out += ',';
    LevelCodec::appendName(out, "JumpType", enumName(m_JumpType));
    out += ',';
    LevelCodec::appendFlag(out, "FromCenter", m_FromCenter);
    out += '}';
    return out;
}

// --- RECoinData -------------------------------------------------------------------------------------

void RECoinData::SetPosition(Vec3 v) {
    // A single coin has no derived points, so subscribers are told straight after the store.
    if (RESameVector(v, m_Position)) return;
    m_Position = v;
    OnPositionChanged();
}

void RECoinData::OnPositionChanged() {
    for (IRECoinSubscriber* s : SubscribedEditorCoins)
        s->OnCoinDataPositionChanged(m_Position);
}

std::string RECoinData::ConstructJSONString() const {
    // Saved as the bare position, without the keys that sets and curves use.
    return REUtility::JSONParsing::Vec3ToJSON(m_Position);
}
