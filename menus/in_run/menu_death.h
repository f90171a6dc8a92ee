// MenuDeath: the end-of-run screen. An advert first (an interstitial on three of every four showings, the
// full-screen house ad on every fourth, the rate prompt before it at the fourth lifetime run), then the
// tally of score, distance and coins, two rewarded videos for coins, the scratch card when one was
// picked up (menu_death_scratch.cpp), and the ways on: play again, home, shop, characters.
#pragma once

#include "menus/in_run/death_tally.h"
#include "menus/in_run/hud_text.h"
#include "menus/in_run/scratch_card_rules.h"
#include "menus/menu_screens.h"

#include "foundation/weighted.h"
#include "progression/card_rewards.h"

#include "engine/core/math.h"

#include <array>

namespace engine {
class Label;
}

class MenuDeath : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuDeath";
    // The longest the screen waits for the ads layer to close its advert step.
    static constexpr float ADVERT_LIMIT = 4.5f;

    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<engine::Label>;

    LabelRef ScoreValue, DistanceValue, CoinsValue, TotalCoins, TotalGems, coinsText;
    ObjectRef PlayButton, HomeButton, ShopButton, CharactersButton2, DblCoinsBtn, freeCoinsButton;
    ObjectRef fullScreenAdCloseButton, closeAdBtn, rateBtn, intBlocker, fullScreenHouseAd, Rate1;
    ObjectRef videoWatchedObject, messageBoxObject, fullScreenFade;
    // The ads layer's renderer inside fullScreenHouseAd (its picture, pressed for the advertised game's
    // store page); empty without the platform, when the panel holds only its two closes.
    ObjectRef fullScreenHouseAdRenderer;

    // The scratch card.
    struct ScratchSymbols : WeightedInterface {
        ScratchSymbols(float c, scratch::SymbolType s) : chance(c), symbol(s) {}
        float Chance() const override { return chance; }
        void SetChance(float c) override { chance = c; }
        float chance = 25;
        scratch::SymbolType symbol = scratch::SymbolType::symbol1;
    };
    struct Symbols {
        ObjectRef sprite;
        scratch::SymbolType symbolType = scratch::SymbolType::symbol1;
    };
    std::array<ScratchSymbols, 4> scratchSymbols{{{25, scratch::SymbolType::symbol1},
                                                  {25, scratch::SymbolType::symbol2},
                                                  {25, scratch::SymbolType::symbol3},
                                                  {25, scratch::SymbolType::symbol4}}};
    std::array<Symbols, 5> symbols;
    ObjectRef scratchCard;
    std::array<ObjectRef, 5> scratchButtons;                    // scratch1 .. scratch5
    std::array<bool, 5> scratched{};                            // scratched1 .. scratched5
    std::array<std::array<ObjectRef, 5>, 5> SymbolObjectArrays; // SymbolObjectArray0 .. 4
    std::array<ObjectRef, 13> rewardArray, endScreenRewardArray;
    LabelRef rewardAmount, rewardNumText, scratchWinText;

    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;

    // The close step: the advert is over (the ads layer, a close button or the limit).
    void CloseInterstitial();

    void PlayButtonOnClick();
    void HomeButtonOnClick();
    void ShopButtonOnClick();
    void CharactersButton_OnClick();
    void DoubleCoinsOnClick();
    void CoinsOnClick();
    void DoubleCoins();
    void WatchVideoComplete();
    void WatchVideoFailed();
    static void MoveToLayer(engine::Transform* root, int layer);

    void ScratchCardShow();
    void ScratchCardSetUp();
    void ScratchOnClick(int cell);
    void ScratchCardUpdate();
    bool GetMatches();
    void RewardSetObjectActive(std::array<ObjectRef, 13>& pictures, int index);
    void SymbolSetObjectActive(int cell, int entry);

    int GameCount = 0;
    int scratchPauseTimer = 0;
    const CardRewards* reward = nullptr;
    int rewardIndex = 0;
    bool TallyRunning() const { return m_tally.running(); }
    bool TallyStarted() const { return m_tallyStarted; }
    bool CardJudged() const { return m_cardJudged; }

private:
    engine::Routine TallyScores();
    engine::Routine AdvertLimit();
    engine::Routine InterstitialCountdown();
    void StopTally();
    void JudgeCard(bool leaving);
    void setText(const LabelRef& label, std::string_view text);
    void showTotals(int shownCoins);

    DeathTally m_tally;
    engine::RoutineHandle m_tallyRoutine, m_advertLimit;
    bool m_tallyStarted = false;   // one tally per showing
    bool m_closed = false;         // the close step has run this showing
    bool m_waitingForRate = false; // the rate prompt is up and the advert step waits for it
    bool m_cardSetUp = false;
    bool m_cardJudged = false;
    bool m_tallySound = false;
    int m_balanceBefore = 0;
    float m_blockerSince = 0;
    float timeInCountdown = 0;
    hud::NumberBuffer m_number;
    int m_shownCoinsBalance = -1;
};
