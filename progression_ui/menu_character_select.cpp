/*
 * Runs the character page: it puts a model on the stage, sells or selects it, and leads on to the
 * hats, the gift box, the coins overlay and the game. MakeCharacter is the centre of it, replacing
 * the model when needed and redrawing name, price and buttons; callers follow it with
 * wearCurrentHat to dress the result. The previewed id lives in prevCharSelected, apart from the
 * saved choice, and the buying methods act on it. Exits run through AnimatedHide, whose callback
 * does the rest after the slide, and m_Animating turns further presses away meanwhile.
 */
#include "progression_ui/menu_character_select.h"

#include "progression_ui/prize_effects.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"

#include "player/hat_controller.h"
#include "player/sound/game_audio_controller.h"
#include "progression/character_rules.h"
#include "progression/mission.h"
#include "progression/shop_rules.h"
#include "progression/wallet.h"
#include "track/run/character_catalogue.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

#include <charconv>
#include <cstdio>

namespace {

// May be null, so callers test the result before using it.
NMenuManager* manager() {
    return NMenuManager::Manager;
}

void setActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

// The preview's pose on its holder.
const engine::Vec3 MODEL_POSITION{-0.024f, 0.044f, 0.5f};
const engine::Vec3 MODEL_EULER{11.04f, 328.6f, 357.2f};
constexpr float MODEL_SCALE = 2.5f;

} // namespace

// The saved choice, which can differ from the character on the stage while the player is browsing.
int MenuCharacterSelect::currentCharacter() const {
    return SaveData::CurrentCharacter();
}

void MenuCharacterSelect::Start() {
    Setup();
}

void MenuCharacterSelect::offerRate() {
    // A player who has rated is not asked again (the death screen asks the same).
    if (MenuServices::HasRated()) return;
    NMenuManager* m = manager();
    if (!m) return;
    // The prompt may not have existed when Setup ran, so it is looked up again here. The back key
    // needs Rate1 to know that the prompt is up.
    if (!Rate1 && m->rate) Rate1 = m->rate->gameObject();
    m->ShowRate();
}

// Called from both Start and Show, whichever comes first; the flag turns the later call into a
// no-op. The panels' rest positions are read here, so this must happen before any slide moves
// them.
void MenuCharacterSelect::Setup() {
    if (m_setUp) return;
    m_setUp = true;
    FoodSpeech = {"I'M REALLY HUNGRY!", "I WOULD LOVE SOME FOOD!", "ALL THIS SWIMMING IS MAKING ME HUNGRY!",
                  "SWIMMING IS HUNGRY WORK!", "I'D LOVE TO SWIM BUT I'M HUNGRY!"};
    HatSpeech = {"I'D LOVE A NEW HAT!", "WHY NOT TRY A NEW HAT ON ME!", "THAT WIZARD HAT LOOKS SO COOL!",
                 "I'D LOVE TO SWIM BUT I WANT TO LOOK COOL!", "I WANT A NEW HAT!"};
    // Hats are numbered from 1, so entry h holds hat h + 1.
    for (int h = 0; h < HatRules::HAT_COUNT; ++h) {
        const HatPrice& p = HatRules::Prices()[static_cast<size_t>(h)];
        Hats& e = hats[static_cast<size_t>(h)];
        e.name = p.name;
        e.cost = p.cost;
        e.tinyCost = p.tinyCost;
        e.massiveCost = p.massiveCost;
    }
    if (!CharacterBikeManager) CharacterBikeManager = engine::findObjectOfType<BMXCharaceBikeManager>(true);
    // The rate prompt is the manager's: while it is up the back key leaves the page alone.
    if (NMenuManager* m = manager(); !Rate1 && m && m->rate) Rate1 = m->rate->gameObject();
    BindButton(BackButton.get(), [this] { BackButtonOnClick(); });
    // The index is captured by value: each button keeps its own number after the loop has moved
    // on.
    for (int i = 0; i < 8; ++i)
        BindButton(Character[static_cast<size_t>(i)].get(), [this, i] { CharacterOnPress(i); });
    BindButton(EquipButton.get(), [this] { PlayGameOnPress(); });
    BindButton(buyBtn.get(), [this] { BuyClick(); });
    BindButton(closeUnlockPetPanel.get(), [this] { CloseUnlockPetPanelClick(); });
    BindButton(unlockConfirmCancleBtn.get(), [this] { CloseUnlockConfirm(); });
    BindButton(unlockConfirmBtn.get(), [this] { UnlockCat(); });
    // The gift box is its own guard: a second press during the slide-out is ignored there.
    BindButtonAlways(GiftBoxBtn.get(), [this] { BuyGiftBox(); });
    BindButton(CustomUIBtn.get(), [this] { OpenCustomOnClick(); });
    BindButton(CloseCustomBtn.get(), [this] { CloseCustomOnClick(); });
    // Button 0 stands for hat 0, which has no entry in hats; the others pass their hat number
    // directly.
    for (int i = 0; i < 8; ++i)
        BindButton(HatBtn[static_cast<size_t>(i)].get(), [this, i] { HatOnClick(i); });
    BindButton(SizeTinyBtn.get(), [this] { Hat9OnClick(); });
    BindButton(SizeMassiveBtn.get(), [this] { Hat10OnClick(); });
    BindButton(BuyEquipHatBtn.get(), [this] { SelectHat(); });
    BindButton(FeedUIBtn.get(), [this] { OpenFeedOnClick(); });
    BindButton(CloseFeedBtn.get(), [this] { CloseFeedOnClick(); });
    BindButton(Food1Btn.get(), [this] { FeedItem(PetCare::Item::Food1); });
    BindButton(Food2Btn.get(), [this] { FeedItem(PetCare::Item::Food2); });
    BindButton(Ball1Btn.get(), [this] { FeedItem(PetCare::Item::Ball1); });
    BindButton(Ball2Btn.get(), [this] { FeedItem(PetCare::Item::Ball2); });
    // These are the places the slides return to. Reading them during a slide would store a shifted
    // position for good.
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
    if (BackButton) HomeStart = BackButton->transform()->localPosition();
    RecordAdLabelStart();
    isCarTokenUnlock = false;
}

void MenuCharacterSelect::Show() {
    // The page can be shown before its Start has run, and everything below relies on the bindings
    // and rest positions.
    Setup();
    engine::Analytics::instance().setCurrentScreen("Character_Select", "MenuCharacterSelect");
    // Clears whatever an earlier visit left under the stage.
    if (dolphinHolder)
        for (engine::Transform* child : dolphinHolder->transform()->children())
            engine::destroy(child->gameObject());
    if (Banner) Banner->gameObject()->setActive(false);
    setActive(AdLabel, false);
    setActive(FeedPanel, false);
    setActive(CustomPanel, false);
    if (particleBackSpray) {
        particleBackSpray->stop();
        particleBackSpray->gameObject()->setActive(false);
    }
    setActive(charMenuBG, true);
    setActive(dolphinHolder, true);
    setActive(dolphinTexture, true);
    setActive(pool, false);
    IMenu::Show();
    // The stage draws in front of the scene, under the pages: the shared dimmer would only darken it.
    if (NMenuManager* m = manager(); m && m->BG) m->BG->setActive(false);
    GameAudioController::PlayMainMusic();
    // No character has the id -1, so MakeCharacter sees a change and builds a fresh model even for
    // the same character.
    prevCharSelected = -1;
    MakeCharacter(currentCharacter(), TempData::CurrentCharacterCostume);
    wearCurrentHat();
    AnimatedShow();
    prevCharSelected = currentCharacter();
    prevCarSelected = SaveData::CurrentCar();
    refreshTicks();
}

// A tick means owned, whether or not that character is selected.
void MenuCharacterSelect::refreshTicks() {
    for (int i = 0; i < 8; ++i)
        setActive(CharTick[static_cast<size_t>(i)], CharacterRules::Owned(i));
}

void MenuCharacterSelect::MoveToLayer(engine::Transform* root, int layer) {
    HatController::MoveToLayer(root, layer);
}

// Writes plain digits with no separators: 1500 gives "1500". The last byte is kept back for the
// terminator, and the longest int takes 11 characters, so the conversion cannot run out of room.
void MenuCharacterSelect::CommaCode(int val, char (&out)[16]) {
    auto [end, ec] = std::to_chars(out, out + sizeof out - 1, val);
    *end = '\0';
}

void MenuCharacterSelect::placeStage(const engine::Vec3& at) {
    // The stage moves for the bubble; the model's holder stands still in front of the page's camera.
    if (dolphinHolder) dolphinHolder->transform()->setPosition(at);
}

// Shows character id and refreshes everything that depends on it. The model is replaced only if
// the id changed or none is present; a different costume alone keeps the old one. The texts and
// buttons are redrawn on each call, which is why it is also called after a purchase.
void MenuCharacterSelect::MakeCharacter(int id, int costume) {
    const bool current = id == currentCharacter();
    // The saved character needs no buy or select button.
    setActive(buyBtnGO, !current);
    if (buyBtn) buyBtn->gameObject()->setActive(!current);
    if (id != prevCharSelected || !dogCharacter) {
        if (dogCharacter) engine::destroy(dogCharacter.get());
        dogCharacter = nullptr;
        BMXCharaceBikeManager* catalogue = CharacterBikeManager.get();
        if (id != prevCharSelected) {
            if (catalogue) catalogue->ClearCharacters();
            prevCharSelected = id;
        }
        // A missing catalogue, a missing entry or a failed load all end in a null model.
        // dogCharacter then stays null, so the next call tries again even for the same id.
        BMXCharacterAssetData* entry = catalogue ? catalogue->GetCharacter(id, costume) : nullptr;
        if (entry && !entry->IsLoaded()) entry->Load();
        auto data = entry && entry->IsLoaded() ? entry->ObjectData() : nullptr;
        // A model that cannot be loaded leaves the stage empty; the page itself still works.
        if (engine::GameObject* model = data ? engine::instantiate(*data) : nullptr) {
            dogCharacter = model;
            MoveToLayer(model->transform(), CHAT_SELECT_LAYER);
            if (petHolder) model->transform()->setParent(petHolder->transform(), false);
            model->setLayer(0);
            // The pose is local to petHolder, so moving or turning the holder carries the model
            // with it.
            model->transform()->setLocalPosition(MODEL_POSITION);
            model->transform()->setLocalScale(engine::Vec3(MODEL_SCALE));
            model->transform()->setLocalEulerAngles(MODEL_EULER);
        }
    }
    // Also runs for a model that was kept, which puts it back to idle.
    if (engine::GameObject* model = dogCharacter.get()) {
        if (auto* anim = model->getComponent<engine::Animation>()) {
            // Standing still on the stage: the idle clip when the model has one, else its rest pose.
            if (anim->state("idle"))
                anim->play("idle");
            else
                anim->stop();
        }
    }
    // Everything is switched off first, so that no icon stays from the character shown before.
    for (int k = 0; k < 3; ++k) {
        setActive(token[static_cast<size_t>(k)], false);
        setActive(tokenCon[static_cast<size_t>(k)], false);
        setActive(tokenCollect[static_cast<size_t>(k)], false);
    }
    setActive(coin, false);
    if (const CharacterInfo* info = CharacterRules::Info(id)) {
        if (nameTxt) nameTxt->setText(info->name);
        if (petDescription) petDescription->setText(info->description);
        // Kind 0 is paid in coins. Kinds 1 to 3 are tokens and use icons 0 to 2.
        if (info->tokenKind == 0) {
            SetUpCharacterBuyButton(CharacterRules::Owned(id), info->price, false);
            if (!CharacterRules::Owned(id)) setActive(coin, true);
        } else {
            const auto k = static_cast<size_t>(info->tokenKind - 1);
            char held[16];
            CommaCode(CharacterRules::Tokens(info->tokenKind), held);
            // Has to be set before SetUpCharacterBuyButton, which reads the held amount back from
            // this label.
            if (tokenValueText) tokenValueText->setText(held);
            // The icons go on before the call below because, for an owned character, that call
            // hides token and tokenCon again. tokenCollect stays on either way.
            setActive(token[k], true);
            setActive(tokenCon[k], true);
            setActive(tokenCollect[k], true);
            SetUpCharacterBuyButton(CharacterRules::Owned(id), info->price, true);
        }
    }
    drawSpeechBubble(engine::Random::range(0, 3));
}

// 0 shows no bubble and moves the stage far, 1 talks about food and 2 about hats, with the stage
// near.
void MenuCharacterSelect::drawSpeechBubble(int r) {
    if (r == 0) {
        placeStage(STAGE_FAR);
        setActive(speechBubble, false);
        if (FoodParticles) FoodParticles->stop();
        if (HatParticles) HatParticles->stop();
        return;
    }
    placeStage(STAGE_NEAR);
    setActive(speechBubble, true);
    const auto& texts = r == 2 ? HatSpeech : FoodSpeech;
    // Both lists are filled with five lines in Setup; a shorter list would let the index run past
    // its end.
    if (speechText) speechText->setText(texts[static_cast<size_t>(engine::Random::range(0, 5))]);
    // Stops the effect that belongs to the other subject, so the particles never contradict the
    // words.
    if (r == 2 && FoodParticles) FoodParticles->stop();
    if (r == 1 && HatParticles) HatParticles->stop();
}

// Draws the price button. An owned character gets "Select" centred with no icons or lock.
// Otherwise coins show the bare price and tokens show held against needed: 12 held at a price of
// 30 reads "12/30".
void MenuCharacterSelect::SetUpCharacterBuyButton(bool characterUnlocked, int characterCost, bool token_) {
    if (characterUnlocked) {
        if (costTxt) {
            costTxt->setText("Select");
            costTxt->transform()->setLocalPosition({0, 0, 0});
        }
        for (int k = 0; k < 3; ++k) {
            setActive(token[static_cast<size_t>(k)], false);
            setActive(tokenCon[static_cast<size_t>(k)], false);
        }
        setActive(coin, false);
        setActive(LockedGO, false);
        return;
    }
    char text[40];
    if (token_) {
        // Without the label, the held amount is shown as 0.
        const std::string held = tokenValueText ? tokenValueText->text() : std::string("0");
        std::snprintf(text, sizeof text, "%s/%d", held.c_str(), characterCost);
    } else {
        char digits[16];
        CommaCode(characterCost, digits);
        std::snprintf(text, sizeof text, "%s", digits);
    }
    if (costTxt) {
        costTxt->setText(text);
        costTxt->transform()->setLocalPosition({22, 0, 0}); // beside the coin or token icon
    }
    setActive(LockedGO, true);
}

void MenuCharacterSelect::wearCurrentHat() {
    wearHat(SaveData::CurrentHat(), SaveData::CurrentHatType());
}

// Does nothing when the stage is empty or the model has no HatController. The size is one of the
// HatRules sizes.
void MenuCharacterSelect::wearHat(int hat, int size) {
    if (engine::GameObject* model = dogCharacter.get())
        if (auto* hatController = model->getComponent<HatController>())
            hatController->WearHat(hat, size, true);
}

void MenuCharacterSelect::play(engine::ParticleSystem* effect) {
    PrizeEffects::Replay(effect);
}

// Only a preview: nothing is saved or paid. MakeCharacter records the id in prevCharSelected, and
// that is what BuyClick buys.
void MenuCharacterSelect::CharacterOnPress(int id) {
    MakeCharacter(id, 0);
    wearCurrentHat();
    play(selectParticleSystem.get());
}

void MenuCharacterSelect::SelectCharacter() {
    play(selectParticleSystem.get());
}

void MenuCharacterSelect::BuyClick() {
    const int id = prevCharSelected;
    // Read before Buy, which may change the saved character. The care object is told which
    // character was left, and only if it really changed.
    const int was = currentCharacter();
    switch (CharacterRules::Buy(id)) {
    case CharacterRules::BuyResult::Selected:
        if (was != id) care.OnCharacterChanged(was);
        // The model is normally kept here, but the character has become the saved one, so this
        // call hides the buy button.
        MakeCharacter(id, TempData::CurrentCharacterCostume);
        wearCurrentHat();
        GameAudioController::PlayEquip();
        play(charSelectParticles.get());
        break;
    case CharacterRules::BuyResult::Bought:
        play(charBuyParticles.get());
        if (was != id) care.OnCharacterChanged(was);
        MakeCharacter(id, 0);
        wearCurrentHat();
        // Only a purchase changes who is owned, so the ticks are left alone when a character is
        // merely selected.
        refreshTicks();
        offerRate();
        break;
    case CharacterRules::BuyResult::NotEnoughCoins:
        NotEnoughtMoney(true, CharacterRules::Shortfall(id));
        break;
    // No tokens are taken yet; that waits for the confirm button and UnlockCat. The flag must be
    // cleared first, because both the prompt's wording and UnlockCat depend on it.
    case CharacterRules::BuyResult::ConfirmTokens: {
        isCarTokenUnlock = false;
        const CharacterInfo* info = CharacterRules::Info(id);
        OpenUnlockConfirm(CharacterRules::Tokens(info->tokenKind), info->price);
        break;
    }
    case CharacterRules::BuyResult::NeedTokens:
        isCarTokenUnlock = false;
        setActive(unlockPetPanel, true);
        // Only the first child is scaled in, so the panel needs at least one child.
        if (unlockPetPanel) MenuStyle::ScaleIn(unlockPetPanel->transform()->child(0)->gameObject());
        break;
    case CharacterRules::BuyResult::Invalid:
        break;
    }
}

// isCarTokenUnlock has to be set before this call, as it chooses the wording.
void MenuCharacterSelect::OpenUnlockConfirm(int /*current*/, int Cost) {
    setActive(unlockConfirmPanel, true);
    if (unlockConfirmPanel) MenuStyle::ScaleIn(unlockConfirmPanel->transform()->child(0)->gameObject());
    char text[64];
    if (isCarTokenUnlock)
        std::snprintf(text, sizeof text, "Use %d     \nto unlock JetSki", Cost);
    else
        std::snprintf(text, sizeof text, "Use %d", Cost);
    if (unlockConfirmText) unlockConfirmText->setText(text);
}

// Runs when the token prompt is confirmed. isCarTokenUnlock says whether the pending unlock is a
// car or the previewed character. If the unlock fails, the method returns early and the prompt
// stays open.
void MenuCharacterSelect::UnlockCat() {
    if (isCarTokenUnlock) {
        struct Car {
            int index, kind, price;
        };
        // Car indexes count from 0 and token kinds from 1, so kind is index - 6, as in
        // CarBuyClick.
        const Car cars[] = {{9, 3, SaveData::CAR_TEN_COST},
                            {8, 2, SaveData::CAR_NINE_COST},
                            {7, 1, SaveData::CAR_EIGHT_COST}};
        bool done = false;
        // The balance is checked again before paying. The unlock flags count from 1, so index 9
        // sets car 10. Holding 40 tokens against a price of 30 would store 10.
        for (const Car& c : cars)
            if (prevCarSelected == c.index && CharacterRules::Tokens(c.kind) >= c.price) {
                SaveData::SetCarUnlocked(c.index + 1, true);
                SaveData::SetCurrentCar(c.index);
                const int left = CharacterRules::Tokens(c.kind) - c.price;
                if (c.kind == 1) SaveData::SetTokenOne(left);
                if (c.kind == 2) SaveData::SetTokenTwo(left);
                if (c.kind == 3) SaveData::SetTokenThree(left);
                done = true;
            }
        if (!done) return;
    } else {
        if (!CharacterRules::UnlockWithTokens(prevCharSelected)) return;
        SetUpCharacterBuyButton(true, 0, false);
    }
    // Redraws the page with the new ownership, so the price gives way to the select state.
    MakeCharacter(prevCharSelected, 0);
    wearCurrentHat();
    refreshTicks();
    setActive(unlockConfirmPanel, false);
    play(selectParticleSystem.get());
    offerRate();
}

void MenuCharacterSelect::CloseUnlockPetPanelClick() {
    setActive(unlockPetPanel, false);
}

void MenuCharacterSelect::CloseUnlockConfirm() {
    setActive(unlockConfirmPanel, false);
}

void MenuCharacterSelect::OpenCoinsOverlay(int shortfall) {
    if (NMenuManager* m = manager()) m->DisplayNotEnoughCoinsMenu(shortfall);
}

// The box is paid for before the slide starts, and its menu opens when the slide ends. The
// m_Animating test at the top keeps a second press from paying again meanwhile.
void MenuCharacterSelect::BuyGiftBox() {
    if (m_Animating) return;
    if (SaveData::Coins() < SaveData::GiftBoxCost) {
        OpenCoinsOverlay(SaveData::GiftBoxCost - SaveData::Coins());
        return;
    }
    ShopRules::BuyGiftBox();
    // The model is destroyed in the callback, so it stays on the stage until the page is gone.
    AnimatedHide([this] {
        if (dogCharacter) engine::destroy(dogCharacter.get());
        dogCharacter = nullptr;
        if (NMenuManager* m = manager()) m->PushGiftBoxMenu(true, "gift", "char");
    });
}

// The purchase offered by the panel for missing tokens. The gift menu opens only if ShopRules
// reports a sale, and canBuyGiftBox then blocks this button for two seconds.
void MenuCharacterSelect::BuyPetBtnClick() {
    if (!canBuyGiftBox || m_Animating) return;
    const bool bought = ShopRules::BuyGiftBox();
    if (dogCharacter) engine::destroy(dogCharacter.get());
    dogCharacter = nullptr;
    setActive(unlockPetPanel, false);
    if (bought)
        if (NMenuManager* m = manager()) m->PushGiftBoxMenu(true, "Gift", "char");
    canBuyGiftBox = false;
    // The page is passed as a parameter instead of captured: the lambda is a temporary that is
    // gone after this statement, while a parameter is kept in the routine's own frame across the
    // wait.
    startRoutine([](MenuCharacterSelect* self) -> engine::Routine {
        co_await engine::waitSeconds(2.0);
        self->canBuyGiftBox = true;
    }(this));
}

// Shows the way to more coins and keeps the character the player was looking at on the stage. A
// shortfall of zero or less brings the page back without the overlay.
void MenuCharacterSelect::NotEnoughtMoney(bool /*canBuy*/, int shortfall) {
    if (m_Animating) return;
    // The page slides out and comes straight back with the coins overlay over it: a page left slid out
    // would be a blank screen on the stack.
    AnimatedHide([this, shortfall] {
        if (dogCharacter) engine::destroy(dogCharacter.get());
        dogCharacter = nullptr;
        // AnimatedHide switches the stage off just before it calls this, so it has to be switched
        // on again.
        setActive(dolphinHolder, true);
        // The id is saved before the reset to -1, which forces a rebuild of the same character.
        const int tried = prevCharSelected;
        prevCharSelected = -1;
        MakeCharacter(tried, 0);
        wearCurrentHat();
        AnimatedShow();
        // Comes after the page has started to return, so that the overlay opens over it.
        if (shortfall > 0) OpenCoinsOverlay(shortfall);
    });
}

// Puts the panels at the outer end of their slides, the main one to the right and the bottom one
// below, so they do not flash at rest before moving in.
void MenuCharacterSelect::ResetTransformsForAnimation() {
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
    // The back button rides on the bottom panel.
    if (bottomPanel) bottomPanel->transform()->setLocalPosition(origBottomPanelPos + DownOffset);
}

void MenuCharacterSelect::AnimatedShow() {
    ResetTransformsForAnimation();
    MenuStyle::SlideIn(mainPanel.get(), origMainPanelPos, RightOffset, TWEEN_POSITION_TIME);
    MenuStyle::SlideIn(bottomPanel.get(), origBottomPanelPos, DownOffset, TWEEN_POSITION_TIME);
}

// Slides both panels out, then switches the stage off and calls finishAction. The action is kept
// in m_finish meanwhile, so only one exit can be pending; callers test m_Animating first.
void MenuCharacterSelect::AnimatedHide(std::function<void()> finishAction) {
    GameAudioController::PlayMenuBack();
    MenuStyle::SlideOut(mainPanel.get(), origMainPanelPos, LeftOffset, TWEEN_POSITION_TIME);
    MenuStyle::SlideOut(bottomPanel.get(), origBottomPanelPos, DownOffset, TWEEN_POSITION_TIME);
    m_finish = std::move(finishAction);
    AnimateFor(TWEEN_POSITION_TIME, [this] {
        setActive(dolphinHolder, false);
        // The action is moved to a local and the member cleared before the call, because the
        // action may start another slide that stores its own.
        std::function<void()> finish = std::move(m_finish);
        m_finish = {};
        if (finish) finish();
    });
}

// Leaves for a run: after the slide the scene's pool and particles come back, the page's stage
// goes, and the menu is popped before the game starts.
void MenuCharacterSelect::PlayGameOnPress() {
    if (m_Animating) return;
    AnimatedHide([this] {
        if (dogCharacter) engine::destroy(dogCharacter.get());
        dogCharacter = nullptr;
        setActive(pool, true);
        setActive(particle, true);
        setActive(charMenuBG, false);
        setActive(dolphinHolder, false);
        setActive(dolphinTexture, false);
        if (NMenuManager* m = manager()) {
            m->PopMenu();
            m->PlayGame();
        }
    });
}

void MenuCharacterSelect::BackButtonOnClick() {
    if (CharacterBikeManager) CharacterBikeManager->DestroyAll();
    if (m_Animating) return;
    AnimatedHide([this] {
        if (dogCharacter) engine::destroy(dogCharacter.get());
        dogCharacter = nullptr;
        // Clears down to the main menu instead of popping one page.
        if (NMenuManager* m = manager()) m->ClearToMainMenu();
        setActive(pool, true);
        if (particleBackSpray) {
            particleBackSpray->gameObject()->setActive(true);
            particleBackSpray->play();
        }
        setActive(charMenuBG, false);
        setActive(dolphinHolder, false);
        setActive(dolphinTexture, false);
    });
}

// Each press closes one thing. The rate prompt swallows the key, then come the hat panel, the feed
// panel and the two unlock panels; with none of them open the page itself closes.
void MenuCharacterSelect::OnBackButtonPressed() {
    // Asks for activeInHierarchy because the prompt is on screen only if its parents are active
    // too.
    if (Rate1 && Rate1->activeInHierarchy()) return;
    if (CustomPanel && CustomPanel->activeSelf()) {
        CustomPanel->setActive(false);
        setActive(Panel, true);
        return;
    }
    if (FeedPanel && FeedPanel->activeSelf()) {
        FeedPanel->setActive(false);
        setActive(Panel, true);
        return;
    }
    if (unlockConfirmPanel && unlockConfirmPanel->activeSelf()) {
        unlockConfirmPanel->setActive(false);
        return;
    }
    if (unlockPetPanel && unlockPetPanel->activeSelf()) {
        unlockPetPanel->setActive(false);
        return;
    }
    BackButtonOnClick();
}

// Buys or selects the car in prevCarSelected. Indexes 0 to 6 cost coins and 7 to 9 cost tokens;
// the unlock flags count from 1, hence index + 1.
void MenuCharacterSelect::CarBuyClick() {
    const int index = prevCarSelected;
    engine::Log::infof("prevCharSelected: {}", index);
    if (index < 0 || index > 9) return;
    // Shared by the owned and the bought case, so both save the choice and redraw in the same way.
    const auto preview = [this, index] {
        SaveData::SetCurrentCar(index);
        MakeCharacter(index, 0);
        wearCurrentHat();
    };
    if (SaveData::CarUnlocked(index + 1)) {
        preview();
        SaveData::SaveAll();
        GameAudioController::PlayEquip();
        play(charSelectParticles.get());
        return;
    }
    static constexpr int CAR_PRICES[] = {
        SaveData::CAR_ONE_COST,  SaveData::CAR_TWO_COST, SaveData::CAR_THREE_COST, SaveData::CAR_FOUR_COST,
        SaveData::CAR_FIVE_COST, SaveData::CAR_SIX_COST, SaveData::CAR_SEVEN_COST, SaveData::CAR_EIGHT_COST,
        SaveData::CAR_NINE_COST, SaveData::CAR_TEN_COST};
    // The table is in index order, and the range test above keeps this read inside its ten
    // entries.
    const int price = CAR_PRICES[index];
    if (index >= 7) {
        // Set before either panel opens, so that a later confirm goes to the car branch of
        // UnlockCat. Index 8 uses token kind 8 - 6 = 2.
        isCarTokenUnlock = true;
        if (CharacterRules::Tokens(index - 6) >= price)
            OpenUnlockConfirm(CharacterRules::Tokens(index - 6), price);
        else
            setActive(unlockPetPanel, true);
        return;
    }
    // The unlock is handed to Spend as a callback, and a false result leads to the coins overlay
    // with the missing amount.
    if (!Wallet::Spend({Currency::Coins, price, "character"}, [&] {
            SaveData::SetCarUnlocked(index + 1, true);
            preview();
        })) {
        NotEnoughtMoney(true, price - SaveData::Coins());
        return;
    }
    refreshTicks();
    offerRate();
}

void MenuCharacterSelect::SelectCar() {
    play(carParticleSystem.get());
}

// Once assignedPos is set, keeps the bottom panel raised by the height the ad label needs. The
// label's distance is divided by 100: a rise from 50 to 150 lifts the panel by 1.
void MenuCharacterSelect::Update() {
    CheckNeeds();
    UpdateBannerPlaceholder();
    if (assignedPos) {
        const float lift = (AdLabelEnd.y - AdLabelStart.y) / 100.0f;
        ButtonPanelEnd = origBottomPanelPos + engine::Vec3(0, lift, 0);
        HomeEnd = HomeStart + engine::Vec3(0, lift, 0);
        // Left alone while m_Animating is set, so that it does not fight the slide-out over the
        // same position.
        if (bottomPanel && !m_Animating) {
            engine::Vec3 p = bottomPanel->transform()->localPosition();
            // Writes only when the height differs, and keeps x and z.
            if (p.y != ButtonPanelEnd.y)
                bottomPanel->transform()->setLocalPosition({p.x, ButtonPanelEnd.y, p.z});
        }
    }
}

// The model is an instance of its own. Without a petHolder it has no parent from this page, so it
// would stay in the scene after the page is gone.
void MenuCharacterSelect::OnDestroy() {
    if (dogCharacter) engine::destroy(dogCharacter.get());
}
