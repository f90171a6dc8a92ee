// GCC 12 reports std::regex's inlined std::function members as maybe-uninitialized at -O1 (the sanitizer
// build); nothing is. Set before any include so that the library's headers are covered too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/script/script.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/regular_file.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/widget.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <regex>

namespace engine {
namespace {

// Game seconds an until-* command waits when its line gives no limit. limitOf() starts from this
// value.
constexpr double kDefaultLimit = 30.0;

// Built on first use, so a command can be added even during static initialisation of another
// source file. The transparent std::less<> lets find() look up a string_view without making a
// string.
std::map<std::string, ScriptCommand, std::less<>>& table() {
    static std::map<std::string, ScriptCommand, std::less<>> t;
    return t;
}

struct KeyName {
    const char* name;
    Key key;
};

// Names must be lower case, because keyByName() lowers its input before comparing, and must hold
// no '+', because chordByName() splits there. Two names may share a key, as "return" and "enter"
// do.
constexpr KeyName kKeyNames[] = {
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"escape", Key::Escape},
    {"back", Key::AndroidBack},
    {"space", Key::Space},
    {"return", Key::Return},
    {"enter", Key::Return},
    {"tab", Key::Tab},
    {"backspace", Key::Backspace},
    {"delete", Key::Delete},
    {"home", Key::Home},
    {"end", Key::End},
    {"shift", Key::LeftShift},
    {"ctrl", Key::LeftCtrl},
    {"alt", Key::LeftAlt},
    {"pageup", Key::PageUp},
    {"pagedown", Key::PageDown},
    {"comma", Key::Comma},
    {"period", Key::Period},
    {"minus", Key::Minus},
    {"equals", Key::Equals},
    {"leftbracket", Key::LeftBracket},
    {"rightbracket", Key::RightBracket},
};

// Ignores case. Letters, digits and function keys are computed as offsets, which relies on Key
// keeping A to Z, Num0 to Num9 and F1 to F12 consecutive and in order. Other names come from
// kKeyNames.
std::optional<Key> keyByName(std::string_view name) {
    std::string n(name);
    for (auto& c : n)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    // A lone "f" has already returned as a letter. "F12" parses to 12 and gives F1 + 11. "f13" and
    // "f1x" fail the range or full-length test, fall through to the table and match nothing.
    if (n.size() >= 2 && n[0] == 'f') {
        int f = 0;
        auto [p, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        if (ec == std::errc() && p == n.data() + n.size() && f >= 1 && f <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
    }
    for (const auto& k : kKeyNames)
        if (n == k.name) return k.key;
    return std::nullopt;
}

// "shift+p": the modifiers, then the key they are held with. None when any part names no key or a part
// is empty ("shift+", "+p").
struct Chord {
    std::vector<Key> modifiers;
    Key key = Key::None;
};

// Takes one part per pass. For "shift+p" the first pass finds '+' at 5, stores LeftShift as a
// modifier and drops six characters; the second finds no '+' and makes P the key. An empty part
// ends the loop with none, since keyByName("") matches nothing.
std::optional<Chord> chordByName(std::string_view name) {
    Chord chord;
    while (true) {
        const size_t plus = name.find('+');
        std::optional<Key> k = keyByName(name.substr(0, plus));
        if (!k) return std::nullopt;
        if (plus == std::string_view::npos) {
            chord.key = *k;
            return chord;
        }
        chord.modifiers.push_back(*k);
        name.remove_prefix(plus + 1);
    }
}

// The modifiers go down with the key on its first frame and up with it when it is released, so a game
// that tests "Shift held and P pressed" in one frame sees both.
void pressChord(ScriptedInput& input, int64_t frame, const Chord& chord, int holdFrames) {
    for (Key m : chord.modifiers)
        input.keyDown(frame, m);
    input.keyPress(frame, chord.key, holdFrames);
    // The max keeps the release at least one frame after the press. With frame 101 and holdFrames
    // 30 the modifiers go up at 131, in the reverse of the order they went down.
    const int64_t up = frame + std::max(1, holdFrames);
    for (auto m = chord.modifiers.rbegin(); m != chord.modifiers.rend(); ++m)
        input.keyUp(up, *m);
}

std::string checkRegex(const std::string& pattern) {
    return ScriptCommands::regexError(pattern);
}

bool matches(const std::string& text, const std::string& pattern) {
    return ScriptCommands::matches(text, pattern);
}

// The optional limit argument of until-* commands.
std::string checkLimit(const std::vector<std::string>& args, size_t index) {
    // A missing limit is accepted, since limitOf() then supplies the default.
    double s = 0;
    if (args.size() > index && !ScriptCommands::parseSeconds(args[index], s))
        return "the limit must be seconds, like 10s";
    return {};
}

double limitOf(const ScriptLine& line, size_t index) {
    double s = kDefaultLimit;
    // The result can be ignored: parseSeconds() leaves s alone on failure, so the default stands,
    // and checkLimit() has already refused a malformed limit when the script was parsed.
    if (line.args.size() > index) ScriptCommands::parseSeconds(line.args[index], s);
    return s;
}

std::string secondsText(double s) {
    // %g drops trailing zeros, so messages read "10" or "0.5" rather than "10.000000".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

using Condition = std::function<bool(ScriptContext&, std::string& why)>;

// until-*: waits for the condition, failing when the limit of game time runs out.
ScriptCommand untilCommand(std::string name, int args, std::string usage, Condition condition) {
    ScriptCommand c;
    c.name = std::move(name);
    c.minArgs = args;
    // One more than the required arguments, for the optional limit. It sits right after them, so
    // its index equals args: 1 for until-active, 2 for until-text.
    c.maxArgs = args + 1;
    c.usage = std::move(usage);
    size_t limitIndex = static_cast<size_t>(args);
    c.check = [limitIndex, args](const std::vector<std::string>& a) {
        // Two required arguments means PATH REGEX, so args also decides whether a[1] is checked as
        // a pattern. A new two-argument condition that takes no pattern would need this changed.
        if (args == 2) {
            if (std::string e = checkRegex(a[1]); !e.empty()) return e;
        }
        return checkLimit(a, limitIndex);
    };
    c.step = [condition, limitIndex](ScriptContext& ctx) {
        std::string why;
        // The condition is tested before the limit, so one that comes true on the very frame the
        // time runs out still succeeds, and a limit of 0s still gets one test. On failure, why
        // describes the state seen in that last test.
        if (condition(ctx, why)) return ScriptStep::done();
        double limit = limitOf(ctx.line, limitIndex);
        if (ctx.secondsInCommand >= limit)
            return ScriptStep::fail("not reached within " + secondsText(limit) + " s (" + why + ")");
        return ScriptStep::running();
    };
    return c;
}

// expect-*: the condition must hold now.
ScriptCommand expectCommand(std::string name, int args, std::string usage, Condition condition) {
    ScriptCommand c;
    c.name = std::move(name);
    c.minArgs = c.maxArgs = args;
    c.usage = std::move(usage);
    // As in untilCommand(), two arguments mean that the second is a pattern. Checking it here
    // reports a bad one when the script is parsed instead of midway through the run.
    if (args == 2) c.check = [](const std::vector<std::string>& a) { return checkRegex(a[1]); };
    c.step = [condition](ScriptContext& ctx) {
        std::string why;
        return condition(ctx, why) ? ScriptStep::done() : ScriptStep::fail(why);
    };
    return c;
}

bool isActive(ScriptContext& ctx, std::string& why) {
    // Resolved again on every step, so an until-active line with a "//" path can find an object
    // that only appears while it waits.
    std::string path = ctx.resolve(ctx.line.args[0]);
    if (ctx.ui.active(path)) return true;
    why = ctx.ui.find(path) ? path + " is inactive" : "there is no " + ctx.line.args[0];
    return false;
}

bool isInactive(ScriptContext& ctx, std::string& why) {
    std::string path = ctx.resolve(ctx.line.args[0]);
    // Existence is not required: any path that active() denies passes, and a mistyped one is not
    // reported.
    if (!ctx.ui.active(path)) return true;
    why = path + " is active";
    return false;
}

bool hasText(ScriptContext& ctx, std::string& why) {
    std::string path = ctx.resolve(ctx.line.args[0]);
    std::string text = ctx.ui.text(path);
    // find() is asked as well as the text, so that a missing object cannot satisfy a pattern that
    // accepts empty text, such as ".*".
    if (ctx.ui.find(path) && matches(text, ctx.line.args[1])) return true;
    why = ctx.ui.find(path) ? "the text is \"" + text + "\"" : "there is no " + ctx.line.args[0];
    return false;
}

Vec2 screenSize() {
    return Vec2(static_cast<float>(App::screenWidth()), static_cast<float>(App::screenHeight()));
}

ScriptCommand simple(std::string name, int minArgs, int maxArgs, std::string usage,
                     std::function<ScriptStep(ScriptContext&)> step,
                     std::function<std::string(const std::vector<std::string>&)> check = {}) {
    ScriptCommand c;
    c.name = std::move(name);
    c.minArgs = minArgs;
    c.maxArgs = maxArgs;
    c.usage = std::move(usage);
    c.check = std::move(check);
    c.step = std::move(step);
    return c;
}

// Scheduled input lands in the next frame; the command waits until it has been played.
ScriptStep afterInput(ScriptContext& ctx, int64_t frames) {
    // framesInCommand is 0 on the step that schedules the input. For a key sent at frame F, the
    // press is at F+1, the release at F+2, and a wait of 2 ends the command at F+2.
    return ctx.framesInCommand >= frames ? ScriptStep::done() : ScriptStep::running();
}

// Names from the object up to, but not including, the nearest ancestor with a Canvas, joined by
// '/'. For Play inside Menu under a canvas this gives "Menu/Play". With no canvas above, the path
// starts at the scene root.
std::string pathOf(const GameObject* o) {
    std::string path = o->name();
    for (const Transform* t = o->transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->getComponent<Canvas>()) break;
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

// Depth-first search below t, which is not itself tested. A child is tested before its
// descendants, and its whole subtree before its next sibling. Inactive children are skipped with
// everything under them, so a hidden duplicate does not shadow a visible one.
GameObject* firstActiveNamed(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        GameObject* o = c->gameObject();
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o;
        if (GameObject* found = firstActiveNamed(c, name)) return found;
    }
    return nullptr;
}

} // namespace

// Falls back to the path as written when it cannot be resolved, so the command that uses it
// reports the missing object in its own way.
std::string ScriptContext::resolve(std::string_view path) const {
    auto r = resolveScriptPath(path);
    return r ? *r : std::string(path);
}

// Expands "//", which stands for any depth. With "Shop//Buy/Label", the screen is "Shop", first is
// "Buy" and tail is "/Label"; if Buy is found at Shop/Panel/Buy, the result is
// "Shop/Panel/Buy/Label". Only the first name after "//" is searched for, and the tail is appended
// without checking that it exists. A path without "//" is returned unchanged.
std::optional<std::string> resolveScriptPath(std::string_view path) {
    auto deep = path.find("//");
    if (deep == std::string_view::npos) return std::string(path);
    UiDriver ui;
    GameObject* screen = ui.find(path.substr(0, deep));
    if (!screen) return std::nullopt;
    std::string_view rest = path.substr(deep + 2);
    std::string_view first = rest.substr(0, rest.find('/'));
    std::string_view tail = first.size() < rest.size() ? rest.substr(first.size()) : std::string_view();
    GameObject* found = firstActiveNamed(screen->transform(), first);
    if (!found) return std::nullopt;
    // Cutting the screen's own path off the found path leaves just the part between them,
    // "/Panel/Buy" in the example, which goes after the screen path as the caller wrote it.
    return std::string(path.substr(0, deep)) + pathOf(found).substr(pathOf(screen).size()) +
           std::string(tail);
}

// Writes one line per active widget: its path, then a tab and its text if it has any label.
// Objects holding a Canvas are left out. A widget's own label wins over one found among its
// children, so a button shows its caption.
std::string dumpUi() {
    std::string out;
    for (Widget* w : findObjectsOfType<Widget>()) {
        GameObject* o = w->gameObject();
        if (!o->activeInHierarchy() || o->getComponent<Canvas>()) continue;
        out += pathOf(o);
        if (Label* l = o->getComponent<Label>())
            out += "\t" + l->text();
        else if (Label* c = o->getComponentInChildren<Label>())
            out += "\t" + c->text();
        out += '\n';
    }
    return out;
}

// Accepts a number followed by 's', such as "2s" or "0.5s", and writes seconds only on success.
// Callers rely on that to keep their defaults.
bool ScriptCommands::parseSeconds(std::string_view text, double& seconds) {
    if (text.size() < 2 || text.back() != 's') return false;
    std::string n(text.substr(0, text.size() - 1));
    char* end = nullptr;
    double v = std::strtod(n.c_str(), &end);
    // The end test refuses leftovers, as in "2xs". Writing !(v >= 0) instead of v < 0 also refuses
    // NaN, for which every comparison is false, and the upper bound refuses infinity.
    if (!end || *end != '\0' || !(v >= 0) || v > 1e6) return false;
    seconds = v;
    return true;
}

// The whole text must be a non-negative integer: from_chars takes no leading space or '+', and the
// pointer test refuses trailing characters. An overflowing number is refused through ec. frames is
// written only on success.
bool ScriptCommands::parseFrames(std::string_view text, int64_t& frames) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < 0) return false;
    frames = v;
    return true;
}

std::string ScriptCommands::regexError(const std::string& pattern) {
    // The standard library compiles a pattern by recursion: thousands of nested groups overflow the stack,
    // and long patterns take seconds. A text check never needs that much.
    if (pattern.size() > MAX_PATTERN_LENGTH)
        return "bad regular expression: longer than " + std::to_string(MAX_PATTERN_LENGTH) + " characters";
    try {
        // Built only to see whether it throws; the compiled pattern is discarded.
        std::regex re(pattern);
    } catch (const std::regex_error& e) {
        return "bad regular expression \"" + pattern + "\": " + e.what();
    }
    return {};
}

// Searches rather than matching the whole text: "Score" is found in "Score: 10", and a script must
// write ^ and $ to pin both ends. Patterns that are too long or malformed count as no match, so no
// regex_error leaves this function.
bool ScriptCommands::matches(const std::string& text, const std::string& pattern) {
    if (pattern.size() > MAX_PATTERN_LENGTH) return false;
    try {
        return std::regex_search(text, std::regex(pattern));
    } catch (const std::regex_error&) {
        return false;
    }
}

void ScriptCommands::add(ScriptCommand command) {
    std::string name = command.name;
    // A command added under an existing name replaces it.
    table()[name] = std::move(command);
}

// The pointer refers into the table. Map nodes stay put when others are added, so it lasts until
// reset() destroys the entry; adding the same name again changes the command behind it.
const ScriptCommand* ScriptCommands::find(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

void ScriptCommands::reset() {
    table().clear();
}

// Must run before parseScript(), which refuses names not in the table. Steps parse their arguments
// again without testing the result, because parseScript() has already run the matching check on
// every accepted line.
void ScriptCommands::addBuiltins() {
    add(simple(
        "wait", 1, 1, "wait N | wait Ns",
        [](ScriptContext& ctx) {
            double s = 0;
            int64_t frames = 0;
            // The seconds form is tried first. "2s" waits on game time, while "10" lacks the 's'
            // and falls through to the frame count. "wait 0" finishes at once, within the same
            // frame.
            if (parseSeconds(ctx.line.args[0], s))
                return ctx.secondsInCommand >= s ? ScriptStep::done() : ScriptStep::running();
            parseFrames(ctx.line.args[0], frames);
            return ctx.framesInCommand >= frames ? ScriptStep::done() : ScriptStep::running();
        },
        [](const std::vector<std::string>& a) {
            double s = 0;
            int64_t f = 0;
            return parseSeconds(a[0], s) || parseFrames(a[0], f) ? std::string()
                                                                 : "wait takes frames (10) or seconds (2s)";
        }));
    add(untilCommand("until-active", 1, "until-active PATH [Ns]", isActive));
    add(untilCommand("until-inactive", 1, "until-inactive PATH [Ns]", isInactive));
    add(untilCommand("until-text", 2, "until-text PATH REGEX [Ns]", hasText));
    add(expectCommand("expect-active", 1, "expect-active PATH", isActive));
    add(expectCommand("expect-inactive", 1, "expect-inactive PATH", isInactive));
    add(expectCommand("expect-text", 2, "expect-text PATH REGEX", hasText));
    add(simple("click", 1, 1, "click PATH", [](ScriptContext& ctx) {
        UiResult r = ctx.ui.click(ctx.resolve(ctx.line.args[0]));
        return r ? ScriptStep::done() : ScriptStep::fail(r.message);
    }));
    // Shared by key and hold. Their steps dereference chordByName() without a test, which is valid
    // only because this check has refused unknown names beforehand.
    auto keyCheck = [](const std::vector<std::string>& a) {
        return chordByName(a[0]) ? std::string() : "unknown key \"" + a[0] + "\"";
    };
    add(simple(
        "key", 1, 1, "key NAME",
        [](ScriptContext& ctx) {
            if (ctx.framesInCommand == 0)
                pressChord(ctx.input, Time::frameCount() + 1, *chordByName(ctx.line.args[0]), 1);
            return afterInput(ctx, 2);
        },
        keyCheck));
    add(simple(
        "hold", 2, 2, "hold NAME Ns",
        [](ScriptContext& ctx) {
            double s = 0;
            parseSeconds(ctx.line.args[1], s);
            // A zero delta, as when time is stopped, would divide by zero below, so a 60 Hz frame
            // is assumed instead.
            float dt = Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60.0f;
            // Rounds to the nearest frame, with at least one. For 0.5s at 1/60 s per frame this is
            // 30: pressed at F+1, released at F+31, and the wait of frames + 1 ends at F+31 too.
            int frames = std::max(1, static_cast<int>(s / dt + 0.5));
            if (ctx.framesInCommand == 0)
                pressChord(ctx.input, Time::frameCount() + 1, *chordByName(ctx.line.args[0]), frames);
            return afterInput(ctx, frames + 1);
        },
        [keyCheck](const std::vector<std::string>& a) {
            double s = 0;
            if (std::string e = keyCheck(a); !e.empty()) return e;
            return parseSeconds(a[1], s) ? std::string() : "hold takes seconds, like 0.5s";
        }));
    add(simple(
        "swipe", 1, 1, "swipe left|right|up|down",
        [](ScriptContext& ctx) {
            const std::string& d = ctx.line.args[0];
            // The last branch can stand for "down" without a test because the check below admits
            // just the four directions.
            SwipeGesture g = d == "left"    ? SwipeGesture::Left
                             : d == "right" ? SwipeGesture::Right
                             : d == "up"    ? SwipeGesture::Up
                                            : SwipeGesture::Down;
            if (ctx.framesInCommand == 0) ctx.input.swipe(Time::frameCount() + 1, g, screenSize());
            return afterInput(ctx, 8);
        },
        [](const std::vector<std::string>& a) {
            return a[0] == "left" || a[0] == "right" || a[0] == "up" || a[0] == "down"
                       ? std::string()
                       : "swipe takes left, right, up or down";
        }));
    add(simple("tap", 0, 0, "tap", [](ScriptContext& ctx) {
        // Scheduled on the first step only; the later steps just wait, so the tap is not repeated
        // each frame. The point is the screen centre, for example (540, 960) on a 1080 by 1920
        // screen.
        if (ctx.framesInCommand == 0) ctx.input.tap(Time::frameCount() + 1, screenSize() * 0.5f);
        return afterInput(ctx, 3);
    }));
    add(simple("doubletap", 0, 0, "doubletap", [](ScriptContext& ctx) {
        if (ctx.framesInCommand == 0) ctx.input.doubleTap(Time::frameCount() + 1, screenSize());
        return afterInput(ctx, 8);
    }));
    add(simple("screenshot", 1, 1, "screenshot FILE", [](ScriptContext& ctx) {
        // A run without drawing gets a note on stderr, not a failure, so the same script also
        // works headless.
        if (!ctx.runner.takeScreenshot(ctx.line.args[0]))
            std::fprintf(stderr, "script: line %d: no screenshot (nothing is drawn in this run)\n",
                         ctx.line.number);
        return ScriptStep::done();
    }));
    add(simple("dump-ui", 0, 0, "dump-ui", [](ScriptContext&) {
        std::string text = dumpUi();
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Flushed at once so that the dump reaches a pipe or file before any later stderr message.
        std::fflush(stdout);
        return ScriptStep::done();
    }));
    add(simple("quit", 0, 0, "quit", [](ScriptContext& ctx) {
        ctx.runner.quit();
        return ScriptStep::done();
    }));
}

ScriptParseResult parseScript(std::string_view text, std::string_view fileName) {
    ScriptParseResult result;
    int number = 0;
    size_t pos = 0;
    // Reads number by reference, so it names the line being parsed. Lines already accepted are
    // cleared, so a failed parse never yields half a script.
    auto error = [&](const std::string& why) {
        result.error = printable(std::string(fileName) + ":" + std::to_string(number) + ": " + why);
        result.lines.clear();
        return result;
    };
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Drops the carriage return of CRLF files, which would otherwise stick to the last
        // argument.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ScriptLine line;
        line.number = number;
        std::vector<std::string> words;
        std::string word;
        bool inWord = false, quoted = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (quoted) {
                if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                    word += raw[++i];
                } else if (c == '"') {
                    quoted = false;
                } else {
                    word += c;
                }
                continue;
            }
            // '#' starts a comment only where a word could begin: "tap # now" is cut, while
            // "Item#2" stays one word.
            if (c == '#' && !inWord) break;
            if (c == ' ' || c == '\t') {
                if (inWord) words.push_back(std::move(word));
                // A moved-from string has unspecified contents, so it is cleared before the next
                // word is gathered.
                word.clear();
                inWord = false;
                continue;
            }
            // Set for an opening quote as well, so "" yields an empty argument instead of
            // vanishing. Quoted and bare parts that touch form one word: Main" Menu" becomes Main
            // Menu.
            inWord = true;
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
        if (quoted) return error("a quote is not closed");
        if (inWord) words.push_back(std::move(word));
        // Blank and comment-only lines yield no command but have been counted, so reported line
        // numbers match the file.
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // The trimmed source line is kept for failure messages, with its quotes and any trailing
        // comment. words is not empty here, so a non-blank character exists and b is valid.
        auto b = raw.find_first_not_of(" \t");
        line.text = std::string(raw.substr(b, raw.find_last_not_of(" \t") - b + 1));
        line.command = words.front();
        line.args.assign(words.begin() + 1, words.end());
        const ScriptCommand* cmd = ScriptCommands::find(line.command);
        if (!cmd) return error("unknown command \"" + line.command + "\"");
        int n = static_cast<int>(line.args.size());
        // The count is tested before check runs, so checks and steps may index their required
        // arguments directly.
        if (n < cmd->minArgs || n > cmd->maxArgs) return error("usage: " + cmd->usage);
        if (cmd->check)
            if (std::string why = cmd->check(line.args); !why.empty())
                return error(line.command + ": " + why);
        result.lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return result;
}

ScriptParseResult loadScript(const std::string& path) {
    RegularFile file = readRegularFile(path, MAX_SCRIPT_BYTES);
    if (file.status != RegularFile::Status::Ok) {
        ScriptParseResult r;
        r.error = printable("cannot use the script: " + file.error);
        return r;
    }
    return parseScript(file.text, path);
}

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, std::string fileName, ScriptedInput& input,
                           Screenshot screenshot)
    : m_lines(std::move(lines)), m_file(std::move(fileName)), m_input(input),
      m_screenshot(std::move(screenshot)) {}

// Defined here, where UiDriver is a complete type, as deleting the driver requires.
ScriptRunner::~ScriptRunner() = default;

// Advances the script, and is meant to be called once per frame. For "wait 2" the first call sees
// 0 frames, the second 1 and the third 2, which finishes it; the next command then starts within
// that same third call.
void ScriptRunner::postRoutines() {
    if (m_finished) return;
    if (!m_ui) m_ui = std::make_unique<UiDriver>();
    // Several commands may finish in one frame: waits and input take frames, checks do not.
    while (m_index < m_lines.size() && !m_finished) {
        const ScriptLine& line = m_lines[m_index];
        // Looked up by name on every step rather than stored, so a command removed by
        // ScriptCommands::reset() fails the script instead of leaving a dangling pointer.
        const ScriptCommand* cmd = ScriptCommands::find(line.command);
        ScriptContext ctx{*this, line, *m_ui, m_input, m_frames, m_seconds};
        ScriptStep step = cmd ? cmd->step(ctx) : ScriptStep::fail("unknown command");
        // The step itself may have ended the run through the runner, so its returned status no
        // longer counts.
        if (m_finished) return; // quit
        if (step.status == ScriptStep::Status::Running) {
            // Counted after the step, so a command's first step sees zero frames and seconds.
            // Steps use that zero to schedule their input just once.
            ++m_frames;
            m_seconds += Time::deltaTime();
            return;
        }
        if (step.status == ScriptStep::Status::Failed) {
            fail(step.reason);
            return;
        }
        ++m_index;
        m_frames = 0;
        m_seconds = 0;
    }
    // Running off the end counts as success, the same as an explicit quit.
    if (!m_finished) quit();
}

void ScriptRunner::fail(std::string_view reason) {
    // The first outcome stands: once finished, neither fail() nor quit() changes the exit code.
    if (m_finished) return;
    const ScriptLine* line = m_index < m_lines.size() ? &m_lines[m_index] : nullptr;
    m_failure = printable(m_file + ":" + std::to_string(line ? line->number : 0) + ": " +
                          (line ? line->text : "(end)") + ": " + std::string(reason));
    std::fprintf(stderr, "%s\n", m_failure.c_str());
    m_finished = true;
    // Nonzero, so whoever started the run can tell a failed script from quit(), which sets 0.
    m_exitCode = 3;
    App::quit();
}

void ScriptRunner::quit() {
    if (m_finished) return;
    m_finished = true;
    m_exitCode = 0;
    App::quit();
}

} // namespace engine
