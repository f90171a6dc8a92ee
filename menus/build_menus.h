// The menus of the game scene "main": the canvas, the dimming background, the coins-and-gems bar, the
// message box, the main menu, the options menu and the manager that holds them. The scene builder calls
// BuildMenus once; builders of later screens take the MenuScene it returns, build their screen under
// `screens` and set the manager's field for it before the first frame.
#pragma once

namespace engine {
class Canvas;
class GameObject;
class Transform;
} // namespace engine

class MenuTopBar;
class NMenuManager;
class ZXMsgBox;

struct MenusOptions {
    // The developer flag --play: a run starts as soon as the main menu is up.
    bool play = false;
};

struct MenuScene {
    engine::Canvas* canvas = nullptr;
    engine::Transform* screens = nullptr; // parent of the screens, under the canvas
    NMenuManager* manager = nullptr;
    MenuTopBar* topBar = nullptr;
    ZXMsgBox* msgBox = nullptr;
    engine::GameObject* BG = nullptr;
};

MenuScene BuildMenus(const MenusOptions& options = {});

// Registers the resets of the menus' static state with engine::StaticState (once is enough).
void registerMenusStatics();
