// GameHost: brings the engine and its systems up for a run of the game, runs the frame loop and takes it
// all down again, saving what must be saved.
#pragma once

#include "app/command_line.h"

#include <memory>

namespace engine {
class Engine;
class Graphics;
class ScriptedInput;
class ScriptRunner;
} // namespace engine

namespace app {

class GameHost {
public:
    explicit GameHost(const Options& options);
    ~GameHost();

    // Returns the process exit code.
    int run();
    engine::Engine& engine() { return *m_engine; }
    bool startUp();

private:
    Options m_options;
    std::unique_ptr<engine::Graphics> m_graphics;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::ScriptedInput> m_scriptInput;
    engine::ScriptRunner* m_script = nullptr; // owned by the engine
    bool m_started = false;
    int m_exitCode = 1; // when startUp fails
};

// The script commands that know the game (expect-save), beside the engine's own.
void addGameScriptCommands();

// The save when the game loses focus, goes to the background or quits: the coins, then the store.
void installLeavingSave(engine::Engine& engine);

// Registers the scenes of the game ("main", ...).
void registerScenes(const Options& options);

} // namespace app
