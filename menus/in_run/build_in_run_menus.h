// The in-run screens of the game scene: the HUD, the pause menu, the resurrection offer and the death
// screen, built under the menus' screens and handed to the manager; with them the interim ads answer
// and the scratch card's prize table, which exist from the scene's start.
#pragma once

struct MenuScene;
class MenuPlay;
class MenuPause;
class MenuResurrection;
class MenuDeath;

struct InRunMenus {
    MenuPlay* play = nullptr;
    MenuPause* pause = nullptr;
    MenuResurrection* resurrection = nullptr;
    MenuDeath* death = nullptr;
};

InRunMenus BuildInRunMenus(const MenuScene& scene);

MenuPlay* BuildMenuPlay(const MenuScene& scene);
MenuPause* BuildMenuPause(const MenuScene& scene);
MenuResurrection* BuildMenuResurrection(const MenuScene& scene);
MenuDeath* BuildMenuDeath(const MenuScene& scene);

// Registers the resets of the in-run screens' static state.
void registerInRunMenusStatics();
