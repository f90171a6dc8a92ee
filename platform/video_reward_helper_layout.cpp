// The rewarded video's "video watched" box: the prize's icon and text, the watch again button (or the
// loading text in its place), the close and the collect buttons.
#include "platform/platform_layout.h"
#include "platform/platform_screens.h"
#include "platform/video_reward_helper.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
namespace S = MenuStyle;
using platform_layout::Page;
using platform_layout::Place;

// Where the box's parts stand: positions from the back panel's centre (y up), sizes, in the 640-wide frame.
constexpr struct {
    float depth = 42;
    Vec2 backSize{520, 560};
    Vec2 icon{0, 120}, iconSize{150, 150};
    Vec2 text{0, -10}, textSize{480, 80};
    float textFont = 40;
    Vec2 ok{0, -130}, okSize{360, 90};
    float okFont = 34, loadingFont = 30;
    Vec2 close{230, 250};
    float closeSize = 76;
    Vec2 collect{0, -225}, collectSize{300, 80};
    float collectFont = 32;
    // The flow places the back panel 458 above the box's origin when it pays (and makes it 750 tall): the
    // origin sits that far below the middle, so the paid box stands in the middle of the screen. The box's
    // shade is large enough to cover the screen all the same.
    Vec2 box{0, -458};
} kVideoBox{};

} // namespace

VideoRewardHelper* BuildVideoRewardHelper(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("VideoRewardHelper", canvasRoot);
    root->setDepth(kVideoBox.depth);
    VideoRewardHelper* helper = root->gameObject()->addComponent<VideoRewardHelper>();
    engine::Widget* box = Page("videoWatchedObject", root->transform(), S::Dim);
    engine::Widget* back = S::Panel("backPanel", box->transform(), kVideoBox.backSize, S::Cream);
    engine::Transform* b = back->transform();
    S::Icon("RewardIcon", b, "icon_coin", kVideoBox.iconSize)
        ->transform()
        ->setLocalPosition({kVideoBox.icon.x, kVideoBox.icon.y, 0});
    engine::Label* text = S::Text("rewardText", b, "", kVideoBox.textSize, kVideoBox.textFont, S::Navy);
    text->transform()->setLocalPosition({kVideoBox.text.x, kVideoBox.text.y, 0});
    engine::Button* ok = Place(S::TextButton("okButton", b, "Watch Again", kVideoBox.okSize, S::Green,
                                             kVideoBox.okFont, "icon_play"),
                               kVideoBox.ok.x, kVideoBox.ok.y);
    engine::Label* loading =
        S::Text("okButtonText", b, "Video Loading.", kVideoBox.okSize, kVideoBox.loadingFont, S::Ink);
    loading->transform()->setLocalPosition({kVideoBox.ok.x, kVideoBox.ok.y, 0});
    loading->gameObject()->setActive(false);
    engine::Button* close = Place(S::IconButton("closeButton", b, "icon_close", kVideoBox.closeSize, S::Red),
                                  kVideoBox.close.x, kVideoBox.close.y);
    engine::Button* collect = Place(
        S::TextButton("closeButton2", b, "Collect", kVideoBox.collectSize, S::Orange, kVideoBox.collectFont),
        kVideoBox.collect.x, kVideoBox.collect.y);

    box->transform()->setLocalPosition({kVideoBox.box.x, kVideoBox.box.y, 0});
    helper->backPanel = back;
    helper->videoWatchedObject = box->gameObject();
    helper->rewardText = text;
    helper->okButton = ok;
    helper->okButtonText = loading;
    helper->closeButton = close;
    helper->closeButton2 = collect;
    box->gameObject()->setActive(false);
    return helper;
}
