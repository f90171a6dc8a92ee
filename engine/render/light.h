// Light: the scene's one directional light. It shines along its transform's forward axis; the first
// enabled one lights the frame, the ambient colour comes from RenderSettings.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
public:
    static constexpr const char* TYPE_NAME = "Light";

    Color color = Color::white();
    float intensity = 1.0f;

    // The light that lights the frame now, or none.
    static Light* active();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

} // namespace engine
