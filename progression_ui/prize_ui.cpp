/*
 * Small helpers the prize screens call to change what they show, skipping the call when the object
 * or label already has the wanted state.
 */
#include "progression_ui/prize_ui.h"

#include "menus/imenu.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

void PrizeUi::show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->setActive(on);
}

void PrizeUi::setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

void PrizeUi::NoVideoAvailable() {
    // A dialog that is already up stays, and this notice is dropped, not queued.
    if (!ZXMsgBox::IsShowingDialog()) ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
}

engine::GameObject* PrizeUi::BannerFrame(const IMenu& menu) {
    engine::Widget* frame = menu.Banner.get();
    return frame ? frame->gameObject() : nullptr;
}
