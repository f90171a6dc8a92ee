"""The island models of the track: one cell each, 39.99 long along +z and centred on its origin.

The runner enters at z -19.995 and leaves at +19.995 on lanes x -1.5, 0 and 1.5. Only the walkable ground
("Road", layer 14) and the water around the island ("Water") carry colliders: scenery stays clear of the
runner's rays so that it can never stop a run.
"""

import random

from prefab import box, cyl, mat, node, sphere, volume

LENGTH = 39.99
HALF = LENGTH / 2
ROAD_WIDTH = 5.6
ROAD_LAYER = 14
WATER_LAYER = 4
BREAKABLE_LAYER = 13
ISLAND_HALF_WIDTH = 13.0

CITY1, CITY2, PARK1, PARK2, PETPARK = "City1", "City2", "Park1", "Park2", "PetPark"

STYLE = {
    CITY1: {"road": "asphalt", "side": "pavement", "land": "concrete", "lines": "line",
            "buildings": ["pink", "yellow", "teal", "orange", "lilac", "mint"], "floors": (2, 5)},
    CITY2: {"road": "asphalt", "side": "curb", "land": "slate", "lines": "yellowline",
            "buildings": ["brick", "navy", "slate", "mustard", "red", "concrete"], "floors": (5, 11)},
    PARK1: {"road": "sand", "side": "grass", "land": "grass", "lines": None},
    PARK2: {"road": "brick", "side": "grass2", "land": "grass2", "lines": None},
    PETPARK: {"road": "sand", "side": "grass", "land": "grass", "lines": None},
}


def ground(theme, z0=-HALF, z1=HALF, water_gap=None):
    """Road, verges, the island's land and the water around it, for the stretch z0..z1."""
    s = STYLE[theme]
    length = z1 - z0
    zc = (z0 + z1) / 2
    parts = [
        node("Road", (0, -0.2, zc), tag="Road", layer=ROAD_LAYER),
        box("VergeL", (-4.0, -0.15, zc), (2.4, 0.5, length), s["side"]),
        box("VergeR", (4.0, -0.15, zc), (2.4, 0.5, length), s["side"]),
    ]
    road = parts[0]
    road["mesh"] = {"primitive": "box", "size": [ROAD_WIDTH, 0.4, round(length, 4)]}
    road["material"] = mat(s["road"])
    road["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": [ROAD_WIDTH, 0.4, round(length, 4)]}]
    if water_gap is None:
        parts.append(box("Land", (0, -0.65, zc), (2 * ISLAND_HALF_WIDTH, 1.1, length), s["land"]))
    if s["lines"]:
        dash = 2.4
        z = z0 + 1.2
        i = 0
        while z + dash / 2 < z1:
            for x in (-0.75, 0.75):
                parts.append(box(f"Dash{i}", (x, 0.005, z), (0.1, 0.02, dash), s["lines"]))
                i += 1
            z += 5.0
    water = volume("Water", (0, -1.0, zc), (110, 0.2, length), tag="Water", layer=WATER_LAYER)
    water["mesh"] = {"primitive": "box", "size": [110, 0.2, round(length, 4)]}
    water["material"] = mat("water")
    parts.append(water)
    return node("Ground", children=parts)


# --- props ----------------------------------------------------------------------------------------------

def building(name, x, z, width, depth, floors, colour, rng, facing):
    """A block of flats: body, roof slab, a window band per floor on the side facing the road, a door."""
    h = floors * 2.0
    kids = [box("Body", (0, h / 2, 0), (depth, h, width), colour),
            box("Roof", (0, h + 0.15, 0), (depth + 0.3, 0.3, width + 0.3), "roof")]
    face = -facing * (depth / 2 + 0.03)
    if floors <= 5:
        for f in range(floors):
            kids.append(box(f"Windows{f}", (face, 1.2 + f * 2.0, 0), (0.06, 0.8, width * 0.75), "window"))
    else:
        # Towers get tall glass columns: fewer parts than a band per floor, and a look of their own.
        for i, zc in enumerate((-width * 0.25, width * 0.25)):
            kids.append(box(f"Glass{i}", (face, (h + 1.0) / 2, zc), (0.06, h - 1.6, width * 0.3), "window"))
    kids.append(box("Door", (face, 0.5, rng.uniform(-width / 4, width / 4)), (0.08, 1.0, 0.9), "dark"))
    if rng.random() < 0.35:
        kids.append(box("Chimney", (depth * 0.2, h + 0.8, width * 0.25), (0.5, 1.0, 0.5), "brick"))
    return node(name, (x, 0, z), children=kids)


def lamp_post(name, x, z):
    return node(name, (x, 0, z), children=[
        cyl("Pole", (0, 1.5, 0), 0.06, 3.0, "dark"),
        sphere("Light", (0, 3.1, 0), 0.2, "lamp")])


def bench(name, x, z, rot_y):
    """A park bench; turned by rot_y, its seat faces local -z (-90 faces a bench on the left to the road)."""
    return node(name, (x, 0, z), (0, rot_y, 0), children=[
        box("Seat", (0, 0.45, 0), (1.4, 0.08, 0.45), "wood"),
        box("Back", (0, 0.75, 0.2), (1.4, 0.4, 0.06), "wood"),
        box("LegL", (-0.6, 0.22, 0), (0.08, 0.45, 0.4), "dark"),
        box("LegR", (0.6, 0.22, 0), (0.08, 0.45, 0.4), "dark")])


def tree(name, x, z, rng, leaves=("leaf", "leaf2"), size=1.0):
    h = rng.uniform(1.6, 2.4) * size
    crown = rng.uniform(0.9, 1.3) * size
    return node(name, (x, 0, z), children=[
        cyl("Trunk", (0, h / 2, 0), 0.15 * size, h, "trunk"),
        sphere("Crown", (0, h + crown * 0.6, 0), crown, rng.choice(leaves)),
        sphere("Crown2", (crown * 0.4, h + crown * 0.2, crown * 0.3), crown * 0.7, rng.choice(leaves))])


def pine(name, x, z, rng):
    h = rng.uniform(0.8, 1.2)
    kids = [cyl("Trunk", (0, 0.5, 0), 0.14, 1.0, "trunk")]
    for i, (r, y) in enumerate(((1.1, 1.3), (0.8, 2.2), (0.5, 3.0))):
        kids.append(cyl(f"Tier{i}", (0, y * h, 0), r * h, 0.9 * h, "pine"))
    return node(name, (x, 0, z), children=kids)


def hedge(name, x, z, length, colour="hedge"):
    return box(name, (x, 0.45, z), (0.8, 0.9, length), colour)


def fence(name, x, z, length):
    kids = [box("RailTop", (0, 0.7, 0), (0.06, 0.08, length), "white"),
            box("RailLow", (0, 0.35, 0), (0.06, 0.08, length), "white")]
    n = max(2, int(length / 1.2) + 1)
    for i in range(n):
        kids.append(box(f"Post{i}", (0, 0.45, -length / 2 + i * length / (n - 1)), (0.1, 0.9, 0.1), "white"))
    return node(name, (x, 0, z), children=kids)


def flowers(name, x, z, rng, colours=("pink", "yellow", "red", "lilac")):
    kids = [box("Bed", (0, 0.12, 0), (1.6, 0.24, 2.4), "wood")]
    for i in range(6):
        kids.append(sphere(f"Flower{i}", (rng.uniform(-0.6, 0.6), 0.32, rng.uniform(-1.0, 1.0)), 0.16,
                           rng.choice(colours)))
    return node(name, (x, 0, z), children=kids)


def pond(name, x, z, radius):
    return node(name, (x, 0, z), children=[
        cyl("Rim", (0, 0.05, 0), radius + 0.3, 0.1, "concrete"),
        cyl("Surface", (0, 0.08, 0), radius, 0.06, "water")])


def breakable_cone(name, x, z):
    """A traffic cone that a cell puts back whole each time it takes the model."""
    n = node(name, (x, 0, z), layer=BREAKABLE_LAYER, components=[{"type": "YBBreakableObject"}], children=[
        box("Base", (0, 0.04, 0), (0.5, 0.08, 0.5), "orange"),
        cyl("Cone", (0, 0.35, 0), 0.14, 0.6, "orange"),
        cyl("Band", (0, 0.4, 0), 0.15, 0.12, "white")])
    n["colliders"] = [{"type": "box", "center": [0, 0.35, 0], "size": [0.5, 0.7, 0.5]}]
    return n


def breakable_crate(name, x, z):
    n = node(name, (x, 0.35, z), layer=BREAKABLE_LAYER, components=[{"type": "YBBreakableObject"}],
             children=[box("Crate", (0, 0, 0), (0.7, 0.7, 0.7), "wood"),
                       box("Band", (0, 0, 0), (0.72, 0.12, 0.72), "mustard")])
    n["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": [0.7, 0.7, 0.7]}]
    return n


def fountain(name, x, z):
    return node(name, (x, 0, z), children=[
        cyl("Basin", (0, 0.25, 0), 1.6, 0.5, "concrete"),
        cyl("Water", (0, 0.52, 0), 1.4, 0.06, "water"),
        cyl("Column", (0, 1.0, 0), 0.2, 1.4, "white"),
        sphere("Top", (0, 1.8, 0), 0.35, "water")])


def bus_stop(name, x, z, facing):
    return node(name, (x, 0, z), children=[
        box("Roof", (0, 2.3, 0), (1.4, 0.1, 3.0), "red"),
        box("Back", (facing * 0.65, 1.15, 0), (0.08, 2.2, 3.0), "window"),
        box("Seat", (facing * 0.35, 0.5, 0), (0.5, 0.1, 2.4), "metal"),
        box("Sign", (-facing * 0.6, 2.8, 1.3), (0.1, 0.8, 0.8), "yellow")])


def billboard(name, x, z, colour):
    return node(name, (x, 0, z), children=[
        cyl("PoleA", (0, 2.5, -1.2), 0.1, 5.0, "metal"),
        cyl("PoleB", (0, 2.5, 1.2), 0.1, 5.0, "metal"),
        box("Board", (0, 5.5, 0), (0.2, 2.2, 4.2), colour),
        box("Stripe", (-0.12, 5.5, 0), (0.05, 0.5, 3.6), "white")])


def crane(name, x, z):
    kids = [box("Mast", (0, 9, 0), (0.6, 18, 0.6), "yellow"),
            box("Jib", (0, 18.2, -3), (0.5, 0.5, 12), "yellow"),
            box("Cab", (0, 17.4, 0.6), (1.0, 1.0, 1.0), "red"),
            box("Weight", (0, 17.6, 2.6), (1.0, 1.2, 1.4), "concrete"),
            box("Cable", (0, 15.0, -8), (0.05, 6.0, 0.05), "dark"),
            box("Load", (0, 11.6, -8), (1.2, 0.8, 1.2), "orange")]
    return node(name, (x, 0, z), children=kids)


def swing(name, x, z):
    return node(name, (x, 0, z), children=[
        box("FrameA", (0, 1.2, -1.2), (0.1, 2.4, 0.1), "red"),
        box("FrameB", (0, 1.2, 1.2), (0.1, 2.4, 0.1), "red"),
        box("Bar", (0, 2.4, 0), (0.1, 0.1, 2.5), "red"),
        box("Seat", (0, 0.6, 0), (0.4, 0.06, 0.5), "blue"),
        box("RopeA", (0, 1.5, -0.2), (0.03, 1.8, 0.03), "dark"),
        box("RopeB", (0, 1.5, 0.2), (0.03, 1.8, 0.03), "dark")])


def play_slide(name, x, z):
    return node(name, (x, 0, z), children=[
        box("Tower", (0, 0.9, -1.2), (1.0, 1.8, 1.0), "yellow"),
        box("Chute", (0, 0.95, 0.3), (0.7, 0.08, 2.6), "blue", rot=(40, 0, 0)),
        box("Ladder", (0, 0.9, -1.8), (0.6, 1.8, 0.08), "red")])


def windmill(name, x, z):
    """A windmill whose sails turn about the axis facing the road."""
    sails = node("Sails", (-0.9 if x > 0 else 0.9, 4.2, 0),
                 components=[{"type": "GameSceneryObject", "Rotation": 60}],
                 children=[box("SailA", (0, 0, 0), (0.08, 5.0, 0.5), "white"),
                           box("SailB", (0, 0, 0), (0.08, 0.5, 5.0), "white"),
                           sphere("Hub", (0, 0, 0), 0.25, "red")])
    return node(name, (x, 0, z), children=[
        cyl("Tower", (0, 2.0, 0), 0.9, 4.0, "white"),
        cyl("Cap", (0, 4.3, 0), 1.0, 0.6, "red"),
        sails])


def boat(name):
    """A rowing boat that drifts towards the runner along the lake as the runner crosses the cell."""
    return node(name, (-15, -0.7, 0), components=[
        {"type": "GameSceneryObject", "IsMoving": True, "OffsetMultiplier": 0.4,
         "PositionOffset": [-15, -0.75, 0]}], children=[
        box("Hull", (0, 0.25, 0), (1.4, 0.5, 3.2), "red"),
        box("Trim", (0, 0.52, 0), (1.5, 0.08, 3.3), "white"),
        box("Bench", (0, 0.5, 0), (1.3, 0.08, 0.4), "wood")])


def kennel(name, x, z, colour, facing):
    return node(name, (x, 0, z), (0, 90 * facing, 0), children=[
        box("Body", (0, 0.55, 0), (1.4, 1.1, 1.2), colour),
        box("RoofL", (-0.38, 1.3, 0), (0.9, 0.1, 1.4), "roof", rot=(0, 0, 35)),
        box("RoofR", (0.38, 1.3, 0), (0.9, 0.1, 1.4), "roof", rot=(0, 0, -35)),
        box("Door", (0, 0.4, -0.61), (0.5, 0.7, 0.04), "dark")])


def bone(name, x, y, z, rot_y=0):
    return node(name, (x, y, z), (0, rot_y, 0), children=[
        cyl("Shaft", (0, 0, 0), 0.12, 1.2, "white", rot=(0, 0, 90)),
        sphere("EndA1", (-0.62, 0.1, 0), 0.16, "white"), sphere("EndA2", (-0.62, -0.1, 0), 0.16, "white"),
        sphere("EndB1", (0.62, 0.1, 0), 0.16, "white"), sphere("EndB2", (0.62, -0.1, 0), 0.16, "white")])


def hurdle(name, x, z, colour):
    return node(name, (x, 0, z), children=[
        box("PostA", (-0.6, 0.4, 0), (0.08, 0.8, 0.08), "white"),
        box("PostB", (0.6, 0.4, 0), (0.08, 0.8, 0.08), "white"),
        box("Bar", (0, 0.6, 0), (1.2, 0.08, 0.08), colour)])


def entry_arch(name, z, colour, sign):
    """An arch over the whole road, high above the runner's head."""
    return node(name, (0, 0, z), children=[
        box("PostL", (-3.6, 2.4, 0), (0.4, 4.8, 0.4), colour),
        box("PostR", (3.6, 2.4, 0), (0.4, 4.8, 0.4), colour),
        box("Beam", (0, 5.0, 0), (7.8, 0.8, 0.5), colour),
        box("Sign", (0, 5.0, -0.28), (4.0, 0.5, 0.06), sign)])


# --- themed stretches ---------------------------------------------------------------------------------

def city_side(theme, rng, z0, z1, gaps=(), side_gaps=None):
    """Buildings on both sides of the road between z0 and z1, leaving the given z ranges open (side_gaps:
    per side, -1 left and 1 right)."""
    s = STYLE[theme]
    out = []
    for side in (-1, 1):
        open_ranges = list(gaps) + list((side_gaps or {}).get(side, ()))
        z = z0 + 0.3
        i = 0
        while z < z1 - 2.0:
            width = rng.uniform(4.0, 7.0)
            width = min(width, z1 - z - 0.3)
            if width < 2.5:
                break
            zc = z + width / 2
            if not any(a - width / 2 < zc < b + width / 2 for a, b in open_ranges):
                depth = rng.uniform(5.0, 7.0)
                floors = rng.randint(*s["floors"])
                out.append(building(f"Building{'L' if side < 0 else 'R'}{i}", side * (5.6 + depth / 2), zc,
                                    width, depth, floors, rng.choice(s["buildings"]), rng, side))
                i += 1
            z += width + rng.uniform(0.2, 1.0)
    return out


def city_street(theme, rng, z0, z1):
    out = []
    step = 13.33
    z = z0 + 4.0
    i = 0
    while z < z1:
        out.append(lamp_post(f"LampL{i}", -4.7, z))
        out.append(lamp_post(f"LampR{i}", 4.7, z + step / 2 if z + step / 2 < z1 else z))
        z += step
        i += 1
    return out


def park_side(theme, rng, z0, z1, leaves, gaps=()):
    out = []
    hedge_len = 5.0
    z = z0 + 1.0
    i = 0
    while z + hedge_len < z1:
        zc = z + hedge_len / 2
        if not any(a - 3 < zc < b + 3 for a, b in gaps):
            for side in (-1, 1):
                if theme == PARK2:
                    # Low lavender borders instead of the first park's tall hedges.
                    out.append(box(f"Border{'L' if side < 0 else 'R'}{i}", (side * 3.4, 0.25, zc),
                                   (0.7, 0.5, hedge_len), "lilac"))
                else:
                    out.append(hedge(f"Hedge{'L' if side < 0 else 'R'}{i}", side * 3.4, zc, hedge_len))
        z += hedge_len + 2.5
        i += 1
    for side in (-1, 1):
        for j in range(5):
            zc = rng.uniform(z0 + 2, z1 - 2)
            if any(a - 3 < zc < b + 3 for a, b in gaps):
                continue
            x = side * rng.uniform(5.5, 11.5)
            if theme == PARK2 and rng.random() < 0.45:
                out.append(pine(f"Pine{'L' if side < 0 else 'R'}{j}", x, zc, rng))
            else:
                out.append(tree(f"Tree{'L' if side < 0 else 'R'}{j}", x, zc, rng, leaves))
    return out


def crossing(theme, z):
    """A cross street (or path) over the island at z, with zebra stripes on a city road."""
    s = STYLE[theme]
    out = [box("CrossStreet", (0, -0.19, z), (2 * ISLAND_HALF_WIDTH, 0.4, 6.0), s["road"])]
    if theme in (CITY1, CITY2):
        for i in range(7):
            out.append(box(f"Zebra{i}", (-2.4 + i * 0.8, 0.012, z - 3.8), (0.45, 0.02, 1.4), "white"))
        out.append(box("SignalL", (-3.3, 1.6, z - 3.4), (0.25, 3.2, 0.25), "dark"))
        out.append(box("SignalLight", (-3.3, 3.0, z - 3.55), (0.3, 0.7, 0.1), "green"))
    else:
        out.append(node("Signpost", (3.6, 0, z - 3.6), children=[
            box("Post", (0, 1.0, 0), (0.12, 2.0, 0.12), "wood"),
            box("ArmA", (0.5, 1.7, 0), (1.0, 0.25, 0.06), "yellow"),
            box("ArmB", (-0.5, 1.4, 0), (1.0, 0.25, 0.06), "pink")]))
    return out


def bridge(z0, z1):
    """The road carried over open water on piers, with railings clear of the lanes."""
    length = z1 - z0
    zc = (z0 + z1) / 2
    out = [box("Deck", (0, -0.55, zc), (ROAD_WIDTH + 1.6, 0.3, length), "concrete"),
           box("RailL", (-3.4, 0.5, zc), (0.12, 0.12, length), "white"),
           box("RailR", (3.4, 0.5, zc), (0.12, 0.12, length), "white")]
    n = int(length / 4)
    for i in range(n + 1):
        z = z0 + i * length / max(n, 1)
        out.append(box(f"BalusterL{i}", (-3.4, 0.25, z), (0.1, 0.5, 0.1), "white"))
        out.append(box(f"BalusterR{i}", (3.4, 0.25, z), (0.1, 0.5, 0.1), "white"))
    for i, z in enumerate((z0 + length * 0.3, z0 + length * 0.8)):
        out.append(box(f"Pier{i}", (0, -1.5, z), (ROAD_WIDTH, 2.0, 1.2), "concrete"))
    return out


def island(name, theme, index, kind):
    """kind: straight, cross, transition or start; index varies the layout within the theme."""
    rng = random.Random(index * 7919 + 17)
    parts = []
    gaps = [(-3.5, 3.5)] if kind == "cross" else []
    z_end = HALF
    if kind == "transition":
        # The theme ends half way; the rest is a bridge that meets any area.
        parts.append(ground(theme, -HALF, 2.0))
        parts.append(ground_bridge(2.0, HALF))
        parts.extend(bridge(2.0, HALF))
        z_end = 0.5
    else:
        parts.append(ground(theme))
    if kind == "cross":
        parts.extend(crossing(theme, 0.0))
    city = theme in (CITY1, CITY2)
    if city:
        parts.extend(city_side(theme, rng, -HALF, z_end, gaps, CITY_OPENINGS.get(index)))
        parts.extend(city_street(theme, rng, -HALF, z_end))
    elif theme == PETPARK:
        parts.extend(pet_park(rng))
    else:
        leaves = ("leaf", "leaf2") if theme == PARK1 else ("autumn1", "autumn2", "autumn3")
        parts.extend(park_side(theme, rng, -HALF, z_end, leaves, gaps))
    parts.extend(extras(theme, index, rng, z_end))
    return node(name, children=parts)


def ground_bridge(z0, z1):
    """Walkable ground of a bridge: the road alone, water below on both sides."""
    g = ground(CITY1, z0, z1, water_gap=True)
    g["name"] = "BridgeGround"
    g["children"] = [c for c in g["children"] if not c["name"].startswith("Verge")]
    return g


# Stretches of a city island's sides kept free of buildings for what stands there instead. Island1 is the
# start island: the menu camera looks across the road at its left side, so a little square stands there.
CITY_OPENINGS = {
    1: {-1: [(-15.0, 2.0)]},
    2: {-1: [(1.0, 11.0)]},
    8: {1: [(-8.0, 0.0)]},
    9: {-1: [(-2.0, 6.0)]},
    7: {-1: [(4.0, 12.0)]},
}


def square(rng):
    """The start island's little square: grass, trees, a bench, flowers and a lamp by the water."""
    out = [box("SquareLawn", (-9.0, 0.02, -6.5), (7.5, 0.04, 16.0), "grass"),
           tree("SquareTreeA", -7.5, -12.0, rng), tree("SquareTreeB", -10.5, -3.0, rng, size=1.2),
           tree("SquareTreeC", -8.0, 0.5, rng),
           bench("SquareBench", -5.8, -6.0, -90),
           flowers("SquareFlowers", -8.6, -7.5, rng),
           lamp_post("SquareLamp", -5.8, -9.0),
           fence("SquareFence", -12.6, -6.5, 16.0)]
    return out


def extras(theme, index, rng, z_end):
    """What sets each island of a theme apart from its neighbours."""
    out = []
    if theme == CITY1:
        if index == 1:
            out.extend(square(rng))
        out.append(bench("BenchL", -4.5, -9.0, -90))
        out.append(breakable_cone("ConeA", 3.3, -14.0))
        out.append(breakable_cone("ConeB", 3.3, -12.8))
        if index == 2:
            out.append(fountain("Fountain", -8.5, 6.0))
        if index == 3:
            for i, z in enumerate((-12, -2, 8)):
                out.append(tree(f"StreetTree{i}", 4.4, z, rng))
        if index == 4:
            out.append(bus_stop("BusStop", 4.4, 4.0, 1))
    elif theme == CITY2:
        out.append(breakable_cone("ConeA", -3.3, 10.0))
        if index == 8:
            out.append(billboard("Billboard", 10.0, -4.0, "magenta"))
        if index == 9:
            out.append(crane("Crane", -10.5, 2.0))
        if index == 10:
            for i, z in enumerate((-15, -5, 5, 15)):
                out.append(tree(f"StreetTree{i}", -4.4 if i % 2 else 4.4, z, rng))
        if index == 7:
            out.append(billboard("Billboard", -10.0, 8.0, "teal"))
    elif theme == PARK1:
        out.append(bench("BenchR", 4.6, -6.0, 90))
        out.append(breakable_crate("Crate", -4.4, 12.0))
        out.append(fence("FenceL", -12.2, -2.0, 30.0))
        if index == 14:
            out.append(pond("Pond", 8.0, 4.0, 2.5))
        if index == 15:
            for i, z in enumerate((-12, 0, 12)):
                out.append(flowers(f"Flowers{i}", -5.4, z, rng))
        if index == 16:
            out.append(swing("Swing", 7.5, -6.0))
            out.append(play_slide("PlaySlide", 8.0, 6.0))
    elif theme == PARK2:
        out.append(bench("BenchL", -4.6, 8.0, -90))
        out.append(breakable_crate("Crate", 4.4, -10.0))
        if index in (20, 22):
            out.append(flowers("Lavender", 5.4, 2.0, rng, ("lilac", "magenta")))
        if index == 21:
            out.append(boat("Boat"))
        if index == 22:
            out.append(windmill("Windmill", 10.0, -2.0))
        if index == 19:
            out.append(pond("Pond", -8.0, -6.0, 2.0))
    return out


def pet_park(rng):
    out = []
    out.append(entry_arch("Arch", 12.0, "pink", "yellow"))
    out.append(fence("FenceL", -3.4, -6.0, 24.0))
    out.append(fence("FenceR", 3.4, -6.0, 24.0))
    for i, (x, z, c) in enumerate(((-7.0, -12.0, "pink"), (7.5, -4.0, "teal"), (-8.0, 4.0, "yellow"))):
        out.append(kennel(f"Kennel{i}", x, z, c, 1 if x > 0 else -1))
    for i, z in enumerate((-14.0, -9.0)):
        out.append(hurdle(f"Hurdle{i}", 6.5, z, "red"))
    out.append(bone("BoneSign", -6.0, 2.2, 12.0, 20))
    out.append(node("BonePost", (-6.0, 0, 12.0), children=[box("Post", (0, 1.0, 0), (0.12, 2.0, 0.12), "wood")]))
    for i in range(4):
        out.append(sphere(f"Ball{i}", (rng.uniform(5, 11) * (1 if i % 2 else -1), 0.25, rng.uniform(-15, 15)),
                          0.25, rng.choice(["red", "yellow", "blue"])))
    for i in range(4):
        out.append(tree(f"Tree{i}", (1 if i % 2 else -1) * rng.uniform(9, 12), -16 + i * 9.0, rng))
    out.append(cyl("WaterBowl", (4.4, 0.06, 2.0), 0.35, 0.12, "blue"))
    return out


def catalogue():
    """(resource path, theme, index, kind) of every island model."""
    out = []
    for i in range(1, 7):
        kind = "cross" if i == 5 else "transition" if i == 6 else "straight"
        out.append((f"Env/City 1/Island{i}", CITY1, i, kind))
    for i in range(7, 13):
        kind = "cross" if i == 11 else "transition" if i == 12 else "straight"
        out.append((f"Env/City 2/Island{i}", CITY2, i, kind))
    for i in range(13, 19):
        kind = "cross" if i == 18 else "transition" if i == 17 else "straight"
        out.append((f"Env/Park 1/Island{i}", PARK1, i, kind))
    for i in range(19, 25):
        kind = "cross" if i == 23 else "transition" if i == 24 else "straight"
        out.append((f"Env/Park 2/Island{i}", PARK2, i, kind))
    out.append(("Env/PetPark1/Pet_Park_Var1_Tile_to_City1", PETPARK, 0, "start"))
    return out
