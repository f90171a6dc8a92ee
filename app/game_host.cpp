#include "app/game_host.h"

#include "app/platform_events.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/net/http_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/render/graphics.h"
#include "engine/render/scene_render.h"
#include "engine/render/window.h"
#include "engine/script/script.h"
#include "engine/services/services.h"
#include "engine/services/settings.h"
#include "engine/standard/standard_types.h"
#include "engine/tween/tween_engine_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "foundation/save_data.h"
#include "platform/boot_loader.h"
#include "track/level/level_loader.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

// Without its resources the game would start and fail a hundred times over; the one cause comes first.
std::string resourcesProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fmt::format("The resources folder {} does not exist", dir);
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / "JSON" / "LevelData", ec))
        if (entry.path().extension() == ".json") return {};
    return fmt::format("No packaged levels in {} (JSON/LevelData is missing or empty)", dir);
}

} // namespace

GameHost::GameHost(const Options& options) : m_options(options) {}

GameHost::~GameHost() {
    if (m_engine) m_engine->shutdown();
    if (m_scriptInput) engine::Input::state().attachScript(nullptr);
    engine::Prefs::close();
    m_engine.reset(); // its systems refer to the graphics
    if (m_graphics) m_graphics->shutdown();
}

bool GameHost::startUp() {
    using namespace engine;
    if (!m_options.dataDir.empty()) App::setPersistentDataPath(m_options.dataDir);
    if (!m_options.resourcesDir.empty()) App::setResourcesPath(m_options.resourcesDir);
    if (std::string problem = resourcesProblem(App::resourcesPath()); !problem.empty()) {
        Log::error(problem);
        m_exitCode = 1;
        return false;
    }
    // Two games on one folder would each overwrite the other's saves: the second one stops here.
    // A folder that takes no write plays on: the store says once that nothing is saved.
    if (App::DataFolderResult folder = App::openDataFolder();
        folder.status != App::DataFolderStatus::Ok && folder.status != App::DataFolderStatus::ReadOnly) {
        Log::error(folder.message);
        m_exitCode = folder.status == App::DataFolderStatus::NoHome ? 2 : 1;
        return false;
    }

    // A settings file named on the command line that is no file to read (a FIFO, a device, a folder, one
    // far too large) stops the run as a wrong flag does; at the default place it is only reported.
    std::string refusal;
    Settings::load(m_options.settingsFile, m_options.settingsFile.empty() ? nullptr : &refusal);
    if (!refusal.empty()) {
        std::fprintf(stderr, "tibbet-run: --settings: %s\n", printable(refusal).c_str());
        m_exitCode = 2;
        return false;
    }
    // A script that cannot be used stops the run before anything starts.
    ScriptParseResult script;
    if (!m_options.script.empty()) {
        ScriptCommands::addBuiltins();
        addGameScriptCommands();
        script = loadScript(m_options.script);
        if (!script) {
            std::fprintf(stderr, "tibbet-run: %s\n", script.error.c_str());
            m_exitCode = 2;
            return false;
        }
    }
    registerStandardTypes();
    EngineOptions eo;
    eo.headless = m_options.headless;
    eo.fixedFrameTime = m_options.dt > 0 ? m_options.dt : 1.0f / 60.0f;
    eo.realTime = !m_options.headless && !m_options.offscreen && m_options.dt <= 0;
    eo.seed = m_options.seedGiven ? m_options.seed : static_cast<uint64_t>(Clock::utcNow().toEpochSeconds());
    m_engine = std::make_unique<Engine>(eo);
    App::setScreenSize(m_options.width, m_options.height);

    Prefs::openDefault();
    Services::installDesktop({.headless = m_options.headless, .scripted = !m_options.script.empty()});
    installLeavingSave(*m_engine);

    // A window (or offscreen frames) unless headless; without a display the renderer falls back to the
    // null one and the game still runs.
    m_graphics = std::make_unique<Graphics>();
    WindowSettings ws;
    ws.width = m_options.width;
    ws.height = m_options.height;
    ws.fullscreen = m_options.fullscreen;
    ws.offscreen = m_options.offscreen;
    bool drawing = !m_options.headless && m_graphics->init(ws, false);
    if (m_options.headless) m_graphics->init(ws, true);
    if (drawing && m_graphics->window()) {
        m_engine->addSystem<app::PlatformEventsSystem>();
        Gui::attachWindow(m_graphics->window()->sdlWindow(), m_graphics->window()->glContext());
    } else {
        Gui::init(Vec2(static_cast<float>(m_options.width), static_cast<float>(m_options.height)));
    }

    m_engine->addSystem<InputSystem>();
    Input::state().setDesktopEmulation(true);
    m_engine->addSystem<HttpSystem>();
    m_engine->addSystem<ServicesSystem>();
    m_engine->addSystem<PhysicsSystem>();
    m_engine->addSystem<UiSystem>();
    m_engine->addSystem<TweenEngineSystem>();
    m_engine->addSystem<AnimationEngineSystem>();
    m_engine->addSystem<AudioSystem>(!m_options.headless && !m_options.offscreen);
    if (drawing) {
        m_engine->addSystem<RenderSystem>(*m_graphics);
        m_engine->addSystem<UiRenderSystem>(*m_graphics);
    }
    m_engine->addSystem<GuiSystem>();
    if (drawing) m_engine->addSystem<PresentSystem>(*m_graphics);

    if (!m_options.script.empty()) {
        m_scriptInput = std::make_unique<ScriptedInput>();
        Input::state().attachScript(m_scriptInput.get());
        Graphics* g = drawing ? m_graphics.get() : nullptr;
        m_script = m_engine->addSystem<ScriptRunner>(
            std::move(script.lines), m_options.script, *m_scriptInput,
            [g](const std::string& path) { return g && !g->isNull() && g->renderer().saveScreenshot(path); });
    }

    registerScenes(m_options);
    std::string first = m_options.scene.empty() ? "boot" : m_options.scene;
    if (!SceneManager::hasScene(first)) {
        Log::errorf("There is no scene called '{}'", first);
        return false;
    }
    m_started = m_engine->loadSceneNow(first);
    return m_started;
}

void installLeavingSave(engine::Engine& engine) {
    // The store saves when the game loses focus, goes to the background and quits. Coins earned outside a
    // run wait in the save data's cache until stored: they are stored first, here and nowhere else.
    engine.addApplicationEventHandler([](engine::AppEvent) {
        SaveData::SaveCoins();
        engine::Prefs::save();
        // Out of play, the journal is copied back at no cost to a frame.
        engine::Prefs::checkpoint();
    });
}

int GameHost::run() {
    if (!m_started && !startUp()) return m_exitCode;
    int exitCode = 0;
    int frame = 0;
    while (!engine::App::quitRequested() && (m_options.frames < 0 || frame < m_options.frames)) {
        m_engine->step(m_options.dt > 0 ? m_options.dt : -1.0f);
        ++frame;
    }
    // A screenshot asked for and not written is a failed run, whatever the reason.
    if (!m_options.screenshot.empty()) {
        if (!m_graphics || m_graphics->isNull()) {
            engine::Log::error("No screenshot: nothing was drawn (headless run)");
            exitCode = 1;
        } else if (!m_graphics->renderer().saveScreenshot(m_options.screenshot)) {
            engine::Log::errorf("Screenshot '{}' could not be written", m_options.screenshot);
            exitCode = 1;
        }
    }
    // Progress that never reached the disk is a failure too, said once more at the end.
    if (!engine::Prefs::save()) {
        if (auto status = engine::Prefs::saveStatus(); !status.canSave)
            engine::Log::errorf("This run's progress was not saved: {}", status.reason);
        exitCode = 1;
    }
    if (m_script && !m_script->finished()) m_script->fail("the run ended before the script did");
    // The boot scene could not open the game.
    if (!LoadGame::FatalMessage().empty()) return 1;
    // The packaged level files are part of the game: without them it cannot run, and says why.
    if (const std::string& fatal = LevelLoadFailure::FatalMessage(); !fatal.empty()) {
        engine::Log::error(fatal);
        return 1;
    }
    // A script that failed says so with its own code; otherwise the run's own result stands.
    if (m_script) {
        int scriptCode = m_script->exitCode().value_or(0);
        if (scriptCode != 0) return scriptCode;
    }
    return exitCode;
}

} // namespace app
