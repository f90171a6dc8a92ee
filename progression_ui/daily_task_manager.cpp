/*
 * Puts the daily word's next letter on a track cell, removes it again and passes a pickup on to
 * the word. SpawnLetter takes a pooled model and remembers it in LetterObject together with its
 * cell and the cell's id. While LetterObject is set no second letter is placed, so each removal
 * has to clear it. Awake must run first, as it publishes the manager and the word and loads the
 * textures SpawnLetter picks from.
 */
#include "progression_ui/daily_task_manager.h"

#include "progression/letter_material.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/zx_managed_object.h"
#include "track/run/cell.h"
#include "track/run/power_up_object.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

void DailyTaskManager::ResetStatics() {
    LetterObject.reset();
}

void DailyTaskManager::registerStatics() {
    engine::StaticState::add("DailyTaskManager", &DailyTaskManager::ResetStatics);
    DailyWord::registerStatics();
}

void DailyTaskManager::Awake() {
    m_instanceSlot.take(this);
    m_wordSlot.take(&m_word);
    char path[] = "Letters/a";
    for (char c = 'a'; c <= 'z'; ++c) {
        if (c == 'x') continue; // no word has one, and there is no texture for it
        // The array holds nine characters and the terminator, so sizeof minus 2 is index 8, the
        // letter after the slash.
        path[sizeof path - 2] = c;
        m_letterTextures[static_cast<size_t>(c - 'a')] = engine::Resources::load<engine::Texture>(path);
    }
    m_word.Initialise();
}

void DailyTaskManager::Update() {
    m_word.CheckForWordReset();
}

void DailyTaskManager::OnDestroy() {
    m_instanceSlot.release();
    m_wordSlot.release();
    // LetterObject is static and would otherwise outlive this manager, blocking the next one's
    // SpawnLetter if it still pointed at a model.
    LetterObject.reset();
    m_letterCell = nullptr;
}

void DailyTaskManager::SpawnLetter(stCell& cell, const engine::Vec3& position) {
    if (!DailyWord::SpawningLetters || LetterObject) return;
    const char letter = m_word.NextLetter();
    if (letter == 0) return;
    if (!TIBBET_CHECK(LetterTemplate, "the daily word has no letter template")) return;
    ZXManagedObject* obj = PoolingManager::Create(LetterTemplate, position + engine::Vec3(0, 1, 0));
    if (!obj || !obj->transform()) return;
    LetterObject = obj;
    obj->transform()->setLocalScale(engine::Vec3(0.7f));

    // 'c' gives index 2. A character outside a to z falls back to entry 0, which keeps the index
    // within the 26 entries.
    const size_t index = letter >= 'a' && letter <= 'z' ? static_cast<size_t>(letter - 'a') : 0;
    if (const std::shared_ptr<engine::Texture>& texture = m_letterTextures[index]) {
        m_CurrentTexture = texture;
        LetterMaterial* look =
            obj->object() ? obj->object()->getComponentInChildren<LetterMaterial>(true) : nullptr;
        if (look && look->letterMat) look->letterMat->setMainTexture(texture);
    }
    // A missing texture leaves the model's last one: the pickup works all the same.

    cell.PowerUps.emplace_back(obj, PowerUpType::DailyTaskLetter);
    // The cell and its id are stored before the direction is looked at, so the early return below
    // still leaves a letter that KillLetter can match.
    m_letterCell = &cell;
    m_letterCellId = cell.id;

    float yaw = 0;
    switch (cell.CellDirection) {
    case enCellDir::North:
        yaw = 180;
        break;
    case enCellDir::East:
        yaw = 270;
        break;
    case enCellDir::West:
        yaw = 90;
        break;
    case enCellDir::South:
        yaw = 0;
        break;
    default:
        return;
    }
    // Set even for a yaw of 0, because a pooled model may still carry the rotation of its last
    // use.
    obj->transform()->setEulerAngles(engine::Vec3(0, yaw, 0));
}

void DailyTaskManager::KillLetter() {
    if (ZXManagedObject* obj = LetterObject.get()) PoolingManager::Recycle(obj);
    LetterObject.reset();
    m_letterCell = nullptr;
    m_letterCellId = -1;
}

// Removes the letter only if it is the one the caller means; a null model matches on the cell
// alone. The id is compared as well as the address: a letter placed on a cell with id 12 is left
// alone when the same stCell object comes back as id 40.
void DailyTaskManager::KillLetter(const stCell& cell, const ZXManagedObject* model) {
    ZXManagedObject* live = LetterObject.get();
    if (!live) return;
    if (model && model != live) return;
    if (&cell != m_letterCell || cell.id != m_letterCellId) return;
    KillLetter();
}

void DailyTaskManager::AwardLetter() {
    // The picked letter leaves the track whether or not there was a letter left to count.
    KillLetter();
    // LetterObject is already empty here, so SpawnLetter is free to place the word's following
    // letter.
    m_word.AwardLetter();
}
