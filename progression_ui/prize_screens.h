// The prize screens of the game scene: the gift box, the prize wheel, the calendar event, the free coins
// and gems page with the not-enough overlays, the double-coins popup, the free-gems panel and the mega box.
// buildPrizes builds them under the menus' screens and gives the manager the ones it opens.
#pragma once

struct MenuScene;
class MenuFreeGemsInfoPanel;
class MenuMegaGiftBox;

void registerPrizeStatics();
void buildPrizes(const MenuScene& menus);
// The screens nothing in the game opens yet, none before buildPrizes.
MenuFreeGemsInfoPanel* freeGemsInfoPanel();
MenuMegaGiftBox* megaGiftBoxMenu();
