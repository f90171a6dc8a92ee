/*
 * Supplies the editor's shared looks: text styles, font faces, the guide line material, scaled
 * panel widths and the model path of each obstacle type. Styles and material are function-local
 * statics, built on first use and then shared by every caller. Fonts are found by trying a list of
 * files in order, and InstallFonts registers the results under fixed face names, which is how the
 * selected-label style refers to its face.
 */
#include "editor/re_settings.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/render/material.h"

#include <array>
#include <filesystem>
#include <utility>

namespace {
// The size the editor's GUI text is drawn at on a phone-sized screen (the GUI scales it up on larger ones).
constexpr float EDITOR_FONT_PIXELS = 13.0f;
} // namespace

// The style holds only a view of the face name, which stays valid because SelectedFontName refers
// to a string literal. The face itself has to be registered by InstallFonts.
const REGuiStyle& RESettings::LabelSelectedStyle() {
    static const REGuiStyle style{engine::Color::white(), SelectedFontName};
    return style;
}

const REGuiStyle& RESettings::ButtonRedStyle() {
    // The empty font name selects the GUI's own face, so this style needs no installed font.
    static const REGuiStyle style{engine::Color(1, 0, 0, 1), {}};
    return style;
}

namespace {
// The first file there of: the editor's own (when it names one), the resources' copy of the DejaVu face,
// the system's. Empty when none is.
std::string dejaVuFile(std::string_view file, const std::string& ownFile = {}) {
    const std::string resources = engine::App::resourcesPath();
    const std::string candidates[] = {
        ownFile,
        resources + "/Fonts/" + std::string(file),
        "/usr/share/fonts/truetype/dejavu/" + std::string(file),
    };
    // Passing an error code makes the file check return false instead of throwing when a path
    // can't be examined, so the search moves on to the next candidate.
    std::error_code ec;
    // Order is preference. The empty path is skipped because the plain face passes no file of its
    // own.
    for (const std::string& path : candidates)
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}
} // namespace

// SelectedFontPath has no extension, so it is added here. With resources in /r the search tries
// /r/Editor/Fonts/OpenSans-ExtraBold.ttf, then /r/Fonts/DejaVuSans-Bold.ttf, then the system's
// bold DejaVu file.
std::string RESettings::SelectedFontFile() {
    return dejaVuFile("DejaVuSans-Bold.ttf",
                      engine::App::resourcesPath() + "/" + std::string(SelectedFontPath) + ".ttf");
}

std::string RESettings::PlainFontFile() {
    return dejaVuFile("DejaVuSans.ttf");
}

// The two faces are handled independently, so a missing plain face does not stop the selected one
// from being added. Faces already in the table are left alone, which lets this be called
// repeatedly; a face with no file is looked for, and warned about, again on each call.
void RESettings::InstallFonts() {
    if (!engine::Gui::hasFont(PlainFontName)) {
        const std::string plain = PlainFontFile();
        // The plain face becomes the default only after addFont succeeds, so the default never
        // names a face that failed to load here.
        if (plain.empty())
            engine::Log::warningf("Editor: no file for the face '{}'; the GUI's built-in face stands in",
                                  PlainFontName);
        else if (engine::Gui::addFont(PlainFontName, plain, EDITOR_FONT_PIXELS))
            engine::Gui::setDefaultFont(PlainFontName);
    }
    if (engine::Gui::hasFont(SelectedFontName)) return;
    const std::string file = SelectedFontFile();
    if (file.empty()) {
        engine::Log::warningf("Editor: no file for the face '{}'; selected labels use the plain face",
                              SelectedFontName);
        return;
    }
    engine::Gui::addFont(SelectedFontName, file, EDITOR_FONT_PIXELS);
}

const std::shared_ptr<engine::Material>& RESettings::LineMaterial() {
    // The lambda runs once, on the first call, so the material is fully set up before anyone
    // receives it. All callers share this one object, and a change made through the returned
    // pointer affects every user of it.
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>("Editor Lines", engine::ShadingModel::Unlit);
        // Guides are seen through fog and never hide what stands behind them.
        m->setBlend(engine::BlendMode::Alpha);
        m->setDepthWrite(false);
        m->setFogged(false);
        return m;
    }();
    return material;
}

// Computed on each call, so a changed GUI scale takes effect at once: at scale 2 the toolbox's 75
// becomes 150. The three widths below work the same way.
float RESettings::ToolboxScreenWidth() {
    return ToolboxWidth * engine::Gui::scale();
}
float RESettings::HierarchyScreenWidth() {
    return HierarchyWidth * engine::Gui::scale();
}
float RESettings::InspectorScreenWidth() {
    return InspectorWidth * engine::Gui::scale();
}
float RESettings::ExplorerScreenWidth() {
    return ExplorerWidth * engine::Gui::scale();
}

std::string_view RESettings::ResourceData(std::string_view typeName) {
    // The path can't be derived from the type name: HYDRANT, for example, leads to
    // Obstacles/New/Low_Fence. The array size must be raised along with a new row, or the table
    // does not compile.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 34> TABLE{{
        {"BARRICADE", "Obstacles/Pet_Barricade"},
        {"BENCH", "Obstacles/Pet_Bench"},
        {"FLYING_BIRDS", "Obstacles/Pet_FlyingBirds"},
        {"HYDRANT", "Obstacles/New/Low_Fence"},
        {"POND", "Obstacles/New/Roundabout"},
        {"POST_BOX", "Obstacles/New/PostBox"},
        {"TELEPHONE_LINE", "Obstacles/Pet_TeleophoneLine"},
        {"TRAFFIC_LIGHTS", "Obstacles/Pet_TrafficLights"},
        {"TRASH_CAN", "Obstacles/New/Bin"},
        {"TREE", "Obstacles/Pet_Tree"},
        {"TREE_BRANCH", "Obstacles/Pet_TreeBranch"},
        {"TREE_BRANCH_FLIPPED", "Obstacles/Pet_TreeBranchFlipped"},
        {"WOODEN_LOG", "Obstacles/Pet_WoodenLog"},
        {"BUNTING", "Obstacles/New/Tall_Fence"},
        {"BIRD_NEST", "Obstacles/New/Wool"},
        {"RAMP", "Obstacles/Pet_Ramp"},
        {"TUNNEL", "Obstacles/New/Tunnel"},
        {"HOOP", "Obstacles/Pet_Hoop"},
        {"SIGN_DUCK", "Obstacles/Pet_DuckSign"},
        {"SLIDE", "Obstacles/New/Slide"},
        {"RAMP_BLUE_LONG", "Obstacles/Ramps/Pet_RampBlueLong"},
        {"RAMP_BLUE_LONG_DOWN", "Obstacles/Ramps/Pet_RampBlueLongDown"},
        {"RAMP_BLUE_LONG_PLATFORM", "Obstacles/Ramps/Pet_RampBlueLongPlatform"},
        {"RAMP_BLUE_LONG_UP", "Obstacles/Ramps/Pet_RampBlueLongUp"},
        {"RAMP_BLUE_SMALL", "Obstacles/Ramps/Pet_RampBlueSmall"},
        {"RAMP_BLUE_SMALL_DOWN", "Obstacles/Ramps/Pet_RampBlueSmallDown"},
        {"RAMP_BLUE_SMALL_UP", "Obstacles/Ramps/Pet_RampBlueSmallUp"},
        {"RAMP_PINK_LONG", "Obstacles/Ramps/Pet_RampPinkLong"},
        {"RAMP_PINK_LONG_DOWN", "Obstacles/Ramps/Pet_RampPinkLongDown"},
        {"RAMP_PINK_LONG_PLATFORM", "Obstacles/Ramps/Pet_RampPinkLongPlatform"},
        {"RAMP_PINK_LONG_UP", "Obstacles/Ramps/Pet_RampPinkLongUp"},
        {"RAMP_PINK_SMALL", "Obstacles/Ramps/Pet_RampPinkSmall"},
        {"RAMP_PINK_SMALL_DOWN", "Obstacles/Ramps/Pet_RampPinkSmallDown"},
        {"RAMP_PINK_SMALL_UP", "Obstacles/Ramps/Pet_RampPinkSmallUp"},
    }};
    // The match is exact and case-sensitive, so "tree" finds nothing while "TREE" does. The
    // returned view points at a string literal and does not depend on the caller's typeName.
    for (const auto& [name, path] : TABLE)
        if (name == typeName) return path;
    return {};
}
