/*
 * Keeps coins in two pools, normal and special, each split into a ready list and a lent list.
 * makeCoin parks a new coin in a ready list, lend moves it to the lent list and places it, and
 * DestroyCoin parks it and moves it back; m_ready on the coin records which side it is on. The
 * per-frame turn does not walk these lists but the coins held by the cells around the player. Coin
 * rings have a pool of their own, built on shared ownership: a lent ring belongs to its borrower
 * until it is moved back in.
 */
#include "track/run/coin_pool.h"

#include "track/run/cell.h"
#include "track/run/coin_formations.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <algorithm>

using engine::Vec3;

namespace {
constexpr size_t LIST_RESERVE = 256;

// Erases the first match and keeps the order of the rest. A coin that is not in the list changes
// nothing.
void removeFrom(std::vector<engine::Ref<Coin>>& list, const Coin* c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
} // namespace

void Coin::Awake() {
    m_ObjectTransform = transform();
}

// With a parent, pos is an offset from the parent's position; without one it is a world position.
// Only the parent's position is added, so its rotation and scale do not affect the offset.
void Coin::Activate(const Vec3& pos, engine::GameObject* parent, float rotOff) {
    parentObject = parent;
    Position = pos;
    startPos = pos;
    IsActive = true;
    // Gives neighbouring coins different starting angles. With the default multiplier of 20, a
    // rotOff of 3 gives an angle of 60.
    rotationOffsetQuaternion = engine::quatAngleAxis(rotationOffsetMult * rotOff, engine::VEC3_UP);
    if (parent) Position = parent->transform()->position() + startPos;
    if (engine::Transform* t = m_ObjectTransform.get()) t->setPosition(Position);
}

void Coin::UpdateCoin(float /*dt*/, const engine::Quat& rot, float /*rotation*/) {
    engine::Transform* t = m_ObjectTransform.get();
    if (!t) return;
    t->setRotation(rot * rotationOffsetQuaternion);
    // The parent's position is read again on each update so that the coin follows a moving parent.
    // With no parent, Position keeps its last value.
    if (engine::GameObject* p = parentObject.get()) Position = p->transform()->position() + startPos;
    t->setPosition(Position);
}

// The object is moved far below the track rather than switched off, so bringing it back needs only
// a new position.
void Coin::Deactivate() {
    IsActive = false;
    Position = PARKED;
    if (engine::Transform* t = m_ObjectTransform.get()) t->setPosition(Position);
}

void GameCoinManager::Awake() {
    m_instanceSlot.take(this);
    // Up to 256 entries per list, lending and returning coins cause no reallocation.
    Coins.reserve(LIST_RESERVE);
    InactiveCoins.reserve(LIST_RESERVE);
    SpecialCoins.reserve(LIST_RESERVE);
    InactiveSpecialCoins.reserve(LIST_RESERVE);
}

void GameCoinManager::OnDestroy() {
    m_instanceSlot.release();
}

// Lets callers return a coin without holding the manager. With no manager installed the call does
// nothing, and the coin stays where it is.
void GameCoinManager::RecycleCoin(Coin* c, CoinDestroyReason reason) {
    if (m_Instance) m_Instance->DestroyCoin(c, reason);
}

// The new coin goes straight into the ready list, so callers that only want to fill the pool can
// ignore the result. Null means that no object could be made, and then no list has changed.
Coin* GameCoinManager::makeCoin(bool shiny) {
    const TemplatePtr& tmpl = shiny ? SpecialCoinTemplate : CoinTemplate;
    engine::GameObject* obj = nullptr;
    if (tmpl) {
        obj = engine::instantiate(*tmpl, transform());
    } else {
        // A pool without its template still lends coins: bare objects the pickup test can use.
        if (!m_reportedMissingTemplate[shiny ? 1 : 0]) {
            m_reportedMissingTemplate[shiny ? 1 : 0] = true;
            engine::Log::error(shiny ? "GameCoinManager: no special coin template; coins without a look"
                                     : "GameCoinManager: no coin template; coins without a look");
        }
        obj = engine::GameObject::create(shiny ? "SpecialCoin" : "Coin", transform());
    }
    if (!obj) return nullptr;
    Coin* c = obj->addComponent<Coin>();
    if (!shiny) {
        if (CoinTemplates* looks = obj->getComponent<CoinTemplates>()) {
            c->CoinTemplate = looks->Coin;
            c->PotOfCoinsTemplate = looks->Pot;
        } else {
            // A template without the component names its two looks by their children.
            if (engine::Transform* t = obj->transform()->find("Coin")) c->CoinTemplate = t->gameObject();
            if (engine::Transform* t = obj->transform()->find("Pot")) c->PotOfCoinsTemplate = t->gameObject();
        }
    }
    c->isShiny = shiny;
    // Set before Deactivate, which moves the object through this reference. Without it only the
    // Position field would be parked.
    c->m_ObjectTransform = obj->transform();
    c->Deactivate();
    c->m_ready = true;
    (shiny ? InactiveSpecialCoins : InactiveCoins).emplace_back(c);
    obj->transform()->setParent(transform());
    return c;
}

void GameCoinManager::CreateCoins(int maxCoins) {
    for (int i = 0; i < maxCoins; ++i)
        makeCoin(false);
}

void GameCoinManager::CreateSpecialCoins(int maxCoins) {
    for (int i = 0; i < maxCoins; ++i)
        makeCoin(true);
}

// The m_pooled mark is what lets RecycleRing accept the ring later. The reserved size is the one
// last given to CreateRings, or 0 if that has not run.
std::shared_ptr<CoinCircleGenerator> GameCoinManager::makeRing() {
    auto ring = std::make_shared<CoinCircleGenerator>();
    ring->m_pooled = true;
    ring->coins.reserve(m_coinsPerRing);
    if (engine::GameObject* holder = engine::GameObject::create("CoinRing")) {
        holder->transform()->reserveChildren(m_coinsPerRing);
        ring->m_keptHolder = holder;
    }
    ++m_ringsMade;
    return ring;
}

void GameCoinManager::CreateRings(int count, int coinsPerRing) {
    // Negative values are raised to 0 before the cast, since -1 as a size_t would become a huge
    // reservation.
    m_coinsPerRing = static_cast<size_t>(std::max(coinsPerRing, 0));
    m_readyRings.reserve(m_readyRings.size() + static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        m_readyRings.push_back(makeRing());
}

// The ring is moved out, so the pool keeps no reference to it. RecycleRing depends on this when it
// checks for a single owner.
std::shared_ptr<CoinCircleGenerator> GameCoinManager::LendRing() {
    if (m_readyRings.empty()) return makeRing();
    std::shared_ptr<CoinCircleGenerator> ring = std::move(m_readyRings.back());
    m_readyRings.pop_back();
    return ring;
}

// The parameter is itself one owner, so a use count of 1 means nobody else holds the ring. Callers
// must move their pointer in; if they pass a copy and keep their own, the count is 2 and the ring
// is not pooled.
void GameCoinManager::RecycleRing(std::shared_ptr<CoinCircleGenerator> ring) {
    // A ring still held elsewhere, or made outside the pool, is simply let go.
    if (!ring || !ring->m_pooled || ring.use_count() != 1 || !m_Instance) return;
    ring->resetForReuse();
    m_Instance->m_readyRings.push_back(std::move(ring));
}

Coin* GameCoinManager::lend(bool shiny, const Vec3& pos, engine::GameObject* parentObject) {
    auto& ready = shiny ? InactiveSpecialCoins : InactiveCoins;
    auto& lent = shiny ? SpecialCoins : Coins;
    Coin* c = nullptr;
    // A ready entry whose coin is gone gives null; it is erased below and the next one is tried.
    // An empty list makes a new coin, so the loop gives up only when makeCoin fails.
    while (!c) {
        // Coins destroyed with their objects (a scene teardown) are dropped from the ready list.
        while (ready.empty())
            if (!makeCoin(shiny)) return nullptr;
        // Taken from the front while returned coins join at the back, so the coin that has waited
        // longest goes out first.
        c = ready.front().get();
        ready.erase(ready.begin());
    }
    c->m_ready = false;
    // The lent count is read before this coin is added: the first coin gets offset 0, the next one
    // 1.
    c->Activate(pos, parentObject, static_cast<float>(lent.size()));
    if (shiny) {
        c->MonetaryValue = 1;
    } else {
        // About one normal coin in a hundred becomes a pot worth 10. Both looks are set each time,
        // because a reused coin may still show the other one.
        bool pot = engine::Random::range(0, 100) == 1;
        c->MonetaryValue = pot ? 10 : 1;
        if (engine::GameObject* o = c->PotOfCoinsTemplate.get()) o->setActive(pot);
        if (engine::GameObject* o = c->CoinTemplate.get()) o->setActive(!pot);
    }
    // Cleared because a reused coin may carry the flag from its last loan.
    c->FromCurve = false;
    lent.emplace_back(c);
    return c;
}

Coin* GameCoinManager::SpawnCoin(const Vec3& pos) {
    return lend(false, pos, nullptr);
}

Coin* GameCoinManager::SpawnCoin(const Vec3& pos, engine::GameObject* parentObject) {
    return lend(false, pos, parentObject);
}

Coin* GameCoinManager::SpawnSpecialCoin(const Vec3& pos) {
    return lend(true, pos, nullptr);
}

// Places a coin again without moving it between lists or changing its value. Coins from the pool
// should come through SpawnCoin, which does that bookkeeping.
Coin* GameCoinManager::ActivateCoin(Coin* c, const Vec3& pos) {
    if (c) c->Activate(pos, nullptr, static_cast<float>(Coins.size()));
    return c;
}

Coin* GameCoinManager::ActivateCoin(Coin* c, const Vec3& pos, engine::GameObject* parentObject) {
    if (c) c->Activate(pos, parentObject, static_cast<float>(Coins.size()));
    return c;
}

Coin* GameCoinManager::ActivateSpecialCoin(Coin* c, const Vec3& pos) {
    if (c) c->Activate(pos, nullptr, static_cast<float>(SpecialCoins.size()));
    return c;
}

void GameCoinManager::DestroyCoin(Coin* c, CoinDestroyReason /*reason*/) {
    if (!c) return;
    // A coin handed back twice would otherwise stand twice in a ready list and be lent to two places.
    if (c->m_ready) {
        engine::Log::warning("Inactive coins already has this coin!");
        return;
    }
    c->Deactivate();
    c->m_ready = true;
    // isShiny was fixed when the coin was made, so a coin returns to the pool it came from.
    if (c->isShiny) {
        InactiveSpecialCoins.emplace_back(c);
        removeFrom(SpecialCoins, c);
    } else {
        InactiveCoins.emplace_back(c);
        removeFrom(Coins, c);
    }
}

void GameCoinManager::spinList(const std::vector<engine::Ref<Coin>>& coins, float dt, const engine::Quat& q) {
    for (size_t i = coins.size(); i-- > 0;)
        if (Coin* c = coins[i].get()) c->UpdateCoin(dt, q, rot);
}

void GameCoinManager::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    // The angle advances even when there is no current cell, so the turn has no jump when one
    // appears. A frame of 0.02 seconds adds 3.6.
    rot += dt * RotationSpeed;
    const engine::Quat q = engine::quatAngleAxis(rot, engine::VEC3_UP);
    stCell* current = TempData::PlayerCurrentCell.get();
    if (!current) return;
    // Coins outside these three cells are not updated, so they neither turn nor follow a moving
    // parent until the player comes near.
    if (stCell::Ptr prev = current->Previous()) spinList(prev->m_Coins, dt, q);
    spinList(current->m_Coins, dt, q);
    if (stCell::Ptr next = current->NeighbourN.lock()) spinList(next->m_Coins, dt, q);
}

void MagnetController::Setup(engine::GameObject* magnetHelmet, engine::Transform* /*bmxBoy*/) {
    MagnetHelmet = magnetHelmet;
    if (!magnetHelmet) return;
    magnetHelmet->transform()->setParent(transform(), false);
    // Set after attaching, because the position is relative to the new parent.
    magnetHelmet->transform()->setLocalPosition(Vec3(0, 0.25f, -0.1f));
    magnetHelmet->setActive(false);
}

// Switches only the object. isMagnetActive is left as it is, whereas HideMagnetHelmet clears it.
void MagnetController::ShowMagnetHelmet() {
    if (engine::GameObject* h = MagnetHelmet.get()) h->setActive(true);
}

void MagnetController::HideMagnetHelmet() {
    isMagnetActive = false;
    if (engine::GameObject* h = MagnetHelmet.get()) h->setActive(false);
}
