// The character model catalogues (BMXCharaceBikeManager for the runner, PetTitleCharacterManager for the
// title animations), their path and id constants, and the material list holder BMXResourceManager.
#pragma once

#include "foundation/smart_assets.h"

#include "engine/core/component.h"
#include "engine/core/slot.h"
#include "engine/resources/template.h"

#include <memory>
#include <string>
#include <vector>

// One costume's model: the path is kept for good, while the template comes with Load and goes with
// Unload, so a record can be loaded again at any time.
class BMXCharacterAssetData {
public:
    explicit BMXCharacterAssetData(std::string path) : Path(std::move(path)) {}
    std::string Path;
    void Load();
    bool IsLoaded() const { return m_data != nullptr; }
    std::shared_ptr<engine::Template> ObjectData() const; // logs and gives none while not loaded
    // Drops only this record's share: a template handed out by ObjectData lives on until its last
    // holder lets go.
    void Unload() { m_data.reset(); }

private:
    std::shared_ptr<engine::Template> m_data;
};

// Run models first, then title models, both in the same character order, so one index picks the
// same character in either catalogue.
class BMXBikeCharacterTemplatePaths : public engine::Component {
public:
    static constexpr const char* CHAR_ONE = "Characters/Pink Heart";
    static constexpr const char* CHAR_TWO = "Characters/Dalmation";
    static constexpr const char* CHAR_THREE = "Characters/Blue Fin";
    static constexpr const char* CHAR_FOUR = "Characters/Goldfish";
    static constexpr const char* CHAR_FIVE = "Characters/Killer";
    static constexpr const char* CHAR_SIX = "Characters/Dolphin";
    static constexpr const char* CHAR_SEVEN = "Characters/Purple Star";
    static constexpr const char* CHAR_EIGHT = "Characters/Rainbow";
    static constexpr const char* CHAR_ONE_TITLE = "Characters/TitleAnims/Pink Heart Title";
    static constexpr const char* CHAR_TWO_TITLE = "Characters/TitleAnims/Dalmation Title";
    static constexpr const char* CHAR_THREE_TITLE = "Characters/TitleAnims/Blue Fin Title";
    static constexpr const char* CHAR_FOUR_TITLE = "Characters/TitleAnims/Goldfish Title";
    static constexpr const char* CHAR_FIVE_TITLE = "Characters/TitleAnims/Killer Title";
    static constexpr const char* CHAR_SIX_TITLE = "Characters/TitleAnims/Dolphin Title";
    static constexpr const char* CHAR_SEVEN_TITLE = "Characters/TitleAnims/Purple Star Title";
    static constexpr const char* CHAR_EIGHT_TITLE = "Characters/TitleAnims/Rainbow Title";
};

// CHARACTER_ numbers are the pos values for GetCharacter, 0 to 7. CAR_ numbers overlap them, so a
// bare 3 may be CHARACTER_FOUR or CAR_FOUR and the caller must know which kind it holds.
class BMXCharacterBikeIds : public engine::Component {
public:
    static constexpr int CHARACTER_ONE = 0, CHARACTER_TWO = 1, CHARACTER_THREE = 2, CHARACTER_FOUR = 3,
                         CHARACTER_FIVE = 4, CHARACTER_SIX = 5, CHARACTER_SEVEN = 6, CHARACTER_EIGHT = 7;
    static constexpr int CAR_ONE = 0, CAR_TWO = 1, CAR_THREE = 2, CAR_FOUR = 3, CAR_FIVE = 4, CAR_SIX = 5,
                         CAR_SEVEN = 6, CAR_EIGHT = 7, CAR_NINE = 8, CAR_TEN = 9;
};

// A list indexed by character of arrays indexed by costume.
class CharacterCatalogue : public engine::Component {
public:
    // Sized once by fill. Adding entries later may move the records and leave pointers from
    // GetCharacter dangling.
    std::vector<std::vector<BMXCharacterAssetData>> m_CharacterAssetData;
    BMXCharacterAssetData* GetCharacter(int pos, int costume);
    void ClearCharacters();
    // Despite the name, the records and their paths stay; only the templates are let go.
    void DestroyAll() { ClearCharacters(); }

protected:
    // Reads count entries from paths, so the array must be at least that long; does nothing once
    // the list has entries.
    void fill(const char* const* paths, int count);
};

class BMXCharaceBikeManager : public CharacterCatalogue {
public:
    static constexpr const char* TYPE_NAME = "BMXCharaceBikeManager";
    std::vector<std::vector<BMXCharacterAssetData>> m_CharacterCarAssetData; // not used
    void Awake() override;
};

class PetTitleCharacterManager : public CharacterCatalogue {
public:
    static constexpr const char* TYPE_NAME = "PetTitleCharacterManager";
    void Awake() override;
};

// Found through Instance, which answers from the slot or else searches the scene, so it may give
// null when no manager exists.
class BMXResourceManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BMXResourceManager";
    static inline bool SimulateLoadingInEditor = true;
    static BMXResourceManager* Instance();
    // LoadTextureList and UnloadTextureList work on the list passed to them, so this one is
    // touched only when it is the argument.
    std::vector<std::shared_ptr<ZXSmartMaterial>> NewYorkMaterials;
    void Awake() override;
    void OnDestroy() override;
    void LoadTextureList(const std::vector<std::shared_ptr<ZXSmartMaterial>>& list);
    void UnloadTextureList(const std::vector<std::shared_ptr<ZXSmartMaterial>>& list);
    bool IsInEditor() const { return false; }

private:
    // Taken in Awake, or earlier by the first Instance call that finds this manager, and given
    // back in OnDestroy.
    engine::SlotInstall<BMXResourceManager> m_instanceSlot;
};
