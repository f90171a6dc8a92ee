// Scripted runs: a script of UI clicks, keys, swipes, waits and expectations played on game frames.
//
//     # comments and blank lines are skipped; one command a line, arguments split at spaces,
//     # "double quotes" keep spaces (\" and \\ inside them)
//     until-active MenuMain2/playBtn 10s
//     click MenuMain2/playBtn
//     expect-text MenuDeath//CoinsLabel "^[0-9]+$"
//
// Commands come from one table (ScriptCommands): the engine's own (wait, until-*, click, key, hold,
// swipe, tap, doubletap, expect-active/-inactive/-text, screenshot, dump-ui, quit) are added by
// ScriptCommands::addBuiltins(); other modules add theirs with ScriptCommands::add before the script is
// parsed (the game adds expect-save, the level editor its gui- commands). Paths are the UI driver's;
// "Screen//name" is the first active descendant called name at any depth below Screen. A key is named
// ("comma", "f5", "a") or a chord joined by '+' ("shift+p"), whose first keys are held while the last is
// pressed.
#pragma once

#include "engine/core/engine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInput;
class UiDriver;

struct ScriptLine {
    int number = 0;                // 1-based line in the file
    std::string text;              // the line as written, trimmed
    std::string command;           // the first word
    std::vector<std::string> args; // the rest, unquoted
};

// What a command's step answers each frame.
struct ScriptStep {
    enum class Status { Done, Running, Failed };
    Status status = Status::Done;
    std::string reason;
    static ScriptStep done() { return {}; }
    static ScriptStep running() { return {Status::Running, {}}; }
    static ScriptStep fail(std::string why) { return {Status::Failed, std::move(why)}; }
};

class ScriptRunner;

// What a command sees while it runs.
struct ScriptContext {
    ScriptRunner& runner;
    const ScriptLine& line;
    UiDriver& ui;
    ScriptedInput& input;
    int64_t framesInCommand = 0; // 0 on the command's first frame
    double secondsInCommand = 0; // game time since the command started
    // The path with any "Screen//name" resolved to the UI driver's full path; the path itself when
    // nothing matches (the driver then says what is missing).
    std::string resolve(std::string_view path) const;
};

struct ScriptCommand {
    std::string name;
    int minArgs = 0;
    int maxArgs = 0;
    std::string usage; // "click PATH"
    // Checked when the script is parsed (after the argument count); an empty answer means fine.
    std::function<std::string(const std::vector<std::string>& args)> check;
    // Called once a frame until it answers Done or Failed.
    std::function<ScriptStep(ScriptContext& context)> step;
};

class ScriptCommands {
public:
    // Adds or replaces a command.
    static void add(ScriptCommand command);
    static const ScriptCommand* find(std::string_view name);
    static void addBuiltins();
    static void reset();

    // Helpers for commands: "2.5s" -> 2.5 (false when not seconds); a whole number of frames.
    static bool parseSeconds(std::string_view text, double& seconds);
    static bool parseFrames(std::string_view text, int64_t& frames);
    // Regular expressions (ECMAScript, searched anywhere in the text, at most MAX_PATTERN_LENGTH
    // characters): why a pattern is unusable (empty when fine), and whether a text matches one.
    static constexpr size_t MAX_PATTERN_LENGTH = 1000;
    static std::string regexError(const std::string& pattern);
    static bool matches(const std::string& text, const std::string& pattern);
};

struct ScriptParseResult {
    std::vector<ScriptLine> lines;
    std::string error; // "FILE:LINE: reason"; empty when it parsed
    explicit operator bool() const { return error.empty(); }
};

// Errors and failures show the script's text with control characters escaped (engine::printable): a line
// of the file never acts on the terminal it is reported to.
ScriptParseResult parseScript(std::string_view text, std::string_view fileName);
// Only a regular file of at most MAX_SCRIPT_BYTES: a FIFO or a device is refused unread.
inline constexpr size_t MAX_SCRIPT_BYTES = 1 << 20;
ScriptParseResult loadScript(const std::string& path);
// The script path "Screen//name" resolved against the live objects; none when nothing matches.
std::optional<std::string> resolveScriptPath(std::string_view path);
// Every active widget's path and text, one a line ("path\ttext").
std::string dumpUi();

// Plays a parsed script, one step a frame after the frame's routines. When it ends: exitCode() is 0 (all
// done, or quit), or 3 after a failure (the failure is printed to stderr as FILE:LINE: COMMAND: reason).
class ScriptRunner final : public EngineSystem {
public:
    using Screenshot = std::function<bool(const std::string& path)>;
    ScriptRunner(std::vector<ScriptLine> lines, std::string fileName, ScriptedInput& input,
                 Screenshot screenshot = {});
    ~ScriptRunner() override;

    const char* systemName() const override { return "script"; }
    void postRoutines() override;

    bool finished() const { return m_finished; }
    std::optional<int> exitCode() const { return m_exitCode; }
    const std::string& failure() const { return m_failure; }
    // Ends the script as failed (the run stopped before the script did).
    void fail(std::string_view reason);
    // Ends the script with exit code 0 and asks the game to quit.
    void quit();
    bool takeScreenshot(const std::string& path) { return m_screenshot && m_screenshot(path); }

private:
    std::vector<ScriptLine> m_lines;
    std::string m_file;
    ScriptedInput& m_input;
    Screenshot m_screenshot;
    std::unique_ptr<UiDriver> m_ui;
    size_t m_index = 0;
    int64_t m_frames = 0;
    double m_seconds = 0;
    bool m_finished = false;
    std::optional<int> m_exitCode;
    std::string m_failure;
};

} // namespace engine
