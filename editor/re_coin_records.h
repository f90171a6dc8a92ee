// The editor's coin records: coin sets (straight or curved rows of coins, baked into the tile file),
// coin curves (jump arcs the game lays out itself) and single coins (editor only). Each lays out its
// coins with the global coin settings and follows RESettings::OnCoinSettingsChanged for as long as it lives.
#pragma once

#include "editor/re_subscribers.h"
#include "engine/core/signal.h"

#include "engine/core/math.h"
#include "engine/data/json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Keeps the editable values of coin rows, jump curves and single coins behind getters and setters,
// next to a public list of raw subscriber pointers. The set and curve records also hold an
// optional list of laid-out positions and a scoped signal connection; a single coin has just its
// position and its subscribers. The lists do not own what they point to, so a subscriber must be
// taken out of them before it is destroyed.
class RECoinSetData {
public:
    static constexpr const char* q = "\"";

    RECoinSetData();
    RECoinSetData(const RECoinSetData& source); // a new set with the source's values and its own subscription
    // Deleted, so no assignment can swap the values under subscribers already registered on this
    // record.
    RECoinSetData& operator=(const RECoinSetData&) = delete;
    // The reading constructor: none (with why) when "Position" is present but not a vector.
    static std::shared_ptr<RECoinSetData> FromJSON(engine::JsonNode node, std::string* error = nullptr);

    void Init(engine::Vec3 position, bool curved, float xOffset, float yOffset, float zOffset,
              int coinNumOffset);
    void UpdateCoinPositions();
    // Hands out a reference, not a copy: a caller that needs these positions after a later change
    // to the record must copy them.
    const std::vector<engine::Vec3>& CoinPositions();

    engine::Vec3 Position() const { return m_Position; }
    bool Curved() const { return m_Curved; }
    float XOffset() const { return m_LaneXOffset; }
    float YOffset() const { return m_LaneYOffset; }
    float ZOffset() const { return m_LaneZOffset; }
    int CoinNumOffset() const { return m_CoinNumOffset; }
    void SetPosition(engine::Vec3 v);
    void SetCurved(bool v);
    void SetXOffset(float v);
    void SetYOffset(float v);
    void SetZOffset(float v);
    void SetCoinNumOffset(int v);

    void OnGlobalCoinSettingsChanged();
    void OnPositionChanged();
    void OnCurveChanged();
    void OnLaneXOffsetChanged();
    void OnLaneYOffsetChanged();
    void OnLaneZOffsetChanged();
    void OnCoinNumOffsetChanged();

    std::string ConstructEditorJSONString() const;
    // The baked positions as vector texts separated by commas, without brackets.
    std::string ConstructJSONString();
    // Adds the two quote marks and nothing else. A quote or backslash inside the text goes through
    // unescaped, so this suits fixed key names.
    static std::string quote(std::string_view text) { return std::string(q) + std::string(text) + q; }

    std::vector<IRECoinSetSubscriber*> SubscribedEditorCoinSets;

private:
    engine::Vec3 m_Position{0, 0.5f, 0};
    bool m_Curved = false;
    float m_LaneXOffset = 0;
    float m_LaneYOffset = 0;
    float m_LaneZOffset = 0;
    // Added to the global coins per set: with 8 per set and an offset of -3 the row has 5.
    // GlobalCoinSettingsWindow holds a newly typed global number high enough that the sum stays at
    // least 1.
    int m_CoinNumOffset = 0;
    // Optional, so "no layout held" stays distinct from a layout with no coins in it.
    std::optional<std::vector<engine::Vec3>> m_CoinPositions;
    // Declared last and so destroyed first: the connection is cut while the fields above still
    // exist.
    engine::ScopedConnection m_settingsConnection;
};

// A jump arc, described by speed, jump type and a range of coin counts instead of the coin set's
// lane offsets and single count offset.
class RECoinCurveData {
public:
    static constexpr const char* q = "\"";

    RECoinCurveData();
    RECoinCurveData(const RECoinCurveData& source);
    RECoinCurveData& operator=(const RECoinCurveData&) = delete;
    static std::shared_ptr<RECoinCurveData> FromJSON(engine::JsonNode node, std::string* error = nullptr);

    void Init(engine::Vec3 position, float currentSpeed, int minCoins, int maxCoins,
              CoinCurveGenerator::JumpType jumpType, bool fromCenter);
    static CoinCurveGenerator::JumpType ParseJumpType(engine::JsonNode node);
    void UpdateCoinPositions();
    const std::vector<engine::Vec3>& CoinPositions();

    engine::Vec3 Position() const { return m_Position; }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    int MinCoins() const { return m_MinCoins; }
    int MaxCoins() const { return m_MaxCoins; }
    CoinCurveGenerator::JumpType JumpType() const { return m_JumpType; }
    bool FromCenter() const { return m_FromCenter; }
    void SetPosition(engine::Vec3 v);
    void SetCurrentSpeed(float v);
    void SetMinCoins(int v);
    void SetMaxCoins(int v);
    void SetJumpType(CoinCurveGenerator::JumpType v);
    void SetFromCenter(bool v);

    void OnGlobalCoinSettingsChanged();
    void OnPositionChanged();
    void OnJumpTypeChanged();
    void OnFromCenterChanged();

    std::string ConstructJSONString() const;
    static std::string quote(std::string_view text) { return std::string(q) + std::string(text) + q; }

    std::vector<IRECoinCurveSubscriber*> SubscribedEditorCoinSets;

private:
    void RebuildShownCoins();

    engine::Vec3 m_Position{0, 0.5f, 0};
    float m_CurrentSpeed = 0.3f;
    int m_MinCoins = 6;
    int m_MaxCoins = 12;
    bool m_FromCenter = false;
    CoinCurveGenerator::JumpType m_JumpType = CoinCurveGenerator::JumpType::STANDARD;
    std::optional<std::vector<engine::Vec3>> m_CoinPositions;
    // Last for the same reason as in RECoinSetData: it must go before the fields a settings change
    // could touch.
    engine::ScopedConnection m_settingsConnection;
};

class RECoinData {
public:
    RECoinData() = default;
    // Copies the position only. SubscribedEditorCoins starts empty, so the source's subscribers
    // are not registered on the copy.
    RECoinData(const RECoinData& source) : m_Position(source.m_Position) {}
    RECoinData& operator=(const RECoinData&) = delete;

    engine::Vec3 Position() const { return m_Position; }
    void SetPosition(engine::Vec3 v);
    void OnPositionChanged();
    std::string ConstructJSONString() const;

    std::vector<IRECoinSubscriber*> SubscribedEditorCoins;

private:
    engine::Vec3 m_Position{0, 0.5f, 0};
};
