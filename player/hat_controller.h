// HatController: puts one of seven hats, in one of three sizes, on a character model's hat holder.
//
// Template members: "hatHolder" (path of the holder below the model, default "HatHolder" found at any
// depth) and optional "hats" ({"TinyFeather": "Other/Path", ...}); a hat not named there loads from
// "Hats/<Size><Hat>" ("Hats/MassiveWizard") when it is first worn.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class HatController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "HatController";
    using TemplatePtr = std::shared_ptr<engine::Template>;
    static constexpr int HAT_COUNT = 7;
    static constexpr int SIZE_COUNT = 3;
    // Hat numbers 1..7 and the names of their templates.
    static constexpr std::array<const char*, HAT_COUNT> HAT_NAMES{"Feather", "Lucky", "Post",  "Crown",
                                                                  "Summer",  "Witch", "Wizard"};
    // Sizes 0 normal, 1 tiny, 2 massive.
    static constexpr std::array<const char*, SIZE_COUNT> SIZE_NAMES{"Normal", "Tiny", "Massive"};

    engine::Ref<engine::Transform> HatHolder;
    engine::Ref<engine::GameObject> CurrentHat;
    TemplatePtr TinyFeather, TinyLucky, TinyPost, TinyCrown, TinySummer, TinyWitch, TinyWizard;
    TemplatePtr NormalFeather, NormalLucky, NormalPost, NormalCrown, NormalSummer, NormalWitch, NormalWizard;
    TemplatePtr MassiveFeather, MassiveLucky, MassivePost, MassiveCrown, MassiveSummer, MassiveWitch,
        MassiveWizard;

    std::string hatHolderPath = "HatHolder";

    void Awake() override;

    void WearHat(int hatNo, int hatType, bool chatSelect);
    static void MoveToLayer(engine::Transform* root, int layer);

    // The template slot of a hat and size; none for numbers outside 1..7 and sizes outside 0..2.
    TemplatePtr* TemplateFor(int hatNo, int hatType);
    static std::string DefaultPath(int hatNo, int hatType);
};

void registerHatController();
