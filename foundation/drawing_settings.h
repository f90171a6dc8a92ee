// DrawingSettings: the screen's scale factors against the 640 by 960 portrait design size, and the 1 by 1
// fade texture. Static; the menu manager, the run controller and the touch input call DetectDimensions.
#pragma once

#include <memory>

namespace engine {
class Texture;
}

enum class ZXScaleType { Width = 0, Height = 1, Both = 2, NoScale = 3 };

class DrawingSettings {
public:
    static constexpr float TargetWidth = 640.0f;
    static constexpr float TargetHeight = 960.0f;

    static inline ZXScaleType ScaleType = ZXScaleType::Height;

    static void DetectDimensions();
    static float ScaleMultiplier() { return _ScaleMultiplier; }
    static float WidthMultiplier() { return _WidthMultiplier; }
    static float HeightMultiplier() { return _HeightMultiplier; }
    static float FadeTextureAlpha() { return _FadeTextureAlpha; }
    // Made on first use: one black pixel at the fade alpha.
    static const std::shared_ptr<engine::Texture>& FadeTexture();
    static void CreateFadeTexture();
    static bool IsSD() { return false; }

    static void Reset();

private:
    static inline float _ScaleMultiplier = 1.0f;
    static inline float _WidthMultiplier = 1.0f;
    static inline float _HeightMultiplier = 1.0f;
    static inline float _FadeTextureAlpha = 0.65f;
    static inline std::shared_ptr<engine::Texture> _FadeTexture;
};
