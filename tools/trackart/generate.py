#!/usr/bin/env python3
"""Writes the track's art under resources/: island models, obstacles, power-ups, coins, clouds, the
daily-word letter and its textures, and the rainbow wall.

    python3 tools/trackart/generate.py [resources folder]

The output is committed with this generator; run it again after changing a model.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import islands  # noqa: E402
import obstacles  # noqa: E402
import pickups  # noqa: E402


def write_template(root, path, tree):
    full = os.path.join(root, path + ".prefab.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, separators=(",", ": "))
        f.write("\n")


def templates():
    out = []
    for path, theme, index, kind in islands.catalogue():
        out.append((path, islands.island(os.path.basename(path), theme, index, kind)))
    out += obstacles.catalogue() + obstacles.extras()
    out += pickups.powerups()
    out += [("Coins/Coin", pickups.coin()), ("Coins/SpecialCoin", pickups.special_coin())]
    out += pickups.clouds()
    out += [("Letters/Letter", pickups.letter()), ("Env/RainbowWall", pickups.rainbow_wall())]
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    all_templates = templates()
    for path, tree in all_templates:
        write_template(root, path, tree)
    for ch in pickups.LETTERS:
        full = os.path.join(root, "Letters", ch + ".png")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(pickups.letter_png(ch))
    print(f"wrote {len(all_templates)} templates and {len(pickups.LETTERS)} letter textures under {root}")


if __name__ == "__main__":
    main()
