#include "platform/platform_screens.h"

#include "platform/age_verification.h"
#include "platform/consent_form.h"
#include "platform/house_ad_screens.h"
#include "platform/platform_ads.h"
#include "platform/plugin_interface.h"
#include "platform/video_reward_helper.h"

#include "engine/core/game_object.h"
#include "menus/in_run/menu_death.h"
#include "menus/menu_manager.h"

void BuildPlatformScreens(engine::Transform* canvasRoot, NMenuManager* manager,
                          engine::GameObject* coinsGemsPanel) {
    // The services these screens start ask the keys for their hosts seconds later, perhaps in a run: the
    // keys are read now (the boot scene has read them already when the game started there).
    if (!PluginInterface::KeysLoaded()) PluginInterface::LoadKeys();
    ZXConsentForm* form = BuildConsentForm(canvasRoot, coinsGemsPanel);
    AgeVerificationManager* gate = BuildAgeVerification(canvasRoot);
    VideoRewardHelper* flow = BuildVideoRewardHelper(canvasRoot);
    BuildHouseAdScreens(canvasRoot, manager);
    if (MenuDeath* death = manager ? dynamic_cast<MenuDeath*>(manager->m_MenuDeath.get()) : nullptr) {
        // The reward flow shows its own box after the death screen's coin videos: that box is the notice
        // the screen's back key closes, and the screen keeps no second one.
        engine::GameObject* own = death->videoWatchedObject.get();
        if (own && own != flow->videoWatchedObject.get()) engine::destroy(own);
        death->videoWatchedObject = flow->videoWatchedObject;
    }
    // The menus', the in-run screens' and the run controller's answers about the ads, for as long as the
    // scene lives.
    engine::GameObject::create("PlatformAds")->addComponent<PlatformAds>();
    if (manager) {
        manager->m_ConsentForm = form;
        manager->m_ageVerification = gate;
    }
}
