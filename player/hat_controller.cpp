/*
 * Swaps the hat on a character model, loading hat templates when they are needed. Registration can
 * fill template slots from the model's data, Awake finds the transform that carries the hat, and
 * WearHat fills an empty slot from the default path before instantiating it. Slots keep their
 * templates, so wearing the same hat again needs no second load. Awake must run before WearHat
 * unless HatHolder is already set, because without a holder no hat is created.
 */
#include "player/hat_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace {
constexpr int CHAT_SELECT_LAYER = 9;
}

// Does no range check, so hatNo must be 1..7 and hatType 0..2; WearHat calls it only after
// TemplateFor has accepted the pair. Hat 1 in size 1 gives "Hats/TinyFeather".
std::string HatController::DefaultPath(int hatNo, int hatType) {
    return std::string("Hats/") + SIZE_NAMES[static_cast<size_t>(hatType)] +
           HAT_NAMES[static_cast<size_t>(hatNo - 1)];
}

HatController::TemplatePtr* HatController::TemplateFor(int hatNo, int hatType) {
    // The order in these arrays must match HAT_NAMES, and the switch cases must match SIZE_NAMES.
    // Otherwise a path would be loaded into another hat's slot.
    TemplatePtr* normal[] = {&NormalFeather, &NormalLucky, &NormalPost,  &NormalCrown,
                             &NormalSummer,  &NormalWitch, &NormalWizard};
    TemplatePtr* tiny[] = {&TinyFeather, &TinyLucky, &TinyPost,  &TinyCrown,
                           &TinySummer,  &TinyWitch, &TinyWizard};
    TemplatePtr* massive[] = {&MassiveFeather, &MassiveLucky, &MassivePost,  &MassiveCrown,
                              &MassiveSummer,  &MassiveWitch, &MassiveWizard};
    if (hatNo < 1 || hatNo > HAT_COUNT) return nullptr;
    const auto i = static_cast<size_t>(hatNo - 1);
    switch (hatType) {
    case 0:
        return normal[i];
    case 1:
        return tiny[i];
    case 2:
        return massive[i];
    default:
        return nullptr;
    }
}

void HatController::Awake() {
    // A holder that is already set is kept. Otherwise the exact path is tried first, then a search
    // at any depth, and finally the model's own transform.
    if (!HatHolder) {
        engine::Transform* holder = transform()->find(hatHolderPath);
        if (!holder) holder = transform()->findRecursive(hatHolderPath);
        if (!holder) {
            engine::Log::warningf("{}: no hat holder \"{}\"; hats sit on the model itself", name(),
                                  hatHolderPath);
            holder = transform();
        }
        HatHolder = holder;
    }
}

// The old hat goes before the numbers are checked, so a hat or size out of range leaves the head
// bare.
void HatController::WearHat(int hatNo, int hatType, bool chatSelect) {
    engine::Log::info("Wear A Hat!");
    if (CurrentHat) {
        engine::destroy(CurrentHat.get());
        // Hidden at once, so the old hat is not seen beside the new one for the rest of the frame.
        CurrentHat->setActive(false);
        CurrentHat.reset();
    }
    TemplatePtr* slot = TemplateFor(hatNo, hatType);
    // A failed load leaves the slot empty, so the next call tries again.
    if (slot && !*slot) *slot = engine::Template::load(DefaultPath(hatNo, hatType));
    if (slot && *slot && HatHolder) {
        engine::GameObject* hat = engine::instantiate(**slot, HatHolder.get());
        if (hat) {
            // Clears any offset, scale or turn saved in the template, so the hat sits exactly on
            // the holder.
            hat->transform()->setLocalPosition({0, 0, 0});
            hat->transform()->setLocalScale({1, 1, 1});
            hat->transform()->setLocalRotation(engine::Quat(1, 0, 0, 0));
            CurrentHat = hat;
        }
    }
    // Done after instantiation so that the new hat, a child of the holder, is moved too. If Awake
    // fell back to the model itself, the whole model changes layer.
    if (chatSelect) MoveToLayer(HatHolder.get(), CHAT_SELECT_LAYER);
}

void HatController::MoveToLayer(engine::Transform* root, int layer) {
    if (!root) return;
    root->gameObject()->setLayer(layer);
    for (engine::Transform* child : root->children())
        MoveToLayer(child, layer);
}

void registerHatController() {
    engine::ComponentRegistry::add<HatController>(
        "HatController", [](engine::Component& c, const engine::JsonNode& m, std::string& error) {
            auto& hats = static_cast<HatController&>(c);
            if (m.has("hatHolder")) {
                if (!m["hatHolder"].isString()) {
                    error = "hatHolder: expected a path";
                    return false;
                }
                hats.hatHolderPath = m["hatHolder"].text();
            }
            // Entries that are not strings are skipped without an error, and those hats keep the
            // default path. A given path that fails to load also ends up there, since WearHat
            // finds the slot empty.
            const engine::JsonNode given = m["hats"];
            if (given.exists() && !given.isObject()) {
                error = "hats: expected an object of template paths";
                return false;
            }
            for (int type = 0; type < HatController::SIZE_COUNT && given.exists(); ++type)
                for (int hat = 1; hat <= HatController::HAT_COUNT; ++hat) {
                    const std::string key =
                        std::string(HatController::SIZE_NAMES[static_cast<size_t>(type)]) +
                        HatController::HAT_NAMES[static_cast<size_t>(hat - 1)];
                    // The loop bounds keep both numbers in range, so TemplateFor cannot return
                    // null here.
                    if (given[key].isString())
                        *hats.TemplateFor(hat, type) = engine::Template::load(given[key].text());
                }
            return true;
        });
}
