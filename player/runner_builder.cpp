/*
 * Creates the runner's objects in code and wires them together, with the player as the centre that
 * holds references to the rest. Component registration comes first, then input and catalogue, then
 * the player and its effects, which share one helper for their common settings. With the developer
 * option on, a further component watches the player and the game state and moves a finished run on
 * to the next.
 */
#include "player/runner_builder.h"

#include "player/game_player.h"
#include "player/input_manager.h"
#include "player/player_components.h"

#include "track/camera/smooth_follow.h"
#include "track/run/character_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/ribbon_trail.h"
#include "engine/resources/template.h"

namespace {

// Stands in for the resurrection offer and the death screen in developer runs: the offer is declined
// after a second, and a second after the death screen a new run starts.
class DeveloperRunLoop : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "DeveloperRunLoop";
    engine::Ref<GamePlayer> player;
    // Seconds spent in the present wait; the offer and the death screen share it.
    float waited = 0;

    void Update() override {
        GamePlayer* p = player.get();
        csTibbetRun* run = csTibbetRun::Instance;
        // Without a player no offer counts as open, but the death screen is still handled.
        const bool offerOpen = p && p->m_IsInResurrectionMenu && TempData::GameState == GameState::Playing;
        const bool deathScreen = TempData::GameState == GameState::Death;
        if (!offerOpen && !deathScreen) {
            waited = 0;
            return;
        }
        waited += engine::Time::deltaTime();
        if (waited < 1.0f) return;
        // Starting again from zero gives the death screen its own full second after the offer is
        // declined, and spaces out repeated calls if the state does not change.
        waited = 0;
        if (offerOpen)
            p->SendToDeathMenu();
        else if (run)
            run->RunAgain();
    }
};

// Makes a burst effect on its own object. It neither loops nor plays on waking, so whoever holds
// the returned pointer has to start it.
engine::ParticleSystem* effect(const char* name, engine::Color colour, int burst, float size, float speed) {
    engine::GameObject* go = engine::GameObject::create(name);
    auto* ps = go->addComponent<engine::ParticleSystem>();
    auto& m = ps->settings;
    m.looping = false;
    m.playOnAwake = false;
    m.duration = 0.5f;
    m.startLifetime = {0.3f, 0.6f};
    // The given speed and size are upper limits: CoinBurst's 2.5 and 0.12 give speeds from 1.25 to
    // 2.5 and sizes from 0.072 to 0.12.
    m.startSpeed = {speed * 0.5f, speed};
    m.startSize = {size * 0.6f, size};
    m.startColor = colour;
    m.gravityModifier = 0.3f;
    m.simulationSpace = engine::SimulationSpace::World;
    m.coneAngle = 60;
    m.rateOverTime = 0;
    m.bursts.push_back({0, burst});
    return ps;
}

} // namespace

GamePlayer* buildRunner(csSmoothFollow* follow, const RunnerOptions& options) {
    registerPlayerComponents();
    engine::GameObject::create("InputManager")->addComponent<InputManager>();

    engine::GameObject* catalogueObject = engine::GameObject::create("CharacterCatalogue");
    auto* catalogue = catalogueObject->addComponent<BMXCharaceBikeManager>();

    engine::GameObject* playerObject = engine::GameObject::create("GamePlayer");
    GamePlayer* player = playerObject->addComponent<GamePlayer>();
    // These references are set after addComponent has returned, so nothing that runs inside that
    // call can rely on them.
    player->CharacterBikeManager = catalogue;
    player->ShadowTemplate = engine::Template::load("Player/Shadow");
    player->MagnetHelmetTemplate = engine::Template::load("Player/MagnetHelmet");
    player->m_CameraSmoothFollow = follow;

    auto rainbow = std::make_shared<engine::Material>("RainbowShield");
    rainbow->setFloat("_Alpha", 0);
    player->rainbowMaterial = rainbow;

    engine::GameObject* trailObject = engine::GameObject::create("Trail");
    player->trailEmmiter = trailObject->addComponent<engine::RibbonTrail>();

    player->CoinParticles = effect("CoinBurst", {1.0f, 0.85f, 0.2f, 1}, 8, 0.12f, 2.5f);
    player->SplashParticles.push_back(effect("Splash", {0.6f, 0.85f, 1.0f, 0.9f}, 14, 0.14f, 2.0f));
    engine::ParticleSystem* spray = effect("Spray", {0.85f, 0.95f, 1.0f, 0.7f}, 0, 0.08f, 1.2f);
    // Spray turns the burst preset into a steady stream: it loops at 18 particles a second, and
    // its burst entry, pushed with a count of 0, is removed.
    spray->settings.looping = true;
    spray->settings.rateOverTime = 18;
    spray->settings.bursts.clear();
    player->SprayParticles.push_back(spray);
    player->m_Smoke = effect("Smoke", {0.9f, 0.9f, 0.92f, 0.8f}, 20, 0.35f, 1.5f);

    if (options.developerLoop) {
        auto* loop = engine::GameObject::create("DeveloperRunLoop")->addComponent<DeveloperRunLoop>();
        loop->player = player;
    }
    return player;
}
