#!/usr/bin/env python3
"""Writes the runner's templates: the eight characters with their clips, hat holder and magnet holder,
the 21 hats, the magnet helmet and the blob shadow.

    python3 tools/characters/characters.py            # writes under resources/
    python3 tools/characters/characters.py --check    # exits 1 when a written file would change

Characters are low-poly figures of primitives in flat colours: a body, a head and fins or ears. Every
clip animates child paths of the model ("Body", "Body/Head", "Body/FinL", ...); the model's own transform
is left to the player, which moves and turns it.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "resources")


def r(v):
    return [round(float(x), 4) for x in v]


def node(name, pos=(0, 0, 0), rot=None, scale=None, children=None, components=None, **members):
    n = {"name": name, "position": r(pos)}
    if rot is not None:
        n["rotation"] = r(rot)
    if scale is not None:
        n["scale"] = r(scale)
    n.update(members)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mat(colour, transparent=False):
    m = {"color": r(colour)}
    if transparent:
        m["transparent"] = True
    return m


def prim(name, kind, pos, colour, rot=None, scale=None, children=None, **size):
    n = node(name, pos, rot, scale, children)
    mesh = {"primitive": kind}
    for k, v in size.items():
        mesh[k] = r(v) if isinstance(v, (list, tuple)) else round(float(v), 4)
    n["mesh"] = mesh
    n["material"] = mat(colour)
    return n


# --- Characters ----------------------------------------------------------------------------------

# name, body colour, belly colour, accent colour, kind of appendage
CHARACTERS = [
    ("Pink Heart", (1.0, 0.5, 0.7, 1), (1.0, 0.85, 0.9, 1), (0.9, 0.15, 0.35, 1), "ears"),
    ("Dalmation", (0.97, 0.97, 0.95, 1), (1.0, 1.0, 1.0, 1), (0.12, 0.12, 0.14, 1), "ears"),
    ("Blue Fin", (0.25, 0.5, 0.95, 1), (0.75, 0.88, 1.0, 1), (0.1, 0.25, 0.6, 1), "fins"),
    ("Goldfish", (1.0, 0.6, 0.15, 1), (1.0, 0.9, 0.6, 1), (0.95, 0.35, 0.1, 1), "fins"),
    ("Killer", (0.12, 0.12, 0.16, 1), (0.97, 0.97, 0.97, 1), (0.97, 0.97, 0.97, 1), "fins"),
    ("Dolphin", (0.55, 0.65, 0.78, 1), (0.88, 0.9, 0.95, 1), (0.38, 0.46, 0.6, 1), "fins"),
    ("Purple Star", (0.62, 0.38, 0.92, 1), (0.9, 0.8, 1.0, 1), (1.0, 0.85, 0.2, 1), "ears"),
    ("Rainbow", (0.95, 0.3, 0.3, 1), (1.0, 0.95, 0.5, 1), (0.3, 0.8, 0.95, 1), "fins"),
]

BODY_Y = 0.34  # the body's rest height; the feet touch y 0
WHITE = (1, 1, 1, 1)
BLACK = (0.08, 0.08, 0.1, 1)


def character_model(name, body, belly, accent, kind):
    eyes = [
        prim("EyeL", "sphere", (-0.07, 0.05, 0.14), WHITE, radius=0.045,
             children=[prim("Pupil", "sphere", (0, 0, 0.03), BLACK, radius=0.022)]),
        prim("EyeR", "sphere", (0.07, 0.05, 0.14), WHITE, radius=0.045,
             children=[prim("Pupil", "sphere", (0, 0, 0.03), BLACK, radius=0.022)]),
    ]
    if kind == "ears":
        tops = [prim("EarL", "capsule", (-0.09, 0.17, 0), accent, rot=(0, 0, 20), radius=0.04, height=0.18),
                prim("EarR", "capsule", (0.09, 0.17, 0), accent, rot=(0, 0, -20), radius=0.04, height=0.18)]
    else:
        tops = [prim("DorsalFin", "box", (0, 0.16, -0.04), accent, rot=(-30, 0, 0), size=(0.03, 0.12, 0.14))]
    head = node("Head", (0, 0.27, 0.02), children=[
        prim("Skull", "sphere", (0, 0, 0), body, radius=0.17),
        prim("Snout", "sphere", (0, -0.04, 0.12), belly, scale=(1.2, 0.8, 1), radius=0.07),
    ] + eyes + tops + [node("HatHolder", (0, 0.16, 0))])
    side = "Ear" if kind == "ears" else "Fin"
    limbs = [
        prim(f"{side}L", "box", (-0.19, 0.02, 0), accent, rot=(0, 0, 35), size=(0.16, 0.05, 0.09)),
        prim(f"{side}R", "box", (0.19, 0.02, 0), accent, rot=(0, 0, -35), size=(0.16, 0.05, 0.09)),
        prim("FootL", "sphere", (-0.08, -0.27, 0.03), accent, scale=(1, 0.6, 1.4), radius=0.07),
        prim("FootR", "sphere", (0.08, -0.27, 0.03), accent, scale=(1, 0.6, 1.4), radius=0.07),
        prim("Tail", "box", (0, -0.1, -0.2), accent, rot=(30, 0, 0), size=(0.14, 0.04, 0.12)),
    ]
    body_node = node("Body", (0, BODY_Y, 0), children=[
        prim("Torso", "capsule", (0, 0, 0), body, radius=0.17, height=0.46),
        prim("Belly", "sphere", (0, -0.03, 0.09), belly, scale=(1, 1.3, 0.6), radius=0.13),
        head,
    ] + limbs)
    return node(name, children=[body_node],
                components=[{"type": "HatController", "hatHolder": "Body/Head/HatHolder"},
                            {"type": "MagnetController"}],
                animation=character_clips(side))


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[round(k[0], 4)] + r(k[1:]) for k in keys]}


def clip(name, length, tracks, wrap="Once"):
    return {"name": name, "wrapMode": wrap, "length": round(length, 4), "tracks": tracks}


def character_clips(side):
    L, R = f"Body/{side}L", f"Body/{side}R"
    y = BODY_Y
    rest_limbs = [track(L, "rotation", [(0, 0, 0, 35)]), track(R, "rotation", [(0, 0, 0, -35)])]

    def flip(path, seconds, axis, turns=1, height=0.0):
        # A whole turn needs a key every quarter so that it is not read as no turn at all.
        steps = 4 * turns
        rot, pos = [], []
        for i in range(steps + 1):
            t = seconds * i / steps
            a = [0.0, 0.0, 0.0]
            a[axis] = 360.0 * turns * i / steps
            rot.append((t, *a))
            pos.append((t, 0, y + height * math.sin(math.pi * i / steps), 0))
        return [track(path, "rotation", rot), track(path, "position", pos)]

    clips = [
        clip("run", 0.5, [
            track("Body", "position", [(0, 0, y, 0), (0.125, 0, y + 0.06, 0), (0.25, 0, y, 0),
                                       (0.375, 0, y + 0.06, 0), (0.5, 0, y, 0)]),
            track("Body", "rotation", [(0, 8, 0, 6), (0.25, 8, 0, -6), (0.5, 8, 0, 6)]),
            track("Body/FootL", "position", [(0, -0.08, -0.27, 0.12), (0.25, -0.08, -0.22, -0.06),
                                             (0.5, -0.08, -0.27, 0.12)]),
            track("Body/FootR", "position", [(0, 0.08, -0.22, -0.06), (0.25, 0.08, -0.27, 0.12),
                                             (0.5, 0.08, -0.22, -0.06)]),
            track(L, "rotation", [(0, 30, 0, 35), (0.25, -30, 0, 35), (0.5, 30, 0, 35)]),
            track(R, "rotation", [(0, -30, 0, -35), (0.25, 30, 0, -35), (0.5, -30, 0, -35)]),
            track("Body/Head", "rotation", [(0, 0, 0, 0)]),
        ], "Loop"),
        clip("turn left", 0.35, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.12, 0, -20, 25), (0.35, 0, 0, 0)]),
            track("Body", "position", [(0, 0, y, 0), (0.12, 0, y + 0.04, 0), (0.35, 0, y, 0)]),
        ]),
        clip("turn right", 0.35, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.12, 0, 20, -25), (0.35, 0, 0, 0)]),
            track("Body", "position", [(0, 0, y, 0), (0.12, 0, y + 0.04, 0), (0.35, 0, y, 0)]),
        ]),
        clip("jump1", 0.6, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.15, -25, 0, 0), (0.6, 10, 0, 0)]),
            track(L, "rotation", [(0, 0, 0, 35), (0.15, 0, 0, 80), (0.6, 0, 0, 50)]),
            track(R, "rotation", [(0, 0, 0, -35), (0.15, 0, 0, -80), (0.6, 0, 0, -50)]),
            track("Body", "position", [(0, 0, y, 0)]),
        ], "ClampForever"),
        clip("jump2", 0.7, flip("Body", 0.7, 0, 1, 0.15)),
        clip("jump3", 0.8, flip("Body", 0.8, 1, 1, 0.1)),
        clip("drop", 0.3, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.3, 15, 0, 0)]),
            track(L, "rotation", [(0, 0, 0, 35), (0.3, 0, 0, 110)]),
            track(R, "rotation", [(0, 0, 0, -35), (0.3, 0, 0, -110)]),
            track("Body", "position", [(0, 0, y, 0)]),
        ], "ClampForever"),
        clip("slide1", 0.9, [
            track("Body", "position", [(0, 0, y, 0), (0.12, 0, 0.16, 0), (0.75, 0, 0.16, 0), (0.9, 0, y, 0)]),
            track("Body", "rotation", [(0, 0, 0, 0), (0.12, 75, 0, 0), (0.75, 75, 0, 0), (0.9, 0, 0, 0)]),
            track(L, "rotation", [(0, 0, 0, 35), (0.12, 0, 0, 5), (0.75, 0, 0, 5), (0.9, 0, 0, 35)]),
            track(R, "rotation", [(0, 0, 0, -35), (0.12, 0, 0, -5), (0.75, 0, 0, -5), (0.9, 0, 0, -35)]),
        ]),
        clip("crash1", 0.6, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.2, -40, 0, 10), (0.6, -90, 0, 15)]),
            track("Body", "position", [(0, 0, y, 0), (0.2, 0, y + 0.12, -0.15), (0.6, 0, 0.18, -0.4)]),
            track("Body/Head", "rotation", [(0, 0, 0, 0), (0.6, -20, 0, 25)]),
        ], "ClampForever"),
        clip("stumble", 0.5, [
            track("Body", "rotation", [(0, 0, 0, 0), (0.1, -15, 0, 20), (0.25, 10, 0, -15), (0.5, 0, 0, 0)]),
            track("Body", "position", [(0, 0, y, 0)]),
        ]),
        clip("jump land", 0.25, [
            track("Body", "scale", [(0, 1, 1, 1), (0.08, 1.2, 0.75, 1.2), (0.25, 1, 1, 1)]),
            track("Body", "position", [(0, 0, y, 0), (0.08, 0, y - 0.08, 0), (0.25, 0, y, 0)]),
        ]),
        clip("headturn", 1.0, [
            track("Body/Head", "rotation", [(0, 0, 0, 0), (0.3, 0, 150, 0), (0.7, 0, 150, 0), (1.0, 0, 0, 0)]),
            track("Body", "position", [(0, 0, y, 0), (0.25, 0, y + 0.05, 0), (0.5, 0, y, 0),
                                       (0.75, 0, y + 0.05, 0), (1.0, 0, y, 0)]),
        ]),
    ]
    return {"clip": "run", "playAutomatically": True, "clips": clips}


# --- Hats ----------------------------------------------------------------------------------------

GOLD = (1.0, 0.8, 0.1, 1)
HAT_SIZES = {"Tiny": 0.6, "Normal": 1.0, "Massive": 1.7}


def hat_parts(hat):
    if hat == "Feather":
        return [prim("Band", "cylinder", (0, 0.03, 0), (0.3, 0.55, 0.3, 1), radius=0.13, height=0.06),
                prim("Quill", "box", (0.05, 0.16, -0.03), (0.95, 0.3, 0.3, 1), rot=(-20, 0, -15),
                     size=(0.03, 0.26, 0.07))]
    if hat == "Lucky":
        return [prim("Crown", "cylinder", (0, 0.1, 0), (0.2, 0.7, 0.3, 1), radius=0.11, height=0.2),
                prim("Brim", "cylinder", (0, 0.01, 0), (0.2, 0.7, 0.3, 1), radius=0.18, height=0.02),
                prim("Buckle", "box", (0, 0.04, 0.11), GOLD, size=(0.06, 0.05, 0.01))]
    if hat == "Post":
        return [prim("Cap", "cylinder", (0, 0.05, 0), (0.2, 0.27, 0.55, 1), radius=0.14, height=0.1),
                prim("Peak", "box", (0, 0.01, 0.15), (0.1, 0.12, 0.25, 1), size=(0.2, 0.02, 0.12)),
                prim("Badge", "box", (0, 0.06, 0.14), GOLD, size=(0.05, 0.04, 0.01))]
    if hat == "Crown":
        spikes = [prim(f"Point{i}", "sphere",
                       (0.12 * math.sin(i * math.pi / 3), 0.13, 0.12 * math.cos(i * math.pi / 3)),
                       (0.95, 0.2, 0.3, 1) if i % 2 else GOLD, radius=0.03) for i in range(6)]
        return [prim("Ring", "cylinder", (0, 0.05, 0), GOLD, radius=0.13, height=0.11)] + spikes
    if hat == "Summer":
        return [prim("Brim", "cylinder", (0, 0.01, 0), (0.95, 0.85, 0.55, 1), radius=0.26, height=0.02),
                prim("Dome", "sphere", (0, 0.04, 0), (0.95, 0.85, 0.55, 1), scale=(1, 0.7, 1), radius=0.12),
                prim("Ribbon", "cylinder", (0, 0.05, 0), (0.95, 0.4, 0.5, 1), radius=0.121, height=0.03)]
    if hat == "Witch":
        cone = [prim(f"Tier{i}", "cylinder", (0, 0.04 + 0.07 * i, -0.01 * i), (0.25, 0.12, 0.35, 1),
                     radius=0.12 - 0.025 * i, height=0.08) for i in range(5)]
        return [prim("Brim", "cylinder", (0, 0.01, 0), (0.25, 0.12, 0.35, 1), radius=0.22, height=0.02),
                prim("Band", "cylinder", (0, 0.05, 0), (0.55, 0.9, 0.3, 1), radius=0.123, height=0.03)] + cone
    if hat == "Wizard":
        cone = [prim(f"Tier{i}", "cylinder", (0, 0.04 + 0.08 * i, 0), (0.2, 0.3, 0.85, 1),
                     radius=0.13 - 0.024 * i, height=0.09) for i in range(5)]
        return cone + [prim("Star", "sphere", (0, 0.46, 0), GOLD, radius=0.035),
                       prim("Brim", "cylinder", (0, 0.01, 0), (0.2, 0.3, 0.85, 1), radius=0.18, height=0.02)]
    raise ValueError(hat)


def hat_template(size_name, hat):
    s = HAT_SIZES[size_name]
    return node(f"{size_name}{hat}", children=[node("Model", scale=(s, s, s), children=hat_parts(hat))])


HATS = ["Feather", "Lucky", "Post", "Crown", "Summer", "Witch", "Wizard"]


def magnet_helmet():
    red, metal = (0.92, 0.2, 0.22, 1), (0.75, 0.78, 0.82, 1)
    return node("MagnetHelmet", children=[
        prim("Dome", "sphere", (0, 0.27, 0.02), (0.95, 0.95, 0.95, 1), scale=(1.1, 1, 1.1), radius=0.18),
        prim("ArmL", "box", (-0.12, 0.52, 0.02), red, size=(0.07, 0.16, 0.07)),
        prim("ArmR", "box", (0.12, 0.52, 0.02), red, size=(0.07, 0.16, 0.07)),
        prim("Bridge", "box", (0, 0.62, 0.02), red, size=(0.31, 0.06, 0.07)),
        prim("TipL", "box", (-0.12, 0.43, 0.02), metal, size=(0.075, 0.04, 0.075)),
        prim("TipR", "box", (0.12, 0.43, 0.02), metal, size=(0.075, 0.04, 0.075)),
    ])


def shadow():
    n = node("Shadow", (0, 0.02, 0))
    n["mesh"] = {"primitive": "plane", "width": 0.5, "depth": 0.6}
    n["material"] = mat((0, 0, 0, 0.35), transparent=True)
    return n


def outputs():
    files = {}
    for name, body, belly, accent, kind in CHARACTERS:
        files[f"Characters/{name}.prefab.json"] = character_model(name, body, belly, accent, kind)
    for size in ("Tiny", "Normal", "Massive"):
        for hat in HATS:
            files[f"Hats/{size}{hat}.prefab.json"] = hat_template(size, hat)
    files["Player/MagnetHelmet.prefab.json"] = magnet_helmet()
    files["Player/Shadow.prefab.json"] = shadow()
    return files


def main():
    check = "--check" in sys.argv
    stale = []
    for rel, tree in sorted(outputs().items()):
        text = json.dumps(tree, indent=1) + "\n"
        path = os.path.join(RES, rel)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    print(f"{'stale' if check else 'written'}: {len(stale)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
