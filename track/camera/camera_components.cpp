/*
 * Gives the component registry a reader for each of two component types, which copies values from
 * a JSON node into the component's fields.
 */
#include "track/camera/camera_components.h"

#include "track/camera/clouds.h"
#include "track/camera/smooth_follow.h"
#include "track/scenery/component_members.h"

#include "engine/resources/template.h"

using engine::Component;
using engine::JsonNode;
using namespace trackart;

void registerCameraComponents() {
    engine::ComponentRegistry::add<csSmoothFollow>("csSmoothFollow", [](Component& c, const JsonNode& m,
                                                                        std::string& e) {
        auto& f = static_cast<csSmoothFollow&>(c);
        // The first read that fails ends the chain and the reader returns false; fields read
        // earlier keep their new values. heightDamping is not read here.
        return readFloat(m, "TargetDistance", f.TargetDistance, e) && readFloat(m, "height", f.height, e) &&
               readFloat(m, "rotationDamping", f.rotationDamping, e) &&
               readFloat(m, "distanceDamping", f.distanceDamping, e) &&
               readFloat(m, "MaxDistance", f.MaxDistance, e);
    });
    engine::ComponentRegistry::add<Clouds>("Clouds", [](Component& c, const JsonNode& m, std::string& e) {
        return readTemplates(m, "CloudObjects", static_cast<Clouds&>(c).CloudObjects, e);
    });
}
