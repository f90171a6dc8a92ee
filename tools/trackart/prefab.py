"""Small builders for object templates: primitives in flat palette colours, colliders and children.

Every template the track art generator writes is a tree of these dictionaries, dumped as JSON.
"""

# One colour per material keeps the renderer's batches few; everything picks from this palette.
PALETTE = {
    "asphalt": [0.27, 0.29, 0.34, 1],
    "line": [0.97, 0.97, 0.95, 1],
    "yellowline": [1.0, 0.83, 0.2, 1],
    "pavement": [0.83, 0.8, 0.74, 1],
    "curb": [0.62, 0.6, 0.58, 1],
    "concrete": [0.7, 0.7, 0.72, 1],
    "grass": [0.38, 0.78, 0.32, 1],
    "grass2": [0.56, 0.74, 0.3, 1],
    "sand": [0.94, 0.82, 0.56, 1],
    "brick": [0.78, 0.36, 0.28, 1],
    "water": [0.22, 0.58, 0.96, 1],
    "pink": [1.0, 0.55, 0.72, 1],
    "yellow": [1.0, 0.86, 0.3, 1],
    "teal": [0.2, 0.78, 0.74, 1],
    "orange": [1.0, 0.6, 0.25, 1],
    "lilac": [0.7, 0.55, 0.95, 1],
    "mint": [0.6, 0.92, 0.72, 1],
    "sky": [0.55, 0.8, 1.0, 1],
    "red": [0.92, 0.2, 0.22, 1],
    "navy": [0.2, 0.27, 0.5, 1],
    "slate": [0.45, 0.5, 0.58, 1],
    "mustard": [0.85, 0.66, 0.2, 1],
    "window": [0.62, 0.86, 1.0, 1],
    "roof": [0.4, 0.3, 0.35, 1],
    "white": [1.0, 1.0, 1.0, 1],
    "dark": [0.18, 0.18, 0.22, 1],
    "metal": [0.55, 0.58, 0.62, 1],
    "wood": [0.6, 0.4, 0.22, 1],
    "trunk": [0.45, 0.3, 0.18, 1],
    "leaf": [0.22, 0.66, 0.26, 1],
    "leaf2": [0.42, 0.82, 0.3, 1],
    "hedge": [0.16, 0.52, 0.24, 1],
    "autumn1": [0.96, 0.45, 0.16, 1],
    "autumn2": [0.92, 0.25, 0.2, 1],
    "autumn3": [1.0, 0.75, 0.2, 1],
    "pine": [0.1, 0.45, 0.35, 1],
    "gold": [1.0, 0.8, 0.1, 1],
    "magenta": [0.95, 0.25, 0.75, 1],
    "blue": [0.25, 0.45, 0.95, 1],
    "green": [0.3, 0.85, 0.35, 1],
    "lamp": [1.0, 0.95, 0.6, 1],
    "cloud": [1.0, 1.0, 1.0, 1],
}

UNLIT = {"lamp", "cloud"}


def mat(colour):
    m = {"color": PALETTE[colour]}
    if colour in UNLIT:
        m["unlit"] = True
    return m


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, pos=(0, 0, 0), rot=None, scale=None, tag=None, layer=None, active=None, children=None,
         components=None):
    n = {"name": name, "position": r3(pos)}
    if rot is not None:
        n["rotation"] = r3(rot)
    if scale is not None:
        n["scale"] = r3(scale)
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def box(name, pos, size, colour, rot=None, collider=False, **kw):
    n = node(name, pos, rot, **kw)
    n["mesh"] = {"primitive": "box", "size": r3(size)}
    n["material"] = mat(colour)
    if collider:
        n["colliders"] = [{"type": "box", "center": [0, 0, 0], "size": r3(size)}]
    return n


def cyl(name, pos, radius, height, colour, rot=None, **kw):
    n = node(name, pos, rot, **kw)
    n["mesh"] = {"primitive": "cylinder", "radius": round(radius, 4), "height": round(height, 4)}
    n["material"] = mat(colour)
    return n


def sphere(name, pos, radius, colour, scale=None, **kw):
    n = node(name, pos, scale=scale, **kw)
    n["mesh"] = {"primitive": "sphere", "radius": round(radius, 4)}
    n["material"] = mat(colour)
    return n


def capsule(name, pos, radius, height, colour, rot=None, **kw):
    n = node(name, pos, rot, **kw)
    n["mesh"] = {"primitive": "capsule", "radius": round(radius, 4), "height": round(height, 4)}
    n["material"] = mat(colour)
    return n


def volume(name, centre, size, tag=None, layer=None, trigger=False):
    """An invisible box collider on its own child object."""
    n = node(name, centre, tag=tag, layer=layer)
    c = {"type": "box", "center": [0, 0, 0], "size": r3(size)}
    if trigger:
        c["trigger"] = True
    n["colliders"] = [c]
    return n


def spin_clip(name="Spin", seconds=2.0, axis=1, path=""):
    """A looping turn about one axis, as a clip animation member."""
    keys = []
    for i in range(5):
        r = [0.0, 0.0, 0.0]
        r[axis] = 90.0 * i
        keys.append([round(seconds * i / 4, 4)] + r)
    return {
        "clip": name,
        "playAutomatically": True,
        "clips": [{"name": name, "wrapMode": "Loop", "length": seconds,
                   "tracks": [{"path": path, "property": "rotation", "keys": keys}]}],
    }


def bob_clip(name, path, low, high, seconds):
    return {"name": name, "wrapMode": "Loop", "length": seconds,
            "tracks": [{"path": path, "property": "position",
                        "keys": [[0] + r3(low), [seconds / 2] + r3(high), [seconds] + r3(low)]}]}
