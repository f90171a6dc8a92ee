// Script commands that read the game's own state.
#include "app/game_host.h"
#include "editor/re_script_commands.h"
#include "engine/prefs/prefs.h"
#include "engine/script/script.h"
#include "foundation/save_data.h"

#include <climits>
#include <string>

namespace app {
namespace {

struct SavedValue {
    const char* name;
    std::string (*read)();
};

template <auto Getter> std::string text() {
    return std::to_string(Getter());
}

// The cached and scrambled values, read through the game's own properties.
constexpr SavedValue kSaved[] = {
    {"Coins", text<&SaveData::Coins>},
    {"Gems", text<&SaveData::Gems>},
    {"Helmet", text<&SaveData::Helmet>},
    {"SuperBoost", text<&SaveData::SuperBoost>},
    {"DeathRocket", text<&SaveData::DeathRocket>},
    {"UnopenedBoxes", text<&SaveData::UnopenedBoxes>},
    {"UnopenedMegaBoxes", text<&SaveData::UnopenedMegaBoxes>},
    {"UnopenedGiftBoxes", text<&SaveData::UnopenedGiftBoxes>},
    {"FurthestDistance", text<&SaveData::FurthestDistance>},
    {"MostCoins", text<&SaveData::MostCoins>},
    {"TotalDistance", text<&SaveData::TotalDistance>},
    {"TotalCoins", text<&SaveData::TotalCoins>},
    {"TotalRuns", text<&SaveData::TotalRuns>},
    {"NumTimesPlayed", text<&SaveData::NumTimesPlayed>},
    {"CurrentCharacter", text<&SaveData::CurrentCharacter>},
    {"CurrentHat", text<&SaveData::CurrentHat>},
};

std::string savedValue(const std::string& name) {
    for (const auto& s : kSaved)
        if (name == s.name) return s.read();
    // Any other key: a scrambled integer or boolean when it has one, else the plain stored text.
    int secure = SaveData::GetIntSecure(name, INT_MIN);
    if (secure != INT_MIN) return std::to_string(secure);
    // A scrambled boolean reads the same whatever the default when it is stored and valid.
    if (SaveData::GetBoolSecure(name, false) == SaveData::GetBoolSecure(name, true))
        return SaveData::GetBoolSecure(name, false) ? "true" : "false";
    if (!engine::Prefs::hasKey(name)) return {};
    std::string plain = engine::Prefs::getString(name);
    return plain.empty() ? std::to_string(engine::Prefs::getInt(name)) : plain;
}

} // namespace

void addGameScriptCommands() {
    AddEditorScriptCommands(); // gui-click, gui-type
    engine::ScriptCommand c;
    c.name = "expect-save";
    c.minArgs = c.maxArgs = 2;
    c.usage = "expect-save NAME REGEX";
    c.check = [](const std::vector<std::string>& a) { return engine::ScriptCommands::regexError(a[1]); };
    c.step = [](engine::ScriptContext& ctx) {
        std::string value = savedValue(ctx.line.args[0]);
        if (engine::ScriptCommands::matches(value, ctx.line.args[1])) return engine::ScriptStep::done();
        return engine::ScriptStep::fail("the saved " + ctx.line.args[0] + " is \"" + value + "\"");
    };
    engine::ScriptCommands::add(std::move(c));
}

} // namespace app
