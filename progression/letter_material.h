// LetterMaterial: on the daily word's letter model, the material whose main texture shows the letter.
// The template names the child that carries it ("letterMat": "Tag"); without a name, the first renderer
// found in the model.
#pragma once

#include "engine/core/component.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

class LetterMaterial : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "LetterMaterial";

    std::string letterMatPath;
    std::shared_ptr<engine::Material> letterMat;

    void Awake() override;
    static void registerComponent();
};
