/*
 * Binds template names to component types, giving those with template members a reader that fills
 * the fields of a new component. Readers chain their calls with &&, so the first bad member ends
 * the read and its error text is the one reported. Members that are absent leave the field's
 * initial value, which makes the class initialisers the template defaults.
 */
#include "track/scenery/scenery_components.h"

#include "track/scenery/animation_speed.h"
#include "track/scenery/breakable_object.h"
#include "track/scenery/car_scenery_manager.h"
#include "track/scenery/cell_collision_manager.h"
#include "track/scenery/chav_manager.h"
#include "track/scenery/component_members.h"
#include "track/scenery/game_scenery_object.h"
#include "track/scenery/no_jump_zone.h"
#include "track/scenery/obstacle_override.h"
#include "track/scenery/small_scripts.h"
#include "track/scenery/trash_dumper_manager.h"

#include "engine/core/game_object.h"
#include "engine/resources/template.h"

using engine::Component;
using engine::ComponentRegistry;
using engine::JsonNode;
using namespace trackart;

void registerSceneryComponents() {
    ComponentRegistry::add<ObstacleOverride>(
        "ObstacleOverride", [](Component& c, const JsonNode& m, std::string& e) {
            auto& o = static_cast<ObstacleOverride&>(c);
            // The defaults are read first because the live values below are derived from them.
            bool ok = readEnum(m, "DefaultAnimationToPlay", o.DefaultAnimationToPlay, e) &&
                      readEnum(m, "DefaultHitSoundToPlay", o.DefaultHitSoundToPlay, e) &&
                      readEnum(m, "DefaultIdleSoundToPlay", o.DefaultIdleSoundToPlay, e);
            // Copied before the live members are read, so a template that gives only
            // DefaultHitSoundToPlay starts with that sound, while one that also gives
            // hitSoundToPlay replaces the copy. Reading in the other order would let the default
            // overwrite the specific value.
            o.animationToPlay = o.DefaultAnimationToPlay;
            o.hitSoundToPlay = o.DefaultHitSoundToPlay;
            o.idleSoundToPlay = o.DefaultIdleSoundToPlay;
            // A failure among the defaults skips these reads, so e keeps the first error.
            return ok && readEnum(m, "animationToPlay", o.animationToPlay, e) &&
                   readEnum(m, "hitSoundToPlay", o.hitSoundToPlay, e) &&
                   readEnum(m, "idleSoundToPlay", o.idleSoundToPlay, e);
        });
    ComponentRegistry::add<SmashObstacle>(
        "SmashObstacle", [](Component& c, const JsonNode& m, std::string& e) {
            auto& s = static_cast<SmashObstacle&>(c);
            // Without Ignore the field stays -1, which matches no index, so a hit turns every
            // listed box off.
            return readInt(m, "Ignore", s.Ignore, e) &&
                   readBool(m, "collectBoxColliders", s.collectBoxColliders, e);
        });
    ComponentRegistry::add<NoJumpZone>("NoJumpZone", [](Component& c, const JsonNode& m, std::string& e) {
        // An absent Radius leaves the zone at 1.
        return readFloat(m, "Radius", static_cast<NoJumpZone&>(c).Radius, e);
    });
    // The plain form passes no reader and leaves a name that is already registered alone, so the
    // order of registrations matters when another place adds the same name with a reader.
    addPlain<YBBreakableObject>("YBBreakableObject");
    addPlain<AnimationSpeed>("AnimationSpeed");
    addPlain<AnimationSpeedController>("AnimationSpeedController");
    ComponentRegistry::add<GameSceneryObject>("GameSceneryObject", [](Component& c, const JsonNode& m,
                                                                      std::string& e) {
        auto& g = static_cast<GameSceneryObject&>(c);
        // CurrentCell is not a template member; the prop finds it while running. With IsMoving
        // absent the prop only spins, and only if Rotation is given.
        return readBool(m, "IsMoving", g.IsMoving, e) && readBool(m, "IsOnCrossroad", g.IsOnCrossroad, e) &&
               readFloat(m, "OffsetMultiplier", g.OffsetMultiplier, e) &&
               readVec3(m, "PositionOffset", g.PositionOffset, e) &&
               readFloat(m, "Rotation", g.Rotation, e) &&
               readString(m, "AnimationToPlayOnActivate", g.AnimationToPlayOnActivate, e) &&
               readString(m, "AnimationToPlayOnStart", g.AnimationToPlayOnStart, e);
    });
    addPlain<CellCollisionManager>("CellCollisionManager");
    ComponentRegistry::add<BillboardPlane>(
        "BillboardPlane", [](Component& c, const JsonNode& m, std::string& e) {
            // Absent means true, the quarter turn about x in Update.
            return readBool(m, "rotated", static_cast<BillboardPlane&>(c).rotated, e);
        });
    ComponentRegistry::add<MeshFloat>("MeshFloat", [](Component& c, const JsonNode& m, std::string& e) {
        // Only the height can be set here; the size and rate of the bobbing are constants of the
        // class.
        return readFloat(m, "yOffset", static_cast<MeshFloat&>(c).yOffset, e);
    });
    ComponentRegistry::add<ScrollTexture>(
        "ScrollTexture", [](Component& c, const JsonNode& m, std::string& e) {
            // The running offset is state, not a template member, so a new component starts at 0.
            return readFloat(m, "scrollSpeed", static_cast<ScrollTexture&>(c).scrollSpeed, e);
        });
    // The types from here to CameraAttachment take nothing from a template; those with fields,
    // such as MeshFilterTest, need code to fill them.
    addPlain<CameraOrthoTransparencySort>("CameraOrthoTransparencySort");
    addPlain<MeshFilterTest>("MeshFilterTest");
    addPlain<BarkOnFrame>("BarkOnFrame");
    addPlain<TriggerCollisions>("TriggerCollisions");
    addPlain<CutsceneAnimationObject>("CutsceneAnimationObject");
    addPlain<TrackManager>("TrackManager");
    addPlain<MoveCam>("MoveCam");
    addPlain<CameraAttachment>("CameraAttachment");
    ComponentRegistry::add<YBTrashDumperManager>(
        "YBTrashDumperManager", [](Component& c, const JsonNode& m, std::string& e) {
            auto& t = static_cast<YBTrashDumperManager&>(c);
            // Template paths are resolved during this read, so a bad path fails here and not when
            // the truck is created. DustParticles has no reader, and the throwing code accepts it
            // being null.
            return readTemplate(m, "DumperTemplate", t.DumperTemplate, e) &&
                   readTemplates(m, "TrashItemTemplates", t.TrashItemTemplates, e) &&
                   readFloat(m, "Speed", t.Speed, e);
        });
    ComponentRegistry::add<ChavManager>("ChavManager", [](Component& c, const JsonNode& m, std::string& e) {
        auto& cm = static_cast<ChavManager&>(c);
        return readTemplates(m, "ChavTemplates", cm.ChavTemplates, e) &&
               readTemplate(m, "ShadowTemplate", cm.ShadowTemplate, e);
    });
    addPlain<Chav>("Chav");
    ComponentRegistry::add<CarSceneryObjectManager>(
        "CarSceneryObjectManager", [](Component& c, const JsonNode& m, std::string& e) {
            return readTemplate(m, "CarMeshTemplate",
                                static_cast<CarSceneryObjectManager&>(c).CarMeshTemplate, e);
        });
}
