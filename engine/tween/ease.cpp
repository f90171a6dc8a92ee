/*
 * Stateless arithmetic that turns linear progress into eased progress.
 */
#include "engine/tween/ease.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::EaseIn:
        return t * t;
    case Ease::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut:
        // At 0.25 this gives 0.125.
        if (t < 0.5f) return 2 * t * t;
        return 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

} // namespace engine
