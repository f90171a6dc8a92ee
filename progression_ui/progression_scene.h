// What the progression screens add to the game scene: the daily word's manager with its letter, and the
// missions screen with the daily word panel and the mission-complete screen. `registerProgressionUi` makes
// their component types and statics known.
#pragma once

struct MenuScene;
class MissionCompleteMenu;

void registerProgressionUi();
// The daily word on the track alone (scenes without menus: tests, tools).
void buildDailyWord();
// Everything: the bridge to the menus, the screens under the menus' canvas, the daily word. Call it after
// BuildMenus, before the first frame.
// Everything: the bridge to the menus, the screens under the menus' canvas, the daily word. Call it with
// what BuildMenus returned, before the first frame.
void buildProgression(const MenuScene& menus);
// The scene's mission-complete screen, none before buildProgression: what opens it after a run pushes it.
MissionCompleteMenu* missionCompleteMenu();
