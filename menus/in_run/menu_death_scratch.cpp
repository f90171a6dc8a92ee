// The death screen's scratch card: set-up, uncovering, the wait after the fifth cell and the judgement.
#include "menus/in_run/menu_death.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "foundation/editor_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"

namespace {

// An unset reference is skipped, and an object already in the wanted state is left alone.
void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

} // namespace

// The set-up comes first, so the card appears with its covers on and a new prize and symbols
// beneath.
void MenuDeath::ScratchCardShow() {
    ScratchCardSetUp();
    setActive(scratchCard, true);
}

// Clears what the last card left behind, draws the prize, then draws each cell's symbol. The prize
// does not influence the symbols: whether it is won follows from the cells alone, when JudgeCard
// compares them.
void MenuDeath::ScratchCardSetUp() {
    for (const ObjectRef& cover : scratchButtons)
        setActive(cover, true);
    scratched = {};
    scratchPauseTimer = 0;
    m_cardJudged = false;
    // The table exists from the game scene's start; without it the card still shows its smallest prize.
    reward = CardRewardsManager::Instance ? CardRewardsManager::Instance->GetRandomCardReward() : nullptr;
    // JudgeCard uses the same fallback, so the prize shown and the prize paid agree even without a
    // table.
    const CardRewards::RewardType kind = reward ? reward->Reward : CardRewards::RewardType::coins100;
    const scratch::Prize prize = scratch::PrizeFor(kind);
    RewardSetObjectActive(rewardArray, prize.index);
    setText(rewardAmount, prize.amountText);
    std::array<WeightedInterface*, 4> items{};
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = &scratchSymbols[i];
    // All four symbols are offered again for every cell, so a symbol can repeat, which a match
    // needs.
    for (int cell = 0; cell < scratch::CELLS; ++cell) {
        auto* drawn = static_cast<ScratchSymbols*>(GetRandomFromWeightedList::GetRandomItem(items));
        const scratch::SymbolType s = drawn ? drawn->symbol : scratch::SymbolType::symbol1;
        // Entry 0 of the pictures is not a symbol of the enum, hence the shift by one.
        SymbolSetObjectActive(cell, static_cast<int>(s) + 1);
        symbols[cell].symbolType = s;
    }
    m_cardSetUp = true;
}

// An index outside 0 to 12 hides all the pictures. The index is kept in rewardIndex, from which
// JudgeCard picks the matching picture for the verdict.
void MenuDeath::RewardSetObjectActive(std::array<ObjectRef, 13>& pictures, int index) {
    for (size_t i = 0; i < pictures.size(); ++i)
        setActive(pictures[i], static_cast<int>(i) == index);
    rewardIndex = index;
}

void MenuDeath::SymbolSetObjectActive(int cell, int entry) {
    if (cell < 0 || cell >= 5) return;
    for (size_t i = 0; i < 5; ++i)
        setActive(SymbolObjectArrays[cell][i], static_cast<int>(i) == entry);
}

// Only marks the cell; ScratchCardUpdate does the judging. A repeated press changes nothing, and
// presses after the judgement are ignored.
void MenuDeath::ScratchOnClick(int cell) {
    if (cell < 0 || cell >= 5 || m_cardJudged) return;
    setActive(scratchButtons[cell], false);
    scratched[cell] = true;
}

void MenuDeath::ScratchCardUpdate() {
    if (!m_cardSetUp || m_cardJudged) return;
    for (bool s : scratched)
        if (!s) return;
    // Counted at the end of each frame in which the card lies open: judged 81 frames after the fifth cell.
    ++scratchPauseTimer;
    EditorDebug::Log("{0}", scratchPauseTimer);
    if (scratchPauseTimer >= scratch::JUDGE_AFTER_FRAMES) {
        scratchPauseTimer = 0;
        JudgeCard(false);
    }
}

// Compares all five cells, whether uncovered or not.
bool MenuDeath::GetMatches() {
    std::array<scratch::SymbolType, scratch::CELLS> cells{};
    for (int i = 0; i < scratch::CELLS; ++i)
        cells[i] = symbols[i].symbolType;
    return scratch::GetMatches(cells);
}

// Meant to run once per card: it pays without testing m_cardJudged, so the caller tests it first,
// as ScratchCardUpdate does.
void MenuDeath::JudgeCard(bool leaving) {
    m_cardJudged = true;
    std::array<scratch::SymbolType, scratch::CELLS> cells{};
    for (int i = 0; i < scratch::CELLS; ++i)
        cells[i] = symbols[i].symbolType;
    // Leaving early pays only what the player has already uncovered.
    const bool win = leaving ? scratch::VisibleMatch(cells, scratched) : scratch::GetMatches(cells);
    const CardRewards::RewardType kind = reward ? reward->Reward : CardRewards::RewardType::coins100;
    if (win) {
        EditorDebug::Log("MATCH");
        setText(scratchWinText, "You won!");
        RewardSetObjectActive(endScreenRewardArray, rewardIndex);
        if (rewardNumText) {
            setText(rewardNumText,
                    rewardAmount ? std::string_view(rewardAmount->text()) : std::string_view());
            rewardNumText->gameObject()->setActive(true);
        }
        setActive(scratchCard, false);
        scratch::PayPrize(kind);
    } else {
        EditorDebug::Log("NO MATCH");
        // Ten units below the 850 the layout gives this label.
        if (scratchWinText) scratchWinText->transform()->setLocalPosition({0, 840, 0});
        setText(scratchWinText, "No match, Unlucky!");
        for (const ObjectRef& p : endScreenRewardArray)
            setActive(p, false);
        if (rewardNumText) rewardNumText->gameObject()->setActive(false);
        setActive(scratchCard, false);
    }
    scratched = {};
    // A player who is leaving is already on the way to another screen, so the close step runs only
    // after a normal judgement.
    if (!leaving) CloseInterstitial();
}
