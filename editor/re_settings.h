// RESettings: the level editor's global values: panel sizes, camera and keyboard speeds, limits, the grid,
// the coin settings every coin set and coin curve lays its coins out with (and the event raised after each
// change of one of them), the obstacle models by type, and the lazily built styles.
#pragma once

#include "engine/core/signal.h"

#include "engine/core/math.h"
#include "engine/input/key.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Material;
}

// A GUI text style of the editor: its colour and the face of the font table it is drawn in (empty: the
// GUI's own).
struct REGuiStyle {
    engine::Color textColor = engine::Color::white();
    std::string_view font;
};

class RESettings {
public:
    static constexpr float HierarchyWidth = 240;
    static constexpr float InspectorWidth = 270;
    static constexpr float InspectorHeight = 800;
    static constexpr float HeirarchyTabSize = 20;
    static constexpr float ToolboxWidth = 75;
    static constexpr float WindowHeaderHeight = 32;
    static constexpr float ExplorerWidth = 270;
    static constexpr float ExplorerHeight = 400;
    static constexpr float DialogWidth = 400;
    static constexpr float DialogHeight = 150;
    static constexpr float CoinDialogWidth = 200;
    static constexpr float CameraHeightDamping = 20.0f;
    static constexpr float CameraDistanceDamping = 20.0f;
    static constexpr float CameraRotationDamping = 20.0f;
    static constexpr float CameraDefaultHeight = 30.0f;
    static constexpr float CameraDefaultDistance = 30.0f;
    static constexpr float CameraRotationSpeed = 140.0f;
    static constexpr float CameraZoomSpeed = 1.0f;
    static constexpr float ObjectMoveSpeedZ = 8.0f;
    static constexpr float ObjectMoveSpeedY = 2.0f;
    static constexpr float ObjectMoveSpeedX = 4.0f;
    static constexpr float ObjectMoveSpeedRot = 50.0f;
    static constexpr float LaneWidth = 1.5f;
    static constexpr int PolyCountWarning = 25000;
    static constexpr int PolyCountError = 30000;
    static constexpr int NumTilesToCheckForLimits = 6;
    static constexpr float GridStepDefault = 1.5f;
    // The grid loop steps by Gridstep: at zero or below it would never end.
    static constexpr float GridStepMinimum = 0.1f;
    static constexpr int MaxDebugLogs = 5000;

    static inline engine::Key CreateAndSelectModifier = engine::Key::LeftShift;
    static inline float Gridstep = GridStepDefault;
    static void SetGridstep(float step) { Gridstep = step < GridStepMinimum ? GridStepMinimum : step; }
    static inline engine::Color GridColor{0.5f, 0.5f, 0.5f, 0.5f};
    static inline engine::Color LineObstaclePositionColor{1, 1, 0.5f, 1};
    static inline engine::Color BoundsColor{0, 1, 0.5f, 1};

    // The selected-label style (the "OpenSans-ExtraBold" face) and the red button.
    static const REGuiStyle& LabelSelectedStyle();
    static const REGuiStyle& ButtonRedStyle();
    static constexpr std::string_view SelectedFontName = "OpenSans-ExtraBold";
    static constexpr std::string_view SelectedFontPath = "Editor/Fonts/OpenSans-ExtraBold";
    // Where the selected face comes from: the editor's own font file when the build has one, else the
    // bundled DejaVu Sans Bold (which then stands under the face's name); empty when neither is there.
    static std::string SelectedFontFile();
    // The plain face every other text is drawn in: DejaVu Sans, so it matches the selected face; empty
    // when no file of it is there (the GUI's built-in face stands in).
    static constexpr std::string_view PlainFontName = "DejaVuSans";
    static std::string PlainFontFile();
    // Puts the editor's faces into the GUI's font table (once per GUI; the editor calls it when it wakes).
    static void InstallFonts();

    // The unlit material the guide lines (grids, node lines, bounds boxes) are drawn with. Made on first
    // use and kept for the process: no scene object holds it, so no scene unload drops it and no scene
    // carries it.
    static const std::shared_ptr<engine::Material>& LineMaterial();

    // The panels on this screen: their widths grow as the GUI's text does, so the labels fit (on a
    // phone-sized screen they are the widths above).
    static float ToolboxScreenWidth();
    static float HierarchyScreenWidth();
    static float InspectorScreenWidth();
    static float ExplorerScreenWidth();

    static constexpr std::string_view ObstaclePath = "Obstacles/";
    static constexpr std::string_view DogObstaclePath = "New/";
    // The model of an obstacle type by its type name; empty for a name the table does not hold.
    static std::string_view ResourceData(std::string_view typeName);

    static inline int CoinNumberPerSpawn = 4;
    static inline float CoinLength = 8.0f;
    static inline float CoinHeightCurve = 0.8f;
    // Raised after each change through the setters below; only they raise it.
    static inline engine::OwnedSignal<RESettings> OnCoinSettingsChanged;
    static void SetCoinNumberPerSpawn(int coins) { SetCoinSetting(CoinNumberPerSpawn, coins); }
    static void SetCoinLength(float length) { SetCoinSetting(CoinLength, length); }
    static void SetCoinHeightCurve(float height) { SetCoinSetting(CoinHeightCurve, height); }

    static void ResetEditorValues() {
        Gridstep = GridStepDefault;
        CreateAndSelectModifier = engine::Key::LeftShift;
        ResetCoinSettings();
    }

    static void ResetCoinSettings() {
        CoinNumberPerSpawn = 4;
        CoinLength = 8.0f;
        CoinHeightCurve = 0.8f;
    }

private:
    template <typename T> static void SetCoinSetting(T& setting, T value) {
        if (setting == value) return;
        setting = value;
        OnCoinSettingsChanged.emit();
    }
};
