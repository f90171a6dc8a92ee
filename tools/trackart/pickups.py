"""Power-ups, coins, clouds, the daily-word letter, the rainbow wall and the letter textures.

Pickups are centred on their origin (the track places them at pickup height) and turn on a child so that
the pool can place the root freely.
"""

import math
import struct
import zlib

from prefab import box, bob_clip, capsule, cyl, node, sphere, spin_clip


def spinning(name, parts, seconds=2.0):
    n = node(name, children=[node("Spin", children=parts)])
    n["animation"] = spin_clip("Spin", seconds, 1, "Spin")
    return n


def magnet():
    return spinning("Magnet", [
        box("ArmL", (-0.2, 0.05, 0), (0.14, 0.4, 0.14), "red"),
        box("ArmR", (0.2, 0.05, 0), (0.14, 0.4, 0.14), "red"),
        box("Bottom", (0, -0.2, 0), (0.54, 0.14, 0.14), "red"),
        box("TipL", (-0.2, 0.3, 0), (0.15, 0.12, 0.15), "metal"),
        box("TipR", (0.2, 0.3, 0), (0.15, 0.12, 0.15), "metal")])


def gift_box(name="GiftBox", colour="green", ribbon="yellow"):
    return spinning(name, [
        box("Box", (0, 0, 0), (0.44, 0.44, 0.44), colour),
        box("RibbonA", (0, 0, 0), (0.46, 0.46, 0.1), ribbon),
        box("RibbonB", (0, 0, 0), (0.1, 0.46, 0.46), ribbon),
        sphere("BowL", (-0.08, 0.27, 0), 0.08, ribbon),
        sphere("BowR", (0.08, 0.27, 0), 0.08, ribbon)])


def double_score():
    return spinning("DoubleScore", [
        sphere("Orb", (0, 0, 0), 0.24, "lilac"),
        cyl("Ring", (0, 0, 0), 0.32, 0.04, "gold", rot=(90, 0, 0)),
        box("Two", (0, 0.02, -0.25), (0.16, 0.04, 0.02), "white"),
        box("TwoB", (0, -0.06, -0.25), (0.16, 0.04, 0.02), "white")])


def hourglass():
    return spinning("SlowTime", [
        cyl("Top", (0, 0.22, 0), 0.2, 0.06, "gold"),
        cyl("Bottom", (0, -0.22, 0), 0.2, 0.06, "gold"),
        cyl("BulbTop", (0, 0.1, 0), 0.14, 0.18, "sky"),
        cyl("BulbBottom", (0, -0.1, 0), 0.14, 0.18, "sky"),
        cyl("Neck", (0, 0, 0), 0.04, 0.06, "sand")])


def mystery_box():
    parts = [box("Box", (0, 0, 0), (0.44, 0.44, 0.44), "magenta")]
    for face, z in (("F", -0.225), ("B", 0.225)):
        parts += [box(f"Q{face}1", (0, 0.11, z), (0.18, 0.05, 0.01), "white"),
                  box(f"Q{face}2", (0.07, 0.05, z), (0.05, 0.1, 0.01), "white"),
                  box(f"Q{face}3", (0, -0.01, z), (0.05, 0.08, 0.01), "white"),
                  box(f"Q{face}4", (0, -0.11, z), (0.05, 0.05, 0.01), "white")]
    return spinning("MysteryBox", parts)


def winged_shoe(name="DoubleJump"):
    return spinning(name, [
        box("Shoe", (0, -0.08, 0.03), (0.2, 0.18, 0.4), "red"),
        box("Sole", (0, -0.18, 0.03), (0.22, 0.05, 0.42), "white"),
        box("WingL", (-0.2, 0.08, -0.05), (0.22, 0.05, 0.26), "white", rot=(0, 0, 30)),
        box("WingR", (0.2, 0.08, -0.05), (0.22, 0.05, 0.26), "white", rot=(0, 0, -30))])


def shield():
    parts = []
    for i, c in enumerate(("red", "orange", "yellow", "green", "blue", "lilac")):
        parts.append(cyl(f"Band{i}", (0, 0, -0.01 * i), 0.34 - i * 0.05, 0.04 + 0.01 * i, c, rot=(90, 0, 0)))
    return spinning("Invincibility", parts)


def scratch_card():
    return spinning("ScratchCard", [
        box("Card", (0, 0, 0), (0.46, 0.62, 0.04), "gold"),
        box("Panel", (0, -0.06, -0.025), (0.36, 0.3, 0.01), "metal"),
        box("Star", (0, 0.2, -0.025), (0.1, 0.1, 0.01), "red", rot=(0, 0, 45))])


def sprint():
    return spinning("Sprint", [
        box("BoltA", (0.05, 0.12, 0), (0.1, 0.3, 0.08), "yellow", rot=(0, 0, -25)),
        box("BoltB", (-0.05, -0.12, 0), (0.1, 0.3, 0.08), "yellow", rot=(0, 0, -25)),
        box("BoltMid", (0, 0, 0), (0.22, 0.07, 0.08), "yellow")])


def pet_tag():
    return spinning("PetTag", [
        cyl("Shaft", (0, 0, 0), 0.08, 0.5, "gold", rot=(0, 0, 90)),
        sphere("EndA", (-0.26, 0.07, 0), 0.1, "gold"), sphere("EndB", (-0.26, -0.07, 0), 0.1, "gold"),
        sphere("EndC", (0.26, 0.07, 0), 0.1, "gold"), sphere("EndD", (0.26, -0.07, 0), 0.1, "gold")])


def coin_disc(name, colour, rim):
    return node(name, children=[
        cyl("Disc", (0, 0, 0), 0.22, 0.06, colour, rot=(90, 0, 0)),
        cyl("Rim", (0, 0, 0), 0.16, 0.07, rim, rot=(90, 0, 0))])


def coin():
    """The normal coin: a single coin and, hidden, the pot of coins the pool shows now and then."""
    pot = node("Pot", active=False, children=[
        cyl("Pot", (0, -0.08, 0), 0.22, 0.26, "dark"),
        cyl("PotRim", (0, 0.06, 0), 0.25, 0.05, "dark"),
        sphere("HeapA", (0, 0.1, 0), 0.16, "gold", scale=(1.3, 0.6, 1.3)),
        cyl("TopCoin", (0.05, 0.2, 0), 0.1, 0.03, "gold", rot=(70, 0, 0))])
    return node("Coin", children=[coin_disc("Coin", "gold", "yellow"), pot])


def special_coin():
    return node("SpecialCoin", children=[coin_disc("Coin", "magenta", "pink")])


def cloud(name, blobs):
    return node(name, children=[sphere(f"Puff{i}", p, r, "cloud", scale=(1, 0.65, 1))
                                for i, (p, r) in enumerate(blobs)])


def clouds():
    return [
        ("Env/Clouds/Cloud1", cloud("Cloud1", [((0, 0, 0), 2.6), ((2.4, -0.3, 0.4), 2.0), ((-2.3, -0.4, -0.3), 1.8),
                                               ((0.6, 0.9, 0.2), 1.7)])),
        ("Env/Clouds/Cloud2", cloud("Cloud2", [((0, 0, 0), 2.0), ((1.9, -0.2, 0.0), 1.5), ((-1.8, -0.3, 0.5), 1.4)])),
        ("Env/Clouds/Cloud3", cloud("Cloud3", [((0, 0, 0), 3.0), ((3.0, -0.5, 1.0), 2.2), ((-3.1, -0.6, -0.8), 2.4),
                                               ((1.2, 1.1, -0.5), 2.0), ((-1.0, 1.0, 0.7), 1.8)])),
    ]


def letter():
    """The daily-word letter: the daily word swaps the texture ("Letters/" and the letter) of the tag's
    material, which the LetterMaterial component names."""
    n = node("Letter", children=[], components=[{"type": "LetterMaterial", "letterMat": "Tag"}])
    tag = box("Tag", (0, 0, 0), (0.8, 0.8, 0.08), "white")
    tag["material"] = {"color": [1, 1, 1, 1], "texture": "Letters/a"}
    n["children"] = [tag, cyl("Ring", (0, 0.45, 0), 0.08, 0.04, "gold", rot=(90, 0, 0))]
    n["animation"] = {"clip": "Bob", "playAutomatically": True,
                      "clips": [bob_clip("Bob", "Tag", (0, 0, 0), (0, 0.12, 0), 1.2)]}
    return n


def rainbow_wall():
    """The coin-sprint wall: a half arc over the track that the wall turns about its own axis."""
    bands = []
    colours = ("red", "orange", "yellow", "green", "blue", "lilac")
    for b, c in enumerate(colours):
        radius = 6.6 - b * 0.45
        for i in range(12):
            a = math.pi * (i + 0.5) / 12
            seg = 2 * radius * math.sin(math.pi / 24) + 0.05
            bands.append(box(f"Band{b}_{i}", (radius * math.cos(a), radius * math.sin(a), 0), (0.46, seg, 0.4), c,
                             rot=(0, 0, math.degrees(a))))
    arc = node("Rainbow", rot=(0, 180, 270), children=bands)
    return node("RainbowWall", active=False, children=[arc])


def powerups():
    """The track's power-ups, and the same models under the names the level editor loads."""
    return [
        ("Powerups/Magnet", magnet()),
        ("Powerups/CoinMultiplier", gift_box("CoinMultiplier", "green", "yellow")),
        ("Powerups/ScoreMultiplier", double_score()),
        ("Powerups/MonthlyCollectable", hourglass()),
        ("Powerups/MysteryBox", mystery_box()),
        ("Powerups/DoubleJump", winged_shoe()),
        ("Powerups/Invincibility", shield()),
        ("Powerups/ScratchCard", scratch_card()),
        ("Powerups/Fennick/Invincibility", shield()),
        ("Powerups/Fennick/GiftBox", gift_box()),
        ("Powerups/Fennick/Magnet2", magnet()),
        ("Powerups/Fennick/Double Score", double_score()),
        ("Powerups/Fennick/PetTag", pet_tag()),
        ("Powerups/Fennick/Sprint", winged_shoe("Sprint")),
        ("Powerups/Fennick/Coin", coin_disc("Coin", "gold", "yellow")),
        ("Editor/Powerups/mesh_pickup_sprint", sprint()),
        ("Editor/Powerups/mesh_pickup_slowtime", hourglass()),
        ("Editor/mesh_pickup_coin", coin_disc("Coin", "gold", "yellow")),
    ]


# --- letter textures -------------------------------------------------------------------------------

GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
}


def png(width, height, pixels):
    """An 8-bit RGBA PNG from rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# The daily word's letters: its words use every letter but x, and it loads them by the lower-case letter.
LETTERS = [c.lower() for c in GLYPHS if c != "X"]


def letter_png(ch, size=64):
    """A round-cornered yellow tag with the letter in dark blue, 8 pixels to a glyph cell."""
    glyph = GLYPHS[ch.upper()]
    cell = 7
    ox = (size - 5 * cell) // 2
    oy = (size - 7 * cell) // 2
    back, ink, edge = (255, 214, 64, 255), (40, 52, 120, 255), (230, 120, 40, 255)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            border = min(x, y, size - 1 - x, size - 1 - y) < 3
            gx, gy = (x - ox) // cell, (y - oy) // cell
            inside = 0 <= gx < 5 and 0 <= gy < 7 and x >= ox and y >= oy and glyph[gy][gx] == "1"
            row.append(ink if inside else edge if border else back)
        rows.append(row)
    return png(size, size, rows)
