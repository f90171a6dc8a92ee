/*
 * Keeps the screen-to-design ratios and a lazily made fade texture in static state. The
 * multipliers stay at 1 until DetectDimensions runs.
 */
#include "foundation/drawing_settings.h"

#include "engine/core/app.h"
#include "engine/render/texture.h"

// A 1080 by 1920 screen gives 1.6875 and 2.0; the smaller becomes the common scale, so the design
// fits both ways.
void DrawingSettings::DetectDimensions() {
    _WidthMultiplier = static_cast<float>(engine::App::screenWidth()) / TargetWidth;
    _HeightMultiplier = static_cast<float>(engine::App::screenHeight()) / TargetHeight;
    // A tie takes the height factor, which is the same number.
    _ScaleMultiplier = _WidthMultiplier < _HeightMultiplier ? _WidthMultiplier : _HeightMultiplier;
}

const std::shared_ptr<engine::Texture>& DrawingSettings::FadeTexture() {
    if (!_FadeTexture) CreateFadeTexture();
    return _FadeTexture;
}

void DrawingSettings::CreateFadeTexture() {
    _FadeTexture = std::make_shared<engine::Texture>(1, 1, "FadeTexture");
    // Adding 0.5 rounds to nearest: 0.65 gives 166.25, stored as 166.
    _FadeTexture->setPixel(0, 0, 0, 0, 0, static_cast<uint8_t>(_FadeTextureAlpha * 255.0f + 0.5f));
    _FadeTexture->markChanged();
}

void DrawingSettings::Reset() {
    ScaleType = ZXScaleType::Height;
    _ScaleMultiplier = _WidthMultiplier = _HeightMultiplier = 1.0f;
    _FadeTextureAlpha = 0.65f;
    _FadeTexture.reset();
}
