// Easing curves of the tweens: t from 0 to 1 in, progress from 0 to 1 out, exact at both ends.
#pragma once

namespace engine {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };

// Quadratic curves: EaseIn starts slowly, EaseOut ends slowly, EaseInOut does both and passes 0.5 at the
// middle. t outside [0, 1] is clamped.
float evaluateEase(Ease ease, float t);

} // namespace engine
