/*
 * Fills the two character catalogues with paths at Awake, loads and drops their templates on
 * request, and lets the material holder be found through a slot. Filling stores paths only, so a
 * record needs its Load before ObjectData has a template to give. Clearing drops the templates but
 * leaves the records in place, ready for another Load.
 */
#include "track/run/character_catalogue.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"

void BMXCharacterAssetData::Load() {
    m_data = engine::Template::load(Path);
    if (!m_data) engine::Log::errorf("Character asset failed to load: {}", Path);
}

std::shared_ptr<engine::Template> BMXCharacterAssetData::ObjectData() const {
    if (!m_data) engine::Log::errorf("Character asset is not loaded: {}", Path);
    return m_data;
}

BMXCharacterAssetData* CharacterCatalogue::GetCharacter(int pos, int costume) {
    if (pos < 0 || pos >= static_cast<int>(m_CharacterAssetData.size())) return nullptr;
    auto& costumes = m_CharacterAssetData[static_cast<size_t>(pos)];
    if (costume < 0 || costume >= static_cast<int>(costumes.size())) return nullptr;
    // The pointer leads into the list itself, so it holds only while the list is not resized;
    // ClearCharacters does not disturb it.
    return &costumes[static_cast<size_t>(costume)];
}

void CharacterCatalogue::ClearCharacters() {
    for (auto& costumes : m_CharacterAssetData)
        for (auto& record : costumes)
            record.Unload();
}

void CharacterCatalogue::fill(const char* const* paths, int count) {
    // A second Awake finds the list filled and adds no duplicates.
    if (!m_CharacterAssetData.empty()) return;
    // Each character gets a list of one costume: GetCharacter(3, 0) finds the fourth path,
    // GetCharacter(3, 1) gives null.
    for (int i = 0; i < count; ++i)
        m_CharacterAssetData.push_back({BMXCharacterAssetData(paths[i])});
}

void BMXCharaceBikeManager::Awake() {
    using P = BMXBikeCharacterTemplatePaths;
    // The place in this array is the pos GetCharacter takes, so the order must agree with the
    // title list below.
    static const char* const paths[] = {P::CHAR_ONE,  P::CHAR_TWO, P::CHAR_THREE, P::CHAR_FOUR,
                                        P::CHAR_FIVE, P::CHAR_SIX, P::CHAR_SEVEN, P::CHAR_EIGHT};
    fill(paths, 8);
}

void PetTitleCharacterManager::Awake() {
    using P = BMXBikeCharacterTemplatePaths;
    static const char* const paths[] = {P::CHAR_ONE_TITLE,   P::CHAR_TWO_TITLE,  P::CHAR_THREE_TITLE,
                                        P::CHAR_FOUR_TITLE,  P::CHAR_FIVE_TITLE, P::CHAR_SIX_TITLE,
                                        P::CHAR_SEVEN_TITLE, P::CHAR_EIGHT_TITLE};
    fill(paths, 8);
}

BMXResourceManager* BMXResourceManager::Instance() {
    if (auto* manager = engine::Slot<BMXResourceManager>::get()) return manager;
    // A manager asked for before it woke answers from then on.
    BMXResourceManager* found = engine::findObjectOfType<BMXResourceManager>();
    if (found) found->m_instanceSlot.take(found);
    return found;
}

void BMXResourceManager::Awake() {
    m_instanceSlot.take(this);
}

void BMXResourceManager::OnDestroy() {
    m_instanceSlot.release();
}

void BMXResourceManager::LoadTextureList(const std::vector<std::shared_ptr<ZXSmartMaterial>>& list) {
    for (const auto& m : list)
        if (m) m->Load();
}

void BMXResourceManager::UnloadTextureList(const std::vector<std::shared_ptr<ZXSmartMaterial>>& list) {
    for (const auto& m : list)
        if (m) m->Unload();
    // One sweep after the loop covers what all the materials let go.
    engine::Resources::unloadUnused();
}
