"""The 33 obstacle models, in the order of the obstacle kinds, each standing on a lane with its origin at
the foot of its near side.

The runner's checks read them this way: the first box collider under the model is its crash box and sits
on layer 0 (a point inside it is a hit); a part found by the forward ray is judged by its own tag and its
parent's tag. So every collider hangs directly under the root, and:
- duck-under obstacles hold an invisible wall under their bar on layer 15, which the sliding ray skips;
- springs tag their crash box and pad "Spring" (pad on layer 16);
- ramps carry their running surface tagged "Ramp" or "MegaRamp" on layer 17, with the crash box tucked
  below the surface so that only a side entry into the high part hurts;
- the tunnel's root is tagged "Pipe" and the slide's "SlideStart", so running into them is not a crash;
- the hoop's box is tagged "HarmlessObstacle".
"""

import math

from prefab import box, cyl, node, sphere, volume

DUCK_LAYER = 15
SPRING_LAYER = 16
RAMP_LAYER = 17
WATER_LAYER = 4
LANE = 1.3


def override(anim="DEFAULT", hit="DEFAULT", idle="DEFAULT"):
    return {"type": "ObstacleOverride", "DefaultAnimationToPlay": anim, "DefaultHitSoundToPlay": hit,
            "DefaultIdleSoundToPlay": idle}


def smash():
    return {"type": "SmashObstacle", "collectBoxColliders": True}


def crash(size, y=None, z=0.0, tag=None):
    """The crash box: the first box collider of every obstacle, on layer 0."""
    return volume("CrashBox", (0, size[1] / 2 if y is None else y, z), size, tag=tag, layer=0)


def obstacle(name, parts, components, tag=None):
    return node(name, tag=tag, components=components, children=parts)


def duck_wall(height, depth, z=0.0):
    return volume("DuckWall", (0, height / 2, z), (LANE, height, depth), layer=DUCK_LAYER)


# --- jump over ---------------------------------------------------------------------------------------

def barricade():
    parts = [crash((LANE, 0.75, 0.3), z=0.15)]
    for i, y in enumerate((0.35, 0.62)):
        parts.append(box(f"Plank{i}", (0, y, 0.15), (1.3, 0.18, 0.08), "red"))
        for j in range(3):
            parts.append(box(f"Stripe{i}{j}", (-0.4 + j * 0.4, y, 0.1), (0.16, 0.19, 0.02), "white"))
    parts += [box("LegL", (-0.55, 0.37, 0.15), (0.08, 0.75, 0.35), "dark"),
              box("LegR", (0.55, 0.37, 0.15), (0.08, 0.75, 0.35), "dark"),
              sphere("Lamp", (0.55, 0.82, 0.15), 0.07, "orange")]
    return obstacle("Pet_Barricade", parts, [override("HIT_JUMP", "WOOD"), smash()])


def bench():
    parts = [crash((LANE, 0.85, 0.55), z=0.27),
             box("Seat", (0, 0.45, 0.27), (1.3, 0.08, 0.5), "wood"),
             box("Back", (0, 0.7, 0.5), (1.3, 0.35, 0.06), "wood"),
             box("LegL", (-0.55, 0.22, 0.27), (0.08, 0.45, 0.45), "dark"),
             box("LegR", (0.55, 0.22, 0.27), (0.08, 0.45, 0.45), "dark"),
             box("ArmL", (-0.62, 0.6, 0.27), (0.06, 0.06, 0.5), "dark"),
             box("ArmR", (0.62, 0.6, 0.27), (0.06, 0.06, 0.5), "dark")]
    return obstacle("Pet_Bench", parts, [override("HIT_JUMP", "WOOD")])


def low_fence():
    parts = [crash((LANE, 0.55, 0.2), z=0.1),
             box("Rail", (0, 0.42, 0.1), (1.3, 0.08, 0.06), "white"),
             box("RailLow", (0, 0.2, 0.1), (1.3, 0.08, 0.06), "white")]
    for i in range(5):
        parts.append(box(f"Picket{i}", (-0.56 + i * 0.28, 0.27, 0.1), (0.1, 0.55, 0.05), "white"))
    return obstacle("Low_Fence", parts, [override("HIT_JUMP", "WOOD"), smash()])


def roundabout():
    parts = [crash((LANE, 0.26, 1.8), z=0.9),
             volume("PondWater", (0, 0.28, 0.9), (1.1, 0.04, 1.6), tag="Water", layer=WATER_LAYER),
             cyl("Rim", (0, 0.13, 0.9), 0.9, 0.26, "concrete"),
             cyl("Surface", (0, 0.27, 0.9), 0.78, 0.03, "water"),
             sphere("LilyA", (0.3, 0.3, 0.6), 0.12, "leaf2", scale=(1, 0.2, 1)),
             sphere("Duck", (-0.25, 0.36, 1.1), 0.1, "yellow")]
    return obstacle("Roundabout", parts, [override("SWIM", "POND")])


def wooden_log():
    parts = [crash((LANE, 0.55, 0.6), z=0.3),
             cyl("Log", (0, 0.28, 0.3), 0.28, 1.35, "wood", rot=(0, 0, 90)),
             cyl("EndL", (-0.68, 0.28, 0.3), 0.22, 0.03, "sand", rot=(0, 0, 90)),
             cyl("EndR", (0.68, 0.28, 0.3), 0.22, 0.03, "sand", rot=(0, 0, 90)),
             cyl("Twig", (0.2, 0.6, 0.3), 0.04, 0.4, "trunk", rot=(0, 0, 30))]
    return obstacle("Pet_WoodenLog", parts, [override("HIT_JUMP", "WOOD")])


def wool():
    parts = [crash((0.95, 0.9, 0.95), z=0.45),
             sphere("Ball", (0, 0.45, 0.45), 0.45, "pink"),
             box("StrandA", (0, 0.45, 0.45), (0.92, 0.05, 0.05), "magenta", rot=(0, 30, 20)),
             box("StrandB", (0, 0.45, 0.45), (0.05, 0.92, 0.05), "magenta", rot=(20, 0, 30)),
             box("Thread", (0.45, 0.02, 0.1), (0.04, 0.03, 0.9), "magenta", rot=(0, 20, 0))]
    return obstacle("Wool", parts, [override("HIT_JUMP", "STANDARD")])


# --- dodge -------------------------------------------------------------------------------------------

def post_box():
    parts = [crash((0.8, 1.5, 0.8), z=0.4),
             cyl("Pillar", (0, 0.65, 0.4), 0.36, 1.3, "red"),
             sphere("Cap", (0, 1.3, 0.4), 0.37, "red", scale=(1, 0.5, 1)),
             box("Slot", (0, 1.05, 0.04), (0.4, 0.06, 0.04), "dark"),
             box("Plate", (0, 0.7, 0.03), (0.3, 0.2, 0.02), "gold"),
             cyl("Base", (0, 0.05, 0.4), 0.4, 0.1, "dark")]
    return obstacle("PostBox", parts, [override("HIT_LARGE", "METAL")])


def bin_():
    parts = [crash((0.9, 1.2, 0.9), z=0.45),
             box("Body", (0, 0.52, 0.45), (0.8, 1.04, 0.8), "green"),
             box("Lid", (0, 1.1, 0.43), (0.86, 0.1, 0.86), "hedge"),
             box("Handle", (0, 1.0, 0.9), (0.6, 0.06, 0.08), "dark"),
             cyl("WheelL", (-0.3, 0.1, 0.85), 0.1, 0.08, "dark", rot=(0, 0, 90)),
             cyl("WheelR", (0.3, 0.1, 0.85), 0.1, 0.08, "dark", rot=(0, 0, 90))]
    return obstacle("Bin", parts, [override("HIT_LARGE", "METAL"), smash()])


def tree_():
    parts = [crash((0.8, 3.0, 0.8), z=0.4),
             cyl("Trunk", (0, 1.0, 0.4), 0.22, 2.0, "trunk"),
             sphere("Crown", (0, 2.5, 0.4), 1.0, "leaf"),
             sphere("CrownB", (0.45, 2.1, 0.2), 0.65, "leaf2"),
             sphere("CrownC", (-0.4, 2.2, 0.6), 0.6, "leaf2"),
             cyl("Grate", (0, 0.02, 0.4), 0.6, 0.04, "dark")]
    return obstacle("Pet_Tree", parts, [override("HIT_LARGE", "WOOD")])


def tall_fence():
    parts = [crash((LANE, 2.2, 0.2), z=0.1),
             box("Panel", (0, 1.1, 0.1), (1.3, 2.0, 0.06), "wood"),
             box("PostL", (-0.66, 1.1, 0.1), (0.1, 2.2, 0.12), "trunk"),
             box("PostR", (0.66, 1.1, 0.1), (0.1, 2.2, 0.12), "trunk"),
             box("String", (0, 2.05, 0.05), (1.3, 0.02, 0.02), "white")]
    for i, c in enumerate(("red", "yellow", "blue", "green", "pink")):
        parts.append(box(f"Flag{i}", (-0.52 + i * 0.26, 1.92, 0.04), (0.16, 0.2, 0.02), c, rot=(0, 0, 45)))
    return obstacle("Tall_Fence", parts, [override("HIT_LARGE", "WOOD"), smash()])


# --- duck under --------------------------------------------------------------------------------------

def flying_birds():
    parts = [crash((LANE, 0.65, 0.6), y=1.27, z=0.3), duck_wall(0.9, 0.6, 0.3)]
    birds = []
    for i, (x, y, z) in enumerate(((-0.4, 1.15, 0.2), (0.1, 1.4, 0.45), (0.45, 1.2, 0.15))):
        birds.append(node(f"Bird{i}", (x, y, z), children=[
            sphere("Body", (0, 0, 0), 0.13, "sky", scale=(1, 0.8, 1.4)),
            sphere("Head", (0, 0.08, -0.15), 0.08, "sky"),
            box("Beak", (0, 0.07, -0.24), (0.04, 0.03, 0.07), "orange"),
            box("WingL", (-0.17, 0.03, 0), (0.26, 0.03, 0.14), "white"),
            box("WingR", (0.17, 0.03, 0), (0.26, 0.03, 0.14), "white")]))
    flock = node("Flock", children=birds)
    parts.append(flock)
    n = obstacle("Pet_FlyingBirds", parts, [override("HIT_DUCK", "BIRDS"), {"type": "AnimationSpeed"}])
    tracks = []
    for i in range(3):
        for side, sign in (("WingL", 1), ("WingR", -1)):
            tracks.append({"path": f"Flock/Bird{i}/{side}", "property": "rotation",
                           "keys": [[0, 0, 0, sign * 35], [0.15, 0, 0, -sign * 35], [0.3, 0, 0, sign * 35]]})
    tracks.append({"path": "Flock", "property": "position",
                   "keys": [[0, 0, 0, 0], [0.6, 0, 0.08, 0], [1.2, 0, 0, 0]]})
    n["animation"] = {"clip": "Flap", "playAutomatically": True,
                      "clips": [{"name": "Flap", "wrapMode": "Loop", "length": 1.2, "tracks": tracks}]}
    return n


def telephone_line():
    parts = [crash((1.5, 0.5, 0.3), y=1.2, z=0.15), duck_wall(0.95, 0.3, 0.15),
             cyl("PoleL", (-0.8, 1.1, 0.15), 0.07, 2.2, "wood"),
             cyl("PoleR", (0.8, 1.1, 0.15), 0.07, 2.2, "wood"),
             box("Wire", (0, 1.35, 0.15), (1.6, 0.03, 0.03), "dark"),
             box("WireLow", (0, 1.15, 0.15), (1.6, 0.03, 0.03), "dark", rot=(0, 0, 4))]
    for i, x in enumerate((-0.35, 0.05, 0.4)):
        parts.append(box(f"Cord{i}", (x, 1.22, 0.15), (0.02, 0.26, 0.02), "dark"))
        parts.append(box(f"Handset{i}", (x, 1.05, 0.15), (0.22, 0.08, 0.08), ("red", "yellow", "teal")[i]))
    return obstacle("Pet_TeleophoneLine", parts, [override("HIT_DUCK", "STANDARD")])


def tree_branch(flipped):
    s = -1 if flipped else 1
    parts = [crash((LANE, 0.45, 0.5), y=1.22, z=0.25), duck_wall(0.98, 0.5, 0.25),
             cyl("Trunk", (s * 0.8, 1.3, 0.25), 0.1, 2.6, "trunk"),
             cyl("Branch", (0, 1.22, 0.25), 0.09, 1.7, "trunk", rot=(0, 0, 90 + s * 6)),
             sphere("LeavesA", (-s * 0.35, 1.25, 0.25), 0.3, "leaf"),
             sphere("LeavesB", (s * 0.1, 1.35, 0.3), 0.25, "leaf2"),
             sphere("LeavesTop", (s * 0.8, 2.7, 0.25), 0.7, "leaf")]
    name = "Pet_TreeBranchFlipped" if flipped else "Pet_TreeBranch"
    return obstacle(name, parts, [override("HIT_DUCK", "WOOD")])


def duck_sign():
    parts = [crash((1.4, 0.6, 0.2), y=1.25, z=0.1), duck_wall(0.95, 0.2, 0.1),
             box("PostL", (-0.68, 0.8, 0.1), (0.08, 1.6, 0.08), "metal"),
             box("PostR", (0.68, 0.8, 0.1), (0.08, 1.6, 0.08), "metal"),
             box("Board", (0, 1.25, 0.1), (1.3, 0.55, 0.05), "yellow"),
             box("Border", (0, 1.25, 0.12), (1.36, 0.61, 0.02), "dark"),
             sphere("DuckBody", (0.1, 1.2, 0.06), 0.13, "white", scale=(1.4, 1, 0.3)),
             sphere("DuckHead", (-0.1, 1.34, 0.06), 0.08, "white", scale=(1, 1, 0.3)),
             box("DuckBeak", (-0.2, 1.33, 0.06), (0.08, 0.03, 0.02), "orange")]
    return obstacle("Pet_DuckSign", parts, [override("HIT_DUCK", "METAL")])


# --- tracks, pipes and harmless parts -----------------------------------------------------------------

def tunnel():
    length = 6.0
    parts = [crash((1.4, 1.1, length), z=length / 2),
             box("WallL", (-0.78, 0.65, length / 2), (0.16, 1.3, length), "brick"),
             box("WallR", (0.78, 0.65, length / 2), (0.16, 1.3, length), "brick"),
             box("Roof", (0, 1.38, length / 2), (1.76, 0.16, length), "brick"),
             box("Mouth", (0, 1.38, 0.02), (1.9, 0.26, 0.1), "yellow"),
             box("MouthL", (-0.86, 0.65, 0.02), (0.18, 1.3, 0.1), "yellow"),
             box("MouthR", (0.86, 0.65, 0.02), (0.18, 1.3, 0.1), "yellow")]
    for i, z in enumerate((1.0, 3.0, 5.0)):
        parts.append(node(f"NoJump{i}", (0, 0.5, z), components=[{"type": "NoJumpZone", "Radius": 1.3}]))
    return obstacle("Tunnel", parts, [override("HIT_LARGE", "STANDARD")], tag="Pipe")


def slide():
    length = 8.0
    parts = [crash((LANE, 1.0, 0.6), z=0.3),
             volume("Chute", (0, 0.025, length / 2), (LANE, 0.05, length), tag="Slide", layer=DUCK_LAYER),
             box("ChuteBed", (0, 0.025, length / 2), (1.3, 0.05, length), "sky"),
             box("Stripe", (0, 0.052, length / 2), (0.3, 0.01, length), "white"),
             box("RailL", (-0.7, 0.2, length / 2), (0.1, 0.4, length), "blue"),
             box("RailR", (0.7, 0.2, length / 2), (0.1, 0.4, length), "blue"),
             box("Arch", (0, 1.9, 0.2), (1.6, 0.2, 0.2), "yellow"),
             box("ArchL", (-0.75, 0.95, 0.2), (0.12, 1.9, 0.12), "yellow"),
             box("ArchR", (0.75, 0.95, 0.2), (0.12, 1.9, 0.12), "yellow")]
    return obstacle("Slide", parts, [override("HIT_LARGE", "WATER")], tag="SlideStart")


def hoop():
    parts = [crash((1.4, 1.9, 0.2), z=0.1, tag="HarmlessObstacle"),
             box("Stand", (0, 0.05, 0.1), (1.2, 0.1, 0.4), "dark")]
    r = 0.75
    for i in range(16):
        a = 2 * math.pi * i / 16
        parts.append(box(f"Ring{i}", (r * math.cos(a), 1.05 + r * math.sin(a), 0.1), (0.1, 0.32, 0.1),
                         ("red", "yellow")[i % 2], rot=(0, 0, math.degrees(a))))
    parts += [box("LegL", (-0.7, 0.5, 0.1), (0.06, 1.0, 0.06), "metal"),
              box("LegR", (0.7, 0.5, 0.1), (0.06, 1.0, 0.06), "metal")]
    return obstacle("Pet_Hoop", parts, [override("DEFAULT", "DEFAULT")])


def ramp_parts(length, height, colour, tag, width=1.4, shape="up"):
    """A ramp of the given shape ("up", "down", "platform", "launch") starting at z 0."""
    surface_tag = tag
    parts = []
    if shape == "platform":
        parts.append(crash((width - 0.1, height - 0.15, length), z=length / 2))
        parts.append(box("Body", (0, (height - 0.1) / 2, length / 2), (width, height - 0.1, length), colour))
        top = box("Surface", (0, height - 0.05, length / 2), (width, 0.1, length), "white")
        top["tag"], top["layer"] = surface_tag, RAMP_LAYER
        top["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": [width, 0.1, length]}]
        parts.append(top)
        return parts
    rising = shape != "down"
    half_h = height / 2 - 0.15
    crash_z = length * 0.75 if rising else length * 0.25
    parts.append(crash((width - 0.1, max(half_h, 0.05), length / 2), z=crash_z))
    slope = math.hypot(length, height)
    angle = math.degrees(math.atan2(height, length))
    surface = box("Surface", (0, height / 2 - 0.05, length / 2), (width, 0.1, slope), colour,
                  rot=(-angle if rising else angle, 0, 0), tag=surface_tag, layer=RAMP_LAYER)
    surface["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": [width, 0.1, slope]}]
    parts.append(surface)
    high_z = length if rising else 0.0
    parts.append(box("Support", (0, height / 2, high_z - (0.1 if rising else -0.1)), (width, height, 0.2),
                     colour))
    parts.append(box("SideL", (-width / 2 - 0.03, height / 4, high_z * 0.5 + (length * 0.25 if rising else
                                                                                 length * 0.25)),
                     (0.06, height / 2, length / 2), "white"))
    parts.append(box("Lip", (0, height + 0.01 if shape == "launch" else height - 0.03,
                             high_z - (0.15 if rising else -0.15)), (width, 0.04, 0.3), "yellow"))
    return parts


def ramp(name, colour, length, height, shape, tag="Ramp"):
    return obstacle(name, ramp_parts(length, height, colour, tag, shape=shape), [override("HIT_LARGE", "METAL")])


def spring(name, tilt):
    parts = [crash((1.2, 0.45, 1.0), z=0.5, tag="Spring"),
             box("Base", (0, 0.06, 0.5), (1.2, 0.12, 1.0), "dark")]
    pad = box("Pad", (0, 0.38, 0.5), (1.2, 0.08, 1.0), "pink", rot=(-tilt, 0, 0), tag="Spring", layer=SPRING_LAYER)
    pad["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": [1.2, 0.08, 1.0]}]
    parts.append(pad)
    for i, (x, z) in enumerate(((-0.4, 0.25), (0.4, 0.25), (-0.4, 0.75), (0.4, 0.75))):
        parts.append(cyl(f"Coil{i}", (x, 0.22, z), 0.1, 0.22, "metal"))
    n = obstacle(name, parts, [override("HIT_LARGE", "METAL")])
    n["animation"] = {"clip": "Boing", "playAutomatically": True, "clips": [
        {"name": "Boing", "wrapMode": "Loop", "length": 1.0, "tracks": [
            {"path": "Pad", "property": "position",
             "keys": [[0, 0, 0.38, 0.5], [0.5, 0, 0.42, 0.5], [1.0, 0, 0.38, 0.5]]}]}]}
    return n


def traffic_lights():
    """The editor's table also names a traffic-light model, though no obstacle kind uses it."""
    parts = [crash((0.6, 2.6, 0.6), z=0.3),
             cyl("Pole", (0, 1.2, 0.3), 0.07, 2.4, "dark"),
             box("Head", (0, 2.4, 0.3), (0.4, 0.9, 0.3), "dark"),
             sphere("Red", (0, 2.7, 0.14), 0.1, "red"),
             sphere("Amber", (0, 2.4, 0.14), 0.1, "orange"),
             sphere("Green", (0, 2.1, 0.14), 0.1, "green")]
    return obstacle("Pet_TrafficLights", parts, [override("HIT_LARGE", "METAL")])


def extras():
    return [("Obstacles/Pet_TrafficLights", traffic_lights())]


def catalogue():
    """(resource path, template) of the obstacle kinds, in kind order."""
    blue, pink = "blue", "pink"
    return [
        ("Obstacles/Pet_Barricade", barricade()),
        ("Obstacles/Pet_Bench", bench()),
        ("Obstacles/Pet_FlyingBirds", flying_birds()),
        ("Obstacles/New/Low_Fence", low_fence()),
        ("Obstacles/New/Roundabout", roundabout()),
        ("Obstacles/New/PostBox", post_box()),
        ("Obstacles/Pet_TeleophoneLine", telephone_line()),
        ("Obstacles/New/Bin", bin_()),
        ("Obstacles/Pet_Tree", tree_()),
        ("Obstacles/Pet_TreeBranch", tree_branch(False)),
        ("Obstacles/Pet_TreeBranchFlipped", tree_branch(True)),
        ("Obstacles/Pet_WoodenLog", wooden_log()),
        ("Obstacles/New/Tall_Fence", tall_fence()),
        ("Obstacles/New/Wool", wool()),
        ("Obstacles/Pet_Ramp", ramp("Pet_Ramp", "orange", 8.0, 2.0, "launch", tag="MegaRamp")),
        ("Obstacles/New/Tunnel", tunnel()),
        ("Obstacles/Pet_Hoop", hoop()),
        ("Obstacles/Pet_DuckSign", duck_sign()),
        ("Obstacles/New/Slide", slide()),
        ("Obstacles/Ramps/Pet_RampBlueLong", ramp("Pet_RampBlueLong", blue, 5.0, 1.2, "launch")),
        ("Obstacles/Ramps/Pet_RampBlueLongDown", ramp("Pet_RampBlueLongDown", blue, 5.0, 1.0, "down")),
        ("Obstacles/Ramps/Pet_RampBlueLongPlatform",
         ramp("Pet_RampBlueLongPlatform", blue, 8.0, 1.0, "platform")),
        ("Obstacles/Ramps/Pet_RampBlueLongUp", ramp("Pet_RampBlueLongUp", blue, 5.0, 1.0, "up")),
        ("Obstacles/Ramps/Pet_RampBlueSmall", ramp("Pet_RampBlueSmall", blue, 2.5, 0.8, "launch")),
        ("Obstacles/Ramps/Pet_RampBlueSmallDown", ramp("Pet_RampBlueSmallDown", blue, 2.5, 1.0, "down")),
        ("Obstacles/Ramps/Pet_RampBlueSmallUp", ramp("Pet_RampBlueSmallUp", blue, 2.5, 1.0, "up")),
        ("Obstacles/Ramps/Pet_RampPinkLong", ramp("Pet_RampPinkLong", pink, 5.0, 1.2, "launch")),
        ("Obstacles/Ramps/Pet_RampPinkLongDown", ramp("Pet_RampPinkLongDown", pink, 5.0, 1.0, "down")),
        ("Obstacles/Ramps/Pet_RampPinkLongPlatform",
         ramp("Pet_RampPinkLongPlatform", pink, 8.0, 1.0, "platform")),
        ("Obstacles/Ramps/Pet_RampPinkLongUp", ramp("Pet_RampPinkLongUp", pink, 5.0, 1.0, "up")),
        ("Obstacles/Ramps/Pet_RampPinkSmall", spring("Pet_RampPinkSmall", 0)),
        ("Obstacles/Ramps/Pet_RampPinkSmallDown", ramp("Pet_RampPinkSmallDown", pink, 2.5, 0.6, "down")),
        ("Obstacles/Ramps/Pet_RampPinkSmallUp", spring("Pet_RampPinkSmallUp", 12)),
    ]
