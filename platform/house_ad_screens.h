// Builders of the house-ad pieces of the game scene: an advert renderer, a carousel of renderers, the
// more-games page, the rate prompt and the feedback dialog, and BuildHouseAdScreens, which makes the
// scene's ones (the page and the prompt handed to the menu manager, the reminders' manager).
//
// Where the renderers go: the death screen's full-screen house-ad panel holds a FullScreen renderer
// (BuildDeathHouseAd) that the screen enables through the in-run ads answer before it shows the panel;
// the main menu's quit question shows two carousels of Small renderers (exitHouseAdTop,
// exitHouseAdBottom).
#pragma once

#include "platform/zx_house_ad.h"

#include "engine/core/math.h"

#include <string>
#include <vector>

class HouseAdCarousel;
class MenuDeath;
class MossfenMoreGamesManager;
class NMenuManager;
class Rate1;
class Rate2;
class ZXAdRenderer;
namespace engine {
class Transform;
}

// A press area with the advert's picture, sized `size`, showing adverts of `slot`.
ZXAdRenderer* BuildAdRenderer(std::string_view name, engine::Transform* parent, engine::Vec2 size,
                              const std::string& slot, AdvertType type);
// A clipped window of `size` whose strip holds one Small renderer per slot name, one step apart.
HouseAdCarousel* BuildCarousel(std::string_view name, engine::Transform* parent, engine::Vec2 size,
                               const std::vector<std::string>& slots);
MossfenMoreGamesManager* BuildMoreGamesPage(engine::Transform* canvasRoot);
Rate1* BuildRatePrompt(engine::Transform* canvasRoot);
Rate2* BuildRate2(engine::Transform* canvasRoot);
// The death screen's full-screen renderer "fullScreenHouseAdRenderer", under the panel's closes.
ZXAdRenderer* BuildDeathHouseAd(MenuDeath* death);
void BuildHouseAdScreens(engine::Transform* canvasRoot, NMenuManager* manager);
