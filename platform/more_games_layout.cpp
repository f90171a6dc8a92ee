// The more-games page's layout: a window over a blue screen with its title, the scrolling area of tiles
// and the back button; and the tile the page makes for each game.
#include "platform/more_games.h"
#include "platform/platform_layout.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace S = MenuStyle;

// Where the page's parts stand: positions from the window's centre (y up), sizes, in the 640-wide frame.
constexpr struct {
    float depth = 30;
    Vec2 windowSize{600, 960};
    Vec2 title{0, 420}, titleSize{520, 70};
    float titleFont = 50;
    Vec2 scroll{0, -40}, scrollSize{580, 800};
    // The tiles stand 380 and 1050 across and 680 apart at 4.5 times their size: scaled to the page.
    Vec3 tilesScale{0.4f, 0.4f, 1.0f};
    Vec2 tiles{-286, 40};
    Vec2 back{-250, 430};
    float backSize = 84;
    // A tile: the card, the picture within it and the "new" badge at its corner.
    Vec2 tileSize{130, 130}, pictureSize{112, 112};
    Vec2 badge{42, 56}, badgeSize{62, 26}, badgeStarSize{22, 22};
} kMoreGames{};

// One more-games tile: the picture in a cream card, pressed as a whole.
engine::GameObject* MakeTile(engine::Transform* parent, bool first) {
    engine::GameObject* tile = engine::GameObject::create(first ? "houseAdNew" : "houseAd", parent);
    engine::Widget* w = tile->addComponent<engine::Widget>();
    w->setSize(kMoreGames.tileSize);
    engine::Widget* card =
        S::Panel("adButton", tile->transform(), kMoreGames.tileSize, first ? S::Orange : S::White);
    card->setRaycastTarget(true);
    engine::Button* button = card->gameObject()->addComponent<engine::Button>();
    engine::SpriteImage* image = platform_layout::AdPicture(card->transform(), kMoreGames.pictureSize);
    auto* r = tile->addComponent<MossfenMoreGamesRenderer>();
    r->adButton = button;
    r->adImage = image;
    if (first) {
        engine::Widget* badge =
            S::Icon("NewBadge", tile->transform(), "rounded", kMoreGames.badgeSize, S::Red);
        S::Image(badge, "rounded", S::Red, true);
        badge->transform()->setLocalPosition({kMoreGames.badge.x, kMoreGames.badge.y, 0});
        badge->setDepth(3);
        // A star, not a caption: tiles are made while the page is hidden, where labels cannot start.
        S::Icon("NewTag", badge->transform(), "star", kMoreGames.badgeStarSize, S::Gold)->setDepth(4);
    }
    return tile;
}

} // namespace

MossfenMoreGamesManager* BuildMoreGamesPage(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("MossfenMoreGamesManager", canvasRoot);
    root->setDepth(kMoreGames.depth);
    engine::Widget* panel = S::ScreenRoot("Panel", root->transform());
    panel->setSize({4000, 4000});
    S::DimBackground("BG", panel->transform(), S::Blue);
    engine::Widget* window = S::Panel("Window", panel->transform(), kMoreGames.windowSize, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "More Games", kMoreGames.titleSize, kMoreGames.titleFont, S::Navy)
        ->transform()
        ->setLocalPosition({kMoreGames.title.x, kMoreGames.title.y, 0});

    engine::Widget* view = engine::createWidget("ScrollArea", w, kMoreGames.scrollSize);
    view->transform()->setLocalPosition({kMoreGames.scroll.x, kMoreGames.scroll.y, 0});
    view->setClipsChildren(true);
    view->setRaycastTarget(true);
    engine::Widget* content =
        engine::createWidget("adParent", view->transform(), kMoreGames.scrollSize, engine::Anchor::Top);
    content->setPivot({0.5f, 1.0f});
    engine::GameObject* tiles = engine::GameObject::create("Tiles", content->transform());
    tiles->transform()->setLocalScale(kMoreGames.tilesScale);
    tiles->transform()->setLocalPosition({kMoreGames.tiles.x, kMoreGames.tiles.y, 0});
    engine::ScrollView* scroll = view->gameObject()->addComponent<engine::ScrollView>();
    scroll->setContent(content);

    engine::Button* back = S::IconButton("Back", w, "icon_back", kMoreGames.backSize, S::Red);
    back->transform()->setLocalPosition({kMoreGames.back.x, kMoreGames.back.y, 0});

    auto* page = root->gameObject()->addComponent<MossfenMoreGamesManager>();
    page->Panel = panel->gameObject();
    page->adParent = tiles;
    page->Back = back;
    page->houseAdTemplate = [](engine::Transform* parent) { return MakeTile(parent, false); };
    page->houseAdTemplateNew = [](engine::Transform* parent) { return MakeTile(parent, true); };
    panel->gameObject()->setActive(false);
    return page;
}
