// The platform's screens of the game scene, built in code: the consent form, the age gate and the
// rewarded video's "video watched" box. BuildPlatformScreens makes all three under the menus' canvas,
// hands the two pop-ups to the menu manager and installs the ads' answers for the screens (PlatformAds).
#pragma once

class AgeVerificationManager;
class NMenuManager;
class VideoRewardHelper;
class ZXConsentForm;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

ZXConsentForm* BuildConsentForm(engine::Transform* canvasRoot, engine::GameObject* coinsGemsPanel);
AgeVerificationManager* BuildAgeVerification(engine::Transform* canvasRoot);
VideoRewardHelper* BuildVideoRewardHelper(engine::Transform* canvasRoot);
void BuildPlatformScreens(engine::Transform* canvasRoot, NMenuManager* manager,
                          engine::GameObject* coinsGemsPanel = nullptr);
