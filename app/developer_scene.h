// The developer tools of the game scene ("main" with --developer): the shortcut keys, the screenshot key
// and what the shortcuts change above foundation (the run controller's invincibility switch, the runner's
// death, the menus' banner), installed as DeveloperToolTargets while the tools stand in the scene.
//
//   I: invincibility on or off; K: the runner dies (in a run only); 1, 2, 3: time at half, normal and
//   double speed; A: a screenshot; Q: the tools' menu objects on or off.
#pragma once

namespace engine {
class GameObject;
} // namespace engine

namespace app {

// The "DeveloperTools" object, built into the scene being built.
engine::GameObject* addDeveloperTools();

} // namespace app
