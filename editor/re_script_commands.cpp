/*
 * Registers two script commands that drive the GUI by widget label, one clicking and one typing.
 * Both share guiStep, which is called repeatedly until it reports done or failure.
 */
#include "editor/re_script_commands.h"

#include "engine/gui/gui.h"
#include "engine/gui/gui_driver.h"
#include "engine/script/script.h"

#include <string>

namespace {

// Waits for the widget to be drawn, queues the driver's steps once, then waits for them to be played.
engine::ScriptStep guiStep(engine::ScriptContext& ctx, int limitArg, bool typing) {
    // limitArg is the index of the optional time: in "gui-type Name Bob 5s" the arguments are
    // Name, Bob and 5s, so index 2 holds the limit.
    const auto& args = ctx.line.args;
    double limit = 10;
    if (static_cast<int>(args.size()) > limitArg) engine::ScriptCommands::parseSeconds(args[limitArg], limit);
    // The command's own state: whether its steps are queued. A fresh command starts at frame 0.
    static int64_t queuedAtLine = -1;
    // Without this reset, a later command on the same line number would pass for already queued.
    if (ctx.framesInCommand == 0) queuedAtLine = -1;
    // Once queued, the steps are no longer bound by the time limit; the command ends when the
    // driver is idle.
    if (queuedAtLine == ctx.line.number)
        return engine::GuiDriver::idle() ? engine::ScriptStep::done() : engine::ScriptStep::running();
    std::string why;
    bool queued =
        typing ? engine::GuiDriver::type(args[0], args[1], &why) : engine::GuiDriver::click(args[0], &why);
    if (queued) {
        queuedAtLine = ctx.line.number;
        return engine::ScriptStep::running();
    }
    // Tested after the attempt, so the widget gets one try even with no time left.
    if (ctx.secondsInCommand >= limit) return engine::ScriptStep::fail(why);
    return engine::ScriptStep::running();
}

// Returns the error text, or an empty string when the time is valid or left out.
std::string checkLimit(const std::vector<std::string>& args, size_t at) {
    double s = 0;
    if (args.size() > at && !engine::ScriptCommands::parseSeconds(args[at], s))
        return "\"" + args[at] + "\" is not a time in seconds (like 5s)";
    return {};
}

} // namespace

void AddEditorScriptCommands() {
    engine::ScriptCommand click;
    click.name = "gui-click";
    click.minArgs = 1;
    click.maxArgs = 2;
    click.usage = "gui-click LABEL [Ns]";
    click.check = [](const std::vector<std::string>& a) { return checkLimit(a, 1); };
    click.step = [](engine::ScriptContext& ctx) { return guiStep(ctx, 1, false); };
    engine::ScriptCommands::add(std::move(click));

    engine::ScriptCommand type;
    type.name = "gui-type";
    type.minArgs = 2;
    type.maxArgs = 3;
    type.usage = "gui-type LABEL TEXT [Ns]";
    type.check = [](const std::vector<std::string>& a) { return checkLimit(a, 2); };
    type.step = [](engine::ScriptContext& ctx) { return guiStep(ctx, 2, true); };
    engine::ScriptCommands::add(std::move(type));
}
