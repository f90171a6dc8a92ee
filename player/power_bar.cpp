/*
 * Switches on one icon and the leading segments that the value covers, or hides the whole gauge at
 * zero.
 */
#include "player/power_bar.h"

#include "engine/core/game_object.h"

void PowerBar::SetValues(PowerType type, float value) {
    // The order must match PowerType, whose number is the index.
    engine::GameObject* icons[] = {Magnet.get(), Shield.get(), DoubleJump.get(), X2.get(), coinGO.get()};
    for (engine::GameObject* icon : icons)
        if (icon) icon->setActive(false);
    const int shown = static_cast<int>(type);
    if (shown >= 0 && shown < 5 && icons[shown]) icons[shown]->setActive(true);

    if (value <= 0) {
        gameObject()->setActive(false);
        return;
    }
    gameObject()->setActive(true);
    const float n = static_cast<float>(bars.size());
    // With 5 segments and value 0.5, segments 0 to 2 light (0, 0.2, 0.4).
    for (size_t i = 0; i < bars.size(); ++i)
        if (engine::GameObject* bar = bars[i].get()) bar->setActive(static_cast<float>(i) / n < value);
}
