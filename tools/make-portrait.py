#!/usr/bin/env python3
"""Writes assets/sprites/dog/skin<N>/portrait.svg, the whole dog of skin N with the normal
face (the shop picture and the skin's face sprite), from the skin's rig: the sprites of
its parts in the rig's draw order. Every dog part is a window on one shared canvas
(assets/sprites/README.md), so the parts line up when their contents are laid on top of
each other; the portrait's viewBox is the union of the parts' windows.

    tools/make-portrait.py N...

Run it again after a part of the skin changes."""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RIGS = ROOT / "assets" / "rigs"
SPRITES = ROOT / "assets" / "sprites"
FACE = "dog/face_normal.svg"  # what the portrait shows on the face part
SKIP = {"fx"}  # effects are empty at rest
MARGIN = 2  # px beyond the parts' windows, for outlines on the edge


def load_rig(name):
    rig = json.loads((RIGS / name).read_text())
    if "extends" in rig:
        base = load_rig(rig["extends"])
        sprites = rig.get("sprites", {})
        for part in base["parts"]:
            part["sprite"] = sprites.get(part["name"], part["sprite"])
        return base
    return rig


def parse(path):
    text = (SPRITES / path).read_text()
    box = re.search(r'<svg[^>]*viewBox="([^"]+)"', text)
    if not box:
        sys.exit(f"make-portrait: {path}: expected an svg element with a viewBox")
    x, y, w, h = (float(v) for v in box.group(1).split())
    inner = re.sub(r"^\s*<svg[^>]*>", "", text, count=1)
    inner = re.sub(r"</svg>\s*$", "", inner)
    return (x, y, x + w, y + h), inner.strip()


def portrait(skin):
    rig = load_rig(f"dog_skin{skin}.json")
    parts = sorted(rig["parts"], key=lambda p: p["order"])
    box = None
    body = []
    for part in parts:
        if part["name"] in SKIP:
            continue
        sprite = FACE if part["name"] == "face" else part["sprite"]
        if sprite == "dog/blank.svg":
            continue
        window, inner = parse(sprite)
        box = window if box is None else (min(box[0], window[0]), min(box[1], window[1]),
                                          max(box[2], window[2]), max(box[3], window[3]))
        body.append(inner)
    x0, y0 = int(box[0]) - MARGIN, int(box[1]) - MARGIN
    w, h = int(box[2]) + MARGIN - x0, int(box[3]) + MARGIN - y0
    out = SPRITES / f"dog/skin{skin}/portrait.svg"
    out.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                   f'viewBox="{x0} {y0} {w} {h}">\n' + "\n".join(body) + "\n</svg>\n")
    print(f"wrote {out.relative_to(ROOT)}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for arg in sys.argv[1:]:
        portrait(int(arg))
