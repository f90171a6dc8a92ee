/*
 * Links a letter model to the material that shows its letter. The reader set up in
 * registerComponent stores a child's name from the template, and Awake, which needs that name
 * already set, resolves it to a renderer and keeps its first material in letterMat.
 */
#include "progression/letter_material.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"

void LetterMaterial::Awake() {
    engine::MeshRenderer* renderer = nullptr;
    if (!letterMatPath.empty()) {
        // A name that matches no child does not fall back to the search below: renderer stays null
        // and letterMat is left unset.
        if (engine::Transform* t = transform()->find(letterMatPath))
            renderer = t->gameObject()->getComponent<engine::MeshRenderer>();
    } else {
        renderer = getComponentInChildren<engine::MeshRenderer>(true);
    }
    if (!renderer) {
        engine::Log::warningf("LetterMaterial: no renderer at \"{}\"; the letter keeps its look",
                              letterMatPath);
        return;
    }
    // The model's own copy: every pooled letter shows its own letter.
    renderer->material();
    // Read after material() so the pointer kept is the model's own copy; with an empty list
    // letterMat stays null.
    if (!renderer->materials().empty()) letterMat = renderer->materials().front();
}

void LetterMaterial::registerComponent() {
    // Makes a repeated call harmless.
    if (engine::ComponentRegistry::has(TYPE_NAME)) return;
    engine::ComponentRegistry::add<LetterMaterial>(
        TYPE_NAME, [](engine::Component& c, const engine::JsonNode& members, std::string& error) {
            engine::JsonNode path = members["letterMat"];
            // A missing name is accepted, but a value of another type, such as 5, is refused.
            if (path.exists() && !path.isString()) {
                error = "letterMat: a child's name is expected";
                return false;
            }
            static_cast<LetterMaterial&>(c).letterMatPath = std::string(path.stringView());
            return true;
        });
}
