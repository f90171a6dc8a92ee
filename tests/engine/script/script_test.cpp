/*
 * Checks the script language from its text to the frames it plays. parseScript and loadScript turn
 * a text or a file into numbered lines or one error, and a ScriptRunner added to a headless engine
 * carries those lines out; its exit code and failure text are what the tests read. The table of
 * commands is shared, and parsing looks words up in it, so the fixture refills it before each
 * test. Most playing goes through play(), which boots the small scene of buildMenu, while the key
 * test boots a harness of its own for each key.
 */
#include "engine/script/script.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;

namespace {

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptCommands::reset();
        ScriptCommands::addBuiltins();
    }
    // Clearing the commands here matters for OtherModulesAddCommands: its command holds a
    // reference to a local of that test and must not outlive it.
    void TearDown() override {
        ScriptCommands::reset();
        App::resetForTests();
    }
};

TEST_F(ScriptTest, ParseErrorsNameTheLine) {
    struct Case {
        std::string script;
        const char* error; // the start of the message after "t.txt:"
    };
    // Compiled by recursion, this one overflowed the stack.
    const std::string deep =
        "expect-text A \"" + std::string(8000, '(') + "a" + std::string(8000, ')') + "\"\n";
    const Case cases[] = {
        {"wait 1\nfly away\n", "2: unknown command \"fly\""},
        {"click\n", "1: usage: click PATH"},
        {"click A B\n", "1: usage: click PATH"},
        {"wait soon\n", "1: wait: wait takes frames"},
        {"wait -3\n", "1: wait: wait takes frames"},
        {"# c\n\nuntil-active A 10\n", "3: until-active: the limit must be seconds"},
        {"expect-text A \"(\"\n", "1: expect-text: bad regular expression"},
        {"expect-text A \"open\n", "1: a quote is not closed"},
        {deep, "1: expect-text: bad regular expression: longer than 1000 characters"},
        {"until-text A \"" + std::string(1001, 'a') + "\"\n",
         "1: until-text: bad regular expression: longer"},
        {"key Hyper\n", "1: key: unknown key \"Hyper\""},
        {"key shift+\n", "1: key: unknown key \"shift+\""},
        {"key +p\n", "1: key: unknown key \"+p\""},
        {"hold shift+hyper 1s\n", "1: hold: unknown key \"shift+hyper\""},
        {"hold space 10\n", "1: hold: hold takes seconds"},
        {"swipe sideways\n", "1: swipe: swipe takes left, right, up or down"},
    };
    for (const auto& c : cases) {
        ScriptParseResult r = parseScript(c.script, "t.txt");
        EXPECT_FALSE(r) << c.script;
        EXPECT_EQ(r.error.rfind(std::string("t.txt:") + c.error, 0), 0u) << r.error;
        // An error leaves no lines behind, even where earlier ones were good, as "wait 1" is in
        // the first case; half a script can never be handed to a runner.
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST_F(ScriptTest, ParsesWordsQuotesAndComments) {
    ScriptParseResult r =
        parseScript("  # a comment\r\nexpect-text Menu//Title \"You earned \\\"1000\\\" Coins\"  # why\n"
                    "wait 2.5s\nkey F5\n\n",
                    "t.txt");
    ASSERT_TRUE(r) << r.error;
    // Five lines of text give three commands: the comment and the blank line add none but still
    // count, so expect-text is number 2. The quotes keep the spaces in one argument, and an
    // escaped quote inside them becomes a plain one.
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].number, 2);
    EXPECT_EQ(r.lines[0].args, (std::vector<std::string>{"Menu//Title", "You earned \"1000\" Coins"}));
    EXPECT_EQ(r.lines[1].number, 3);
    EXPECT_EQ(r.lines[2].command, "key");
}

// Canvas/Menu: Panel/Inner/Go (a button that, when clicked, sets Menu/Status to "went"), Menu/Status.
void buildMenu(Scene&) {
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    Widget* menu = createWidget("Menu", root->transform(), {640, 1133});
    Widget* panel = createWidget("Panel", menu->transform(), {640, 600});
    Widget* inner = createWidget("Inner", panel->transform(), {400, 400});
    Widget* go = createWidget("Go", inner->transform(), {200, 80});
    Button* b = go->gameObject()->addComponent<Button>();
    GameObject* status = GameObject::create("Status", menu->transform());
    status->transform()->setLocalPosition({0, 400, 0});
    status->addComponent<Label>()->setText("waiting");
    // The label is looked up by its path when the click comes, so the handler keeps no pointer
    // into the scene.
    b->onClick.connect([] { findObject("Canvas/Menu/Status")->getComponent<Label>()->setText("went"); });
}

// What is left of a run, copied out because the runner belongs to the harness's engine and goes
// with it when play() returns.
struct Played {
    std::optional<int> exitCode;
    std::string failure;
    int64_t frames = 0;
};

// Plays a script on the menu scene until it finishes; the cap of 5000 keeps one that never does
// from hanging the tests. The scene is booted before the runner is added, so the first line
// already finds the menu.
Played play(const char* text) {
    HeadlessHarness h;
    SceneManager::registerScene("script-menu", buildMenu);
    h.boot("script-menu");
    ScriptParseResult parsed = parseScript(text, "t.txt");
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After an
    // error the runner simply gets an empty list.
    EXPECT_TRUE(parsed) << parsed.error;
    auto* runner = h.engine().addSystem<ScriptRunner>(std::move(parsed.lines), "t.txt", h.input());
    h.stepUntil([&] { return runner->finished(); }, 5000);
    return {runner->exitCode(), runner->failure(), h.frame()};
}

TEST_F(ScriptTest, PlaysClicksWaitsAndDeepPaths) {
    // The double slash reaches Go through Panel and Inner, where a single one names a direct
    // child. The last line would fail, as there is no object called Nothing, so an exit code of 0
    // also shows that quit stops the script.
    Played p = play("expect-text Menu/Status ^waiting$\n"
                    "wait 10\n"
                    "click Menu//Go\n"
                    "until-text Menu/Status went 1s\n"
                    "expect-active Menu//Inner/Go\n"
                    "wait 1s\n"
                    "quit\n"
                    "expect-active Nothing\n");
    EXPECT_EQ(p.exitCode, 0) << p.failure;
    // Ten frames for "wait 10" and sixty for "wait 1s" at 60 frames a second.
    EXPECT_GE(p.frames, 70);
}

TEST_F(ScriptTest, FailuresNameTheFileLineCommandAndReason) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // An expect command judges at once, while an until command keeps looking and gives up at its
    // limit, here 0.5 s. For Menu//Go the reason gives the full path of the object that was found,
    // not the short form in the script.
    const Case cases[] = {
        {"wait 2\nexpect-text Menu/Status went\n",
         "t.txt:2: expect-text Menu/Status went: the text is \"waiting\""},
        {"until-active Menu/Nope 0.5s\n",
         "t.txt:1: until-active Menu/Nope 0.5s: not reached within 0.5 s (there is no "
         "Menu/Nope)"},
        {"click Menu/Missing\n", "t.txt:1: click Menu/Missing: "},
        {"expect-inactive Menu//Go\n", "t.txt:1: expect-inactive Menu//Go: Menu/Panel/Inner/Go is active"},
    };
    for (const auto& c : cases) {
        Played p = play(c.script);
        // 3 marks a failed line, apart from the 0 of a script that ran through.
        EXPECT_EQ(p.exitCode, 3) << c.script;
        EXPECT_EQ(p.failure.rfind(c.failure, 0), 0u) << p.failure;
    }
}

TEST_F(ScriptTest, ReportsShowControlCharactersEscaped) {
    // A line of the file must not act on the terminal it is reported to (here: clear the screen).
    ScriptParseResult r = parseScript("wait 1\n\x1b[2J\x1b]0;pwned\x07 now\n", "t.txt");
    // The command is the first word only, so " now" is not repeated. The doubled backslashes
    // expect the escape spelled out as visible characters.
    EXPECT_EQ(r.error, "t.txt:2: unknown command \"\\x1b[2J\\x1b]0;pwned\\x07\"");
    // The same bytes by way of the runner: as a quoted pattern they parse, and the line fails only
    // when the text does not match.
    Played p = play("expect-text Menu/Status \"\x1b=red\x07\"\n");
    EXPECT_EQ(p.exitCode, 3);
    // Looks through the whole message, so the reason after the command may not carry a raw escape
    // byte either.
    EXPECT_EQ(p.failure.find('\x1b'), std::string::npos) << p.failure;
    EXPECT_EQ(p.failure.rfind("t.txt:1: expect-text Menu/Status \"\\x1b=red\\x07\": ", 0), 0u) << p.failure;
}

TEST_F(ScriptTest, OnlyARegularFileOfAtMostTheLimitIsLoaded) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // One byte over the limit, and all of it a comment, so nothing but the size can be the reason
    // for refusing it.
    const std::string big = dir.write("big.txt", std::string(MAX_SCRIPT_BYTES + 1, '#'));
    const std::string fine = dir.write("fine.txt", "wait 1\nquit\n");
    struct Case {
        std::string path;
        const char* said; // empty: it loads
    };
    const Case cases[] = {
        {fine, ""},
        {dir.file("fifo"), "is a FIFO, not a regular file"}, // opened blocking, this never returned
        {"/dev/zero", "is a character device"},              // read whole, this ate all memory
        {dir.path(), "is a folder"},
        {big, "is larger than 1 MiB"},
        {dir.file("none.txt"), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptParseResult r = loadScript(c.path);
        if (!*c.said) {
            EXPECT_TRUE(r) << r.error;
            EXPECT_EQ(r.lines.size(), 2u);
            continue;
        }
        EXPECT_FALSE(r);
        // The path has to be in the message too, as the reason alone would not tell which file was
        // meant.
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.said), std::string::npos) << r.error;
    }
}

TEST_F(ScriptTest, OtherModulesAddCommands) {
    int ran = 0;
    ScriptCommand c;
    c.name = "count";
    c.minArgs = c.maxArgs = 0;
    c.usage = "count";
    // Done on the first call, so each of the two lines adds exactly one to `ran`.
    c.step = [&ran](ScriptContext&) {
        ++ran;
        return ScriptStep::done();
    };
    ScriptCommands::add(c);
    Played p = play("count\ncount\n");
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_EQ(ran, 2);
}

} // namespace

namespace {

// Writes into Menu/Status the keys pressed this frame, by script name, with "shift+" while Shift is held.
class KeyRecorder : public Component {
public:
    static constexpr const char* TYPE_NAME = "KeyRecorder";
    void Update() override {
        struct Named {
            Key key;
            const char* name;
        };
        static constexpr Named KEYS[] = {{Key::Comma, "comma"},
                                         {Key::Period, "period"},
                                         {Key::Minus, "minus"},
                                         {Key::Equals, "equals"},
                                         {Key::LeftBracket, "leftbracket"},
                                         {Key::RightBracket, "rightbracket"},
                                         {Key::P, "p"}};
        for (const Named& k : KEYS)
            if (Input::getKeyDown(k.key)) {
                // getKeyDown is true for the frame of the press and getKey while a key is held, so
                // Shift must already be down in the very frame P is pressed for the chord to be
                // seen.
                const bool shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
                findObject("Canvas/Menu/Status")
                    ->getComponent<Label>()
                    ->setText(std::string(shift ? "shift+" : "") + k.name);
            }
    }
};

} // namespace

TEST_F(ScriptTest, KeysByNameAndChordsReachTheGameInOneFrame) {
    SceneManager::registerScene("script-keys", [](Scene& scene) {
        buildMenu(scene);
        GameObject::create("Recorder")->addComponent<KeyRecorder>();
    });
    for (const char* name :
         {"comma", "period", "minus", "equals", "leftbracket", "rightbracket", "shift+p"}) {
        // A fresh harness for each name, so no key state or label text is carried over from the
        // one before.
        HeadlessHarness h;
        h.boot("script-keys");
        // For shift+p this gives: key shift+p, expect-text "^shift\+p$", key p, expect-text ^p$.
        // The plus is escaped because a regular expression would take it as a repeat. The second
        // press shows that the chord let go of Shift; were it still held, the label would read
        // "shift+p" again.
        const std::string text = std::string("key ") + name + "\nexpect-text Menu/Status \"^" +
                                 (std::string(name) == "shift+p" ? "shift\\+p" : name) +
                                 "$\"\nkey p\nexpect-text Menu/Status ^p$\n";
        ScriptParseResult parsed = parseScript(text, "t.txt");
        ASSERT_TRUE(parsed) << parsed.error;
        auto* runner = h.engine().addSystem<ScriptRunner>(std::move(parsed.lines), "t.txt", h.input());
        h.stepUntil([&] { return runner->finished(); }, 200);
        EXPECT_EQ(runner->exitCode(), 0) << name << ": " << runner->failure();
    }
}
