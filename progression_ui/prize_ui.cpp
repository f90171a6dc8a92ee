#include "progression_ui/prize_ui.h"

#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <string>

void PrizeUi::show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->setActive(on);
}

void PrizeUi::setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

engine::GameObject* PrizeUi::Picture(std::string_view name, engine::Transform* parent, std::string_view icon,
                                     const engine::Color& color, std::string_view caption, float size) {
    using namespace MenuStyle;
    // A pale disc with a ring of the prize's colour, the prize's icon in that colour on it.
    engine::Widget* badge = Icon(name, parent, "circle", engine::Vec2(size), color);
    badge->setRaycastTarget(false);
    Icon("Disc", badge->transform(), "circle", engine::Vec2(size * 0.86f), White);
    Icon("Icon", badge->transform(), icon, engine::Vec2(size * 0.6f), color);
    engine::Label* text =
        Text("Caption", badge->transform(), caption, engine::Vec2(size * 1.6f, 44), 34, Ink);
    at(text->getComponent<engine::Widget>(), 0, -size * 0.5f - 26);
    badge->gameObject()->setActive(false);
    return badge->gameObject();
}

void PrizeUi::NoVideoAvailable() {
    if (!ZXMsgBox::IsShowingDialog()) ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
}

PrizeBurst* PrizeBurst::Build(std::string_view name, engine::Transform* parent, const engine::Color& color,
                              float radius, int stars) {
    engine::Widget* root = engine::createWidget(name, parent, engine::Vec2(radius * 2));
    root->setRaycastTarget(false);
    for (int i = 0; i < stars; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(stars);
        engine::Widget* star =
            MenuStyle::Icon("Star" + std::to_string(i), root->transform(), "star", engine::Vec2(44), color);
        star->setRaycastTarget(false);
        star->transform()->setLocalPosition(engine::Vec3(std::cos(a) * radius, std::sin(a) * radius, 0));
    }
    PrizeBurst* burst = root->gameObject()->addComponent<PrizeBurst>();
    root->gameObject()->setActive(false);
    return burst;
}

void PrizeBurst::Play() {
    gameObject()->setActive(true);
    if (m_run.valid()) stopRoutine(m_run);
    m_run = startRoutine(run());
}

engine::Routine PrizeBurst::run() {
    m_playing = true;
    engine::Widget* w = getComponent<engine::Widget>();
    for (float t = 0; t < duration; t += engine::Time::unscaledDeltaTime()) {
        const float k = t / duration;
        transform()->setLocalScale(engine::Vec3(0.4f + 0.8f * k, 0.4f + 0.8f * k, 1));
        transform()->setLocalEulerAngles(engine::Vec3(0, 0, 40 * k));
        if (w) w->setAlpha(1.0f - k * k);
        co_await engine::nextFrame();
    }
    m_playing = false;
    gameObject()->setActive(false);
}
