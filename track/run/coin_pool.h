// The coin pool: GameCoinManager makes every coin once, lends coins to the track and takes them back, and
// each frame turns the coins of the player's previous, current and next cell. Coin is the component on
// each coin object; CoinTemplates names the single-coin and pot children of the normal coin's template;
// MagnetController carries the magnet helmet of the character.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"
#include "engine/resources/template.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

enum class CoinDestroyReason : int { DEFAULT = 0, RECYCLING_TILE = 1, PLAYER_PICKUP = 2, DELETE_ALL = 3 };

class CoinCircleGenerator;

class Coin : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Coin";
    static constexpr engine::Vec3 PARKED{0, -10000, 0};

    engine::Quat rotationOffsetQuaternion{1, 0, 0, 0};
    float rotationOffsetMult = 20;
    engine::Vec3 startPos{0, 0, 0};
    engine::Ref<engine::Transform> m_ObjectTransform;
    engine::Vec3 Position{0, 0, 0};
    bool IsActive = false;
    int MonetaryValue = 1;
    bool FromCurve = false;
    bool isShiny = false;
    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<engine::GameObject> CoinTemplate;
    engine::Ref<engine::GameObject> PotOfCoinsTemplate;

    void Awake() override;
    void Activate(const engine::Vec3& pos, engine::GameObject* parent, float rotOff);
    void UpdateCoin(float dt, const engine::Quat& rot, float rotation);
    void UpdatePosition(const engine::Vec3& pos) { Position = pos; }
    void Deactivate(int /*reason*/) { Deactivate(); }
    void Deactivate();
    void Reset() { Deactivate(); }

private:
    friend class GameCoinManager;
    bool m_ready = false; // stands in a ready list
};

class CoinTemplates : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CoinTemplates";
    engine::Ref<engine::GameObject> Coin;
    engine::Ref<engine::GameObject> Pot;
};

class GameCoinManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GameCoinManager";
    static constexpr float RotationSpeed = 180.0f;
    using TemplatePtr = std::shared_ptr<engine::Template>;

    float rot = 0;
    TemplatePtr CoinTemplate;
    TemplatePtr SpecialCoinTemplate;
    std::vector<engine::Ref<Coin>> Coins;
    std::vector<engine::Ref<Coin>> InactiveCoins;
    std::vector<engine::Ref<Coin>> SpecialCoins;
    std::vector<engine::Ref<Coin>> InactiveSpecialCoins;

    static GameCoinManager* GetInstance() { return m_Instance; }
    static void RecycleCoin(Coin* c, CoinDestroyReason reason);

    void Awake() override;
    void OnDestroy() override;

    void CreateCoins(int maxCoins);
    void CreateSpecialCoins(int maxCoins);
    Coin* SpawnCoin(const engine::Vec3& pos);
    Coin* SpawnCoin(const engine::Vec3& pos, engine::GameObject* parentObject);
    Coin* SpawnSpecialCoin(const engine::Vec3& pos);
    Coin* ActivateCoin(Coin* c, const engine::Vec3& pos);
    Coin* ActivateCoin(Coin* c, const engine::Vec3& pos, engine::GameObject* parentObject);
    Coin* ActivateSpecialCoin(Coin* c, const engine::Vec3& pos);
    void DestroyCoin(Coin* c, CoinDestroyReason reason);
    void DestroyCoin(Coin* c) { DestroyCoin(c, CoinDestroyReason::DEFAULT); }
    void OnUpdate();

    // Coin rings, each with its holder, made at load and lent to a coin sprint; a released ring that
    // nothing else holds comes back (RecycleRing). The pool grows by one ring when none is ready.
    void CreateRings(int count, int coinsPerRing);
    std::shared_ptr<CoinCircleGenerator> LendRing();
    static void RecycleRing(std::shared_ptr<CoinCircleGenerator> ring);
    size_t TotalRings() const { return m_ringsMade; }

    size_t TotalCoins() const { return Coins.size() + InactiveCoins.size(); }
    size_t TotalSpecialCoins() const { return SpecialCoins.size() + InactiveSpecialCoins.size(); }

private:
    engine::SlotInstall<GameCoinManager> m_instanceSlot;
    static constexpr engine::SlotRef<GameCoinManager> m_Instance{};
    Coin* makeCoin(bool shiny);
    Coin* lend(bool shiny, const engine::Vec3& pos, engine::GameObject* parentObject);
    void spinList(const std::vector<engine::Ref<Coin>>& coins, float dt, const engine::Quat& q);
    bool m_reportedMissingTemplate[2] = {false, false};
    std::vector<std::shared_ptr<CoinCircleGenerator>> m_readyRings;
    size_t m_ringsMade = 0;
    size_t m_coinsPerRing = 0;
    std::shared_ptr<CoinCircleGenerator> makeRing();
};

class MagnetController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MagnetController";
    engine::Ref<engine::GameObject> MagnetHelmet;
    bool isActive = false;
    bool isMagnetActive = false;

    void Setup(engine::GameObject* magnetHelmet, engine::Transform* bmxBoy);
    void ShowMagnetHelmet();
    void HideMagnetHelmet();
    void HideHelmet() { isActive = false; }
    bool IsActive() const { return isActive; }
    bool IsMagnetActive() const { return isMagnetActive; }
};
