/*
 * Finds a character's record, loads its models if they are not in memory yet, and returns a new
 * instance, or null without a record or template.
 */
#include "menus/menu_models.h"

#include "track/run/character_catalogue.h"

#include "engine/core/game_object.h"
#include "engine/resources/template.h"

engine::GameObject* InstantiateMenuCharacter(BMXCharaceBikeManager* catalogue, int character) {
    BMXCharacterAssetData* record = catalogue ? catalogue->GetCharacter(character, 0) : nullptr;
    if (!record) return nullptr;
    if (!record->IsLoaded()) {
        // One character's models are loaded at a time.
        catalogue->ClearCharacters();
        record->Load();
    }
    // The shared pointer keeps the template alive until instantiation has finished.
    std::shared_ptr<engine::Template> data = record->ObjectData();
    return data ? engine::instantiate(*data) : nullptr;
}
