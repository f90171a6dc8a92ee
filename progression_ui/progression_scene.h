// What the progression screens add to the game scene: the daily word's manager with its letter, and the
// missions, daily word and mission-complete screens. `registerProgressionUi` makes their component types
// and statics known; the scene builder calls `buildProgression` once the track and the menus exist.
#pragma once

void registerProgressionUi();
void buildProgression();
