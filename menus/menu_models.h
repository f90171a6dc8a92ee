// The menus' character models: the catalogue's record of a character (costume 0), loaded when it is not,
// and instantiated. None when the catalogue lacks it.
#pragma once

namespace engine {
class GameObject;
}
class BMXCharaceBikeManager;

engine::GameObject* InstantiateMenuCharacter(BMXCharaceBikeManager* catalogue, int character);
