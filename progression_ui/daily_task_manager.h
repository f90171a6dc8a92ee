// DailyTaskManager: the daily word in the game scene. It owns the day's DailyWord (the rules), checks it
// every frame, and is what the track and the runner reach through DailyWordSeam: it places the word's next
// letter on a cell from the object pool, takes it away with its cell, and counts it when picked up.
//
// At most one letter stands on the track. Every letter texture is loaded when the manager wakes, so
// placing and picking up a letter loads nothing and allocates nothing in the frame.
#pragma once

#include "progression/daily_word.h"
#include "track/run/daily_word_seam.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <array>
#include <memory>

class ZXManagedObject;
namespace engine {
class Template;
class Texture;
} // namespace engine

class DailyTaskManager final : public engine::Component, public DailyWordSeam {
public:
    static constexpr const char* TYPE_NAME = "DailyTaskManager";

    static constexpr engine::SlotRef<DailyTaskManager> Manager{};
    // The pooled letter now on the track, or none.
    static inline engine::Ref<ZXManagedObject> LetterObject;
    static void ResetStatics();
    static void registerStatics();

    std::shared_ptr<engine::Template> LetterTemplate;
    std::shared_ptr<engine::Texture> m_CurrentTexture;

    DailyWord& word() { return m_word; }
    const DailyWord& word() const { return m_word; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void CheckForWordReset() { m_word.CheckForWordReset(); }
    std::string_view GetCurrentProgress() const { return m_word.GetCurrentProgress(); }

    // DailyWordSeam.
    bool SpawningLetters() const override { return DailyWord::SpawningLetters; }
    void SpawnLetter(stCell& cell, const engine::Vec3& position) override;
    void KillLetter() override;
    void KillLetter(const stCell& cell, const ZXManagedObject* model) override;
    void AwardLetter() override;
    void SaveDailyTask() override { m_word.Save(); }

private:
    engine::SlotInstall<DailyTaskManager> m_instanceSlot;
    engine::SlotInstall<DailyWord> m_wordSlot;
    DailyWord m_word;
    engine::SlotInstall<DailyWordSeam> m_seam{this};
    std::array<std::shared_ptr<engine::Texture>, 26> m_letterTextures;
    // The cell the letter was placed on, and its id there: the pool reuses cells and models both.
    const stCell* m_letterCell = nullptr;
    int m_letterCellId = -1;
};
