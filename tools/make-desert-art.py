#!/usr/bin/env python3
"""Writes the desert canyon pictures of map 9: the sky, the sand ground, the red rock
blocks, the pusher's deck, the scenery props and the map card.

    tools/make-desert-art.py          # (re)writes them under assets/sprites

Seeded, so the same script gives the same files."""
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
INK = "#2B2A33"


def write(rel, w, h, body, defs=""):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    with open(path, "w") as f:
        f.write(head + (f"<defs>{defs}</defs>\n" if defs else "") + "\n".join(body) + "\n</svg>\n")


def vgrad(gid, y0, y1, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0}" x2="0" y2="{y1}">{s}</linearGradient>'


def line(d, color=INK, width=6, opacity=None):
    op = f' stroke-opacity="{opacity}"' if opacity else ""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}"{op} '
            'stroke-linejoin="round" stroke-linecap="round"/>')


def shape(d, fill, stroke=INK, width=6, opacity=None):
    op = f' fill-opacity="{opacity}"' if opacity else ""
    st = (f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'
          if stroke else "")
    return f'<path d="{d}" fill="{fill}"{op}{st}/>'


def rrect(x, y, w, h, r):
    return (f"M {x + r},{y} L {x + w - r},{y} C {x + w},{y} {x + w},{y} {x + w},{y + r} "
            f"L {x + w},{y + h - r} C {x + w},{y + h} {x + w},{y + h} {x + w - r},{y + h} "
            f"L {x + r},{y + h} C {x},{y + h} {x},{y + h} {x},{y + h - r} L {x},{y + r} "
            f"C {x},{y} {x},{y} {x + r},{y} Z")


# --- ground: a sand crust over red sandstone, 100 px a unit ---------------------------
def sand_ground(units, rng):
    w, h = units * 100, 100
    defs = (vgrad("g1", 26, 100, [(0, "#C8694A"), (0.55, "#C8694A"), (0.56, "#B0553A"),
                                  (0.8, "#B0553A"), (0.81, "#8E3F2C"), (1, "#8E3F2C")]) +
            vgrad("g2", 3, 38, [(0, "#F8DFA8"), (0.4, "#F8DFA8"), (0.45, "#E9C27E"), (1, "#E9C27E")]))
    body = [f'<path d="M 3,26 L {w - 3},26 L {w - 3},100 L 3,100 Z" fill="url(#g1)"/>']
    for _ in range(units * 7):
        x, y = rng.uniform(8, w - 8), rng.uniform(44, 92)
        body.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(3, 6):.1f}" '
                    f'ry="{rng.uniform(2.4, 3.6):.1f}" fill="#8E3F2C" fill-opacity="0.7"/>')
    body.append(line(f"M 3,26 L {w - 3},26 L {w - 3},100 L 3,100 Z"))
    waves = " ".join(f"Q {w - 13 - 20 * i},{42 if i % 2 else 36} {w - 23 - 20 * i},31"
                     for i in range((w - 40) // 20))
    body.append(shape(f"M 3,30 C 3,3 3,3 15,3 L {w - 15},3 C {w - 3},3 {w - 3},3 {w - 3},30 "
                      f"Q {w - 8},36 {w - 13},31 {waves} L 3,31 Z", "url(#g2)"))
    for _ in range(units * 3):
        x = rng.uniform(14, w - 24)
        body.append(line(f"M {x:.1f},14 Q {x + 6:.1f},10 {x + 12:.1f},14", "#D9AE68", 3))
    write(f"blocks/sand_{units}x1.svg", w, h, body, defs)


# --- red rock blocks: layered mesa stone, lit from the upper left -----------------------
def red_rock(wu, hu, rng):
    w, h = wu * 100, hu * 100
    defs = vgrad("g1", 3, h - 3, [(0, "#E08A63"), (0.16, "#E08A63"), (0.17, "#C8694A"),
                                  (0.78, "#C8694A"), (0.8, "#A24B34"), (1, "#A24B34")])
    body = [shape(rrect(3, 3, w - 6, h - 6, 18), "url(#g1)", None)]
    for k in range(1, 3):
        y = 3 + (h - 6) * k / 3
        body.append(line(f"M 8,{y:.1f} C {w * 0.3:.1f},{y - 4:.1f} {w * 0.6:.1f},{y + 4:.1f} {w - 8},{y:.1f}",
                         "#9E4330", 3.5, 0.6))
    for _ in range(wu * 2):
        x, y = rng.uniform(14, w - 14), rng.uniform(20, h - 20)
        body.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(2.5, 4.5):.1f}" '
                    f'ry="{rng.uniform(2, 3.2):.1f}" fill="#9E4330"/>')
    body.append(line(rrect(3, 3, w - 6, h - 6, 18)))
    write(f"blocks/redrock_{wu}x{hu}.svg", w, h, body, defs)


# --- the pusher's deck: a riveted iron girder with a plank top, 2 x 0.3 ---------------
def deck():
    w, h = 400, 60
    defs = vgrad("g1", 4, 56, [(0, "#E2B07A"), (0.3, "#C98B4F"), (0.42, "#A86F45"),
                               (0.44, "#9AA5B1"), (0.8, "#9AA5B1"), (0.82, "#6C7A89"), (1, "#6C7A89")])
    body = [shape(rrect(4, 4, w - 8, h - 8, 10), "url(#g1)", None)]
    body.append(line("M 8,27 L 392,27", INK, 4, 0.55))
    for x in range(30, w - 20, 56):
        body.append(f'<circle cx="{x}" cy="42" r="4.5" fill="#D5DEE6" stroke="{INK}" stroke-width="2"/>')
    for x in range(70, w - 40, 90):
        body.append(line(f"M {x},10 L {x + 24},10", "#A86F45", 3))
    body.append(line(rrect(4, 4, w - 8, h - 8, 10), INK, 6))
    write("hazards/push_deck.svg", w, h, body, defs)


# --- props: saguaro, barrel cactus, a tumbleweed-dry bush, a small boulder ------------
def saguaro():
    w, h = 160, 280
    g = "#6E9E5A"
    body = [
        shape("M 80,272 L 80,60 C 80,28 112,28 112,60 L 112,272 Z", g, None),
        shape("M 48,272 L 48,60 C 48,28 80,28 80,60 L 80,272 Z", "#82B86B", None),
        shape("M 48,150 L 30,150 C 14,150 14,138 14,124 L 14,90 C 14,70 40,70 40,90 L 40,122 L 48,122 Z",
              "#82B86B", INK, 6),
        shape("M 112,180 L 128,180 C 146,180 146,166 146,152 L 146,110 C 146,90 120,90 120,110 L 120,152 "
              "L 112,152 Z", g, INK, 6),
        line("M 48,272 L 48,60 C 48,24 112,24 112,60 L 112,272"),
        line("M 64,70 L 64,262", "#557F45", 4), line("M 96,70 L 96,262", "#557F45", 4),
        line("M 40,274 L 120,274", INK, 6),
    ]
    for y in range(80, 260, 36):
        body.append(line(f"M 52,{y} L 44,{y - 4}", "#FFF3B0", 3))
        body.append(line(f"M 108,{y + 14} L 116,{y + 10}", "#FFF3B0", 3))
    write("props/cactus.svg", w, h, body)


def barrel_cactus():
    w, h = 140, 130
    body = [
        shape("M 20,120 C 6,70 30,22 70,22 C 110,22 134,70 120,120 Z", "#7DB462"),
        line("M 70,26 L 70,118", "#557F45", 4), line("M 46,34 C 36,60 36,92 42,118", "#557F45", 4),
        line("M 94,34 C 104,60 104,92 98,118", "#557F45", 4),
        shape("M 56,26 C 56,8 84,8 84,26 Z", "#F25C54", INK, 5),
        shape("M 62,20 C 64,12 76,12 78,20 Z", "#FFB3A8", None),
        line("M 14,122 L 126,122", INK, 6),
    ]
    write("props/cactus_small.svg", w, h, body)


def boulder():
    w, h = 160, 100
    body = [
        shape("M 10,94 C 6,60 30,24 70,18 C 110,12 150,40 152,94 Z", "#C8694A"),
        shape("M 30,60 C 40,38 62,28 86,28", "none", "#E08A63", 8),
        line("M 90,60 L 104,72 L 98,86", "#9E4330", 4),
        line("M 6,96 L 154,96", INK, 6),
    ]
    write("props/boulder.svg", w, h, body)


def dry_bush():
    w, h = 140, 90
    body = []
    for a in range(-70, 71, 20):
        r = math.radians(a)
        x, y = 70 + 60 * math.sin(r), 84 - 66 * math.cos(r)
        body.append(line(f"M 70,84 Q {70 + 30 * math.sin(r):.1f},{60:.1f} {x:.1f},{y:.1f}", "#A86F45", 5))
        body.append(line(f"M {x - 8:.1f},{y + 10:.1f} L {x:.1f},{y:.1f} L {x + 8:.1f},{y + 8:.1f}", "#C98B4F", 3))
    body.append(line("M 40,86 L 100,86", INK, 6))
    write("props/dry_bush.svg", w, h, body)


# --- the sky: a warm late-afternoon sky over a red-rock canyon ------------------------
def mesa(x0, x1, top, base, notch):
    """A flat-topped mesa from x0 to x1, its cap at `top`, sloping to `base`."""
    a, b = x0 + (x1 - x0) * 0.18, x1 - (x1 - x0) * 0.18
    return (f"M {x0},{base} L {a - 14},{top + 60} L {a},{top + 40} L {a + 6},{top} "
            f"L {notch},{top} L {notch + 10},{top + 14} L {notch + 40},{top + 14} L {notch + 48},{top} "
            f"L {b - 6},{top} L {b},{top + 40} L {b + 14},{top + 60} L {x1},{base} Z")


def cloud(cx, cy, s, fill="#FFF4DE", shade="#F7D9B5"):
    out = []
    for dx, dy, r, col in ((-60, 10, 40, shade), (-20, -14, 52, shade), (34, -6, 44, shade), (70, 14, 32, shade),
                           (-62, 4, 36, fill), (-22, -20, 48, fill), (32, -12, 40, fill), (68, 8, 28, fill)):
        out.append(f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s:.1f}" fill="{col}"/>')
    out.append(f'<path d="M {cx - 70 * s:.1f},{cy + 14 * s:.1f} L {cx + 86 * s:.1f},{cy + 14 * s:.1f} '
               f'L {cx + 86 * s:.1f},{cy - 2 * s:.1f} L {cx - 70 * s:.1f},{cy - 2 * s:.1f} Z" fill="{fill}"/>')
    return out


def sky():
    w, h = 1080, 1920
    defs = (vgrad("g1", 0, 1500, [(0, "#F2A867"), (0.45, "#F8C989"), (1, "#FCE9C2")]) +
            '<radialGradient id="g2" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            'gradientTransform="translate(760 1180) scale(330 330)"><stop offset="0" stop-color="#FFF6D8" '
            'stop-opacity="0.8"/><stop offset="0.45" stop-color="#FFE9B0" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="#FFE9B0" stop-opacity="0"/></radialGradient>' +
            vgrad("g3", 1500, 1920, [(0, "#F2CF8E"), (1, "#E3B474")]))
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#g1)"/>',
            '<circle cx="760" cy="1180" r="330" fill="url(#g2)"/>',
            '<circle cx="760" cy="1180" r="118" fill="#FFF1C4"/>',
            '<circle cx="760" cy="1180" r="96" fill="#FFF8E2"/>']
    body += cloud(230, 420, 1.3) + cloud(820, 640, 0.9) + cloud(420, 900, 0.7)
    # far mesas, hazy pink-orange
    body.append(shape(mesa(-40, 420, 1200, 1560, 160), "#E7A27E", None))
    body.append(shape(mesa(560, 1140, 1250, 1560, 820), "#E39A76", None))
    # near mesas, red with a shadow side
    body.append(shape(mesa(-60, 360, 1330, 1620, 120), "#C8694A", None))
    body.append(shape("M 250,1330 L 264,1330 L 270,1370 L 284,1390 L 300,1620 L 220,1620 Z", "#A24B34", None))
    body.append(shape(mesa(700, 1140, 1380, 1640, 900), "#C25F42", None))
    body.append(shape("M 700,1640 L 774,1440 L 790,1420 L 796,1380 L 830,1380 L 800,1640 Z", "#DB8260", None))
    for y in (1420, 1480):
        body.append(line(f"M 20,{y} C 120,{y - 6} 220,{y + 6} 300,{y}", "#A24B34", 5, 0.5))
        body.append(line(f"M 800,{y + 30} C 900,{y + 24} 1000,{y + 36} 1080,{y + 30}", "#A24B34", 5, 0.5))
    # dunes
    body.append(shape("M 0,1600 C 200,1540 420,1590 620,1570 C 820,1550 960,1580 1080,1560 L 1080,1920 L 0,1920 Z",
                      "url(#g3)", None))
    body.append(shape("M 0,1740 C 260,1700 560,1760 1080,1716 L 1080,1920 L 0,1920 Z", "#E0AE6C", None))
    # far cactus silhouettes
    for x, y, s in ((120, 1590, 0.9), (960, 1575, 0.7), (560, 1580, 0.5)):
        body.append(shape(f"M {x},{y} L {x},{y - 120 * s} C {x},{y - 140 * s} {x + 24 * s},{y - 140 * s} "
                          f"{x + 24 * s},{y - 120 * s} L {x + 24 * s},{y} Z", "#8DA66A", None))
        body.append(shape(f"M {x},{y - 60 * s} L {x - 22 * s},{y - 60 * s} L {x - 22 * s},{y - 96 * s} "
                          f"L {x - 10 * s},{y - 96 * s} L {x - 10 * s},{y - 72 * s} L {x},{y - 72 * s} Z",
                          "#8DA66A", None))
    write("bg/desert.svg", w, h, body, defs)


def map_card():
    w, h = 900, 400
    defs = vgrad("g1", 30, 354, [(0, "#F2A867"), (0.6, "#F8C989"), (1, "#FCE9C2")])
    frame = ("M 52,20 L 852,20 C 876.2,20 896,39.8 896,64 L 896,352 C 896,376.2 876.2,396 852,396 L 52,396 "
             "C 27.8,396 8,376.2 8,352 L 8,64 C 8,39.8 27.8,20 52,20 Z")
    card = ("M 48,4 L 848,4 C 872.2,4 892,23.8 892,48 L 892,336 C 892,360.2 872.2,380 848,380 L 48,380 "
            "C 23.8,380 4,360.2 4,336 L 4,48 C 4,23.8 23.8,4 48,4 Z")
    pic = ("M 56,30 L 334,30 C 348.3,30 360,41.7 360,56 L 360,328 C 360,342.3 348.3,354 334,354 L 56,354 "
           "C 41.7,354 30,342.3 30,328 L 30,56 C 30,41.7 41.7,30 56,30 Z")
    body = [
        f'<path d="{frame}" fill="#000000" fill-opacity="0.2"/>',
        f'<path d="{card}" fill="#FFFFFF" stroke="{INK}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>',
        f'<path d="{pic}" fill="url(#g1)"/>',
        '<circle cx="250" cy="170" r="40" fill="#FFF1C4"/>',
        '<circle cx="250" cy="170" r="32" fill="#FFF8E2"/>',
        shape("M 30,250 L 48,186 L 56,150 L 150,150 L 158,186 L 176,250 Z", "#C8694A", None),
        shape("M 136,150 L 150,150 L 158,186 L 176,250 L 150,250 Z", "#A24B34", None),
        shape("M 230,260 L 246,214 L 252,196 L 330,196 L 336,214 L 360,260 Z", "#D07555", None),
        shape("M 30,262 C 120,236 240,262 360,244 L 360,328 C 360,354 334,354 334,354 L 56,354 "
              "C 30,354 30,328 30,328 Z", "#F2CF8E", None),
        shape("M 30,306 C 150,290 250,310 360,296 L 360,328 C 360,342 348,354 334,354 L 56,354 "
              "C 42,354 30,342 30,328 Z", "#E0AE6C", None),
        shape("M 196,300 L 196,210 C 196,196 216,196 216,210 L 216,300 Z", "#6E9E5A", INK, 5),
        shape("M 196,256 L 180,256 L 180,226 L 188,226 L 188,246 L 196,246 Z", "#6E9E5A", INK, 4),
        shape("M 216,240 L 232,240 L 232,214 L 224,214 L 224,230 L 216,230 Z", "#6E9E5A", INK, 4),
        f'<path d="{pic}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/>',
        '<path d="M 455,200 L 805,200 C 835.25,200 860,224.75 860,255 L 860,255 C 860,285.25 835.25,310 805,310 '
        'L 455,310 C 424.75,310 400,285.25 400,255 L 400,255 C 400,224.75 424.75,200 455,200 Z" fill="#EEF3F8"/>',
    ]
    write("ui/map_card_desert.svg", w, h, body, defs)


def main():
    rng = random.Random(9)
    for units in (2, 4, 8):
        sand_ground(units, rng)
    for wu, hu in ((1, 1), (2, 1), (4, 1)):
        red_rock(wu, hu, rng)
    deck()
    saguaro()
    barrel_cactus()
    boulder()
    dry_bush()
    sky()
    map_card()


if __name__ == "__main__":
    main()
