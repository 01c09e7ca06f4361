#!/usr/bin/env python3
"""Draws the front-end pictures (splash art, title ribbon, background, button and dialog
art, rating stars, the lock mark, the cross-promotion cards) and writes them as PNG files
under assets/pictures/, and under assets/textures/ the textures of the activity boards
(the family portrait of the jigsaw and its 22 pieces) and the grey surfaces that the
house's materials tint (planks, carpet, tiles, plaster, siding, grass, paving, water),
and under assets/icons/ the game's icon at the sizes desktops ask for.
Everything is drawn here from shapes, with the standard library only, so the same
pictures come out on every machine; run it again after changing one.

    python3 tools/make_pictures.py [--out DIR] [--textures DIR] [--icons DIR]
"""

import argparse
import functools
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "assets", "pictures")
DEFAULT_TEXTURES = os.path.join(HERE, "..", "assets", "textures")
DEFAULT_ICONS = os.path.join(HERE, "..", "assets", "icons")


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Picture:
    """A straight-alpha RGBA picture; shapes are drawn from signed distances, so edges
    get one pixel of smoothing without supersampling."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        a = colour[3] * coverage
        if a <= 0:
            return
        p = self.pixels[y * self.width + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shade(self, box, distance, paint):
        """Paints every pixel whose centre lies inside `distance` (negative inside);
        `paint(x, y)` gives the colour there."""
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0) - 1), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0) - 1), min(self.width, int(math.ceil(x1)) + 1)):
                px, py = x + 0.5, y + 0.5
                coverage = min(1.0, max(0.0, 0.5 - distance(px, py)))
                if coverage > 0:
                    self.blend(x, y, paint(px, py), coverage)

    def circle(self, cx, cy, r, colour):
        self.shade((cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r,
                   lambda x, y: colour)

    def ring(self, cx, cy, r, width, colour, upper_only=False):
        def distance(x, y):
            d = abs(math.hypot(x - cx, y - cy) - r) - width / 2
            return max(d, y - cy) if upper_only else d
        self.shade((cx - r - width, cy - r - width, cx + r + width, cy + r + width), distance, lambda x, y: colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        scale = min(rx, ry)
        self.shade((cx - rx, cy - ry, cx + rx, cy + ry),
                   lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * scale, lambda x, y: colour)

    def rounded(self, x0, y0, x1, y1, r, colour):
        """A rounded rectangle; `colour` may be a function of (x, y) for gradients."""
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        r = min(r, hx, hy)

        def distance(x, y):
            qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
        paint = colour if callable(colour) else (lambda x, y: colour)
        self.shade((x0, y0, x1, y1), distance, paint)

    def rect(self, x0, y0, x1, y1, colour):
        self.rounded(x0, y0, x1, y1, 0, colour)

    def polygon(self, points, colour):
        edges = list(zip(points, points[1:] + points[:1]))

        def distance(x, y):
            inside = False
            nearest = float("inf")
            for (ax, ay), (bx, by) in edges:
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
                ex, ey = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
                nearest = min(nearest, math.hypot(x - ax - ex * t, y - ay - ey * t))
            return -nearest if inside else nearest
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shade((min(xs), min(ys), max(xs), max(ys)), distance, lambda x, y: colour)

    def vertical_gradient(self, top, bottom):
        for y in range(self.height):
            colour = mix(top, bottom, y / max(1, self.height - 1))
            for x in range(self.width):
                self.pixels[y * self.width + x] = list(colour)

    def heart(self, cx, cy, size, colour):
        r = size * 0.3
        self.circle(cx - r * 0.95, cy - r * 0.3, r, colour)
        self.circle(cx + r * 0.95, cy - r * 0.3, r, colour)
        self.polygon([(cx - r * 1.9, cy - r * 0.05), (cx + r * 1.9, cy - r * 0.05), (cx, cy + size * 0.62)], colour)

    def cloud(self, cx, cy, size, colour):
        for dx, dy, f in ((-0.9, 0.15, 0.55), (0, -0.2, 0.75), (0.95, 0.1, 0.6), (0.4, 0.3, 0.5), (-0.4, 0.3, 0.5)):
            self.circle(cx + dx * size, cy + dy * size, f * size, colour)

    def text(self, message, left, top, cell, colour, shadow=None):
        """Block letters of our own 5 × 7 alphabet, each lit cell a rounded square."""
        x = left
        for ch in message:
            glyph = LETTERS[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit != "#":
                        continue
                    gx, gy = x + col * cell, top + row * cell
                    if shadow:
                        self.rounded(gx + cell * 0.3, gy + cell * 0.35, gx + cell * 1.35, gy + cell * 1.4,
                                     cell * 0.15, shadow)
                    self.rounded(gx - 0.05 * cell, gy - 0.05 * cell, gx + cell * 1.05, gy + cell * 1.05,
                                 cell * 0.15, colour)
            x += (len(glyph[0]) + 1) * cell

    def write(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                rows.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def text_width(message, cell):
    return sum((len(LETTERS[ch][0]) + 1) * cell for ch in message) - cell


LETTERS = {
    " ": ["...", "...", "...", "...", "...", "...", "..."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}

# The palette the screens share: warm peach and rose, with lavender and sky accents.
ROSE = rgba("#c8557a")
ROSE_DARK = rgba("#8e3455")
CREAM = rgba("#fff6ea")
SUN = rgba("#ffd35c")
LEAF = rgba("#6fb86a")
LEAF_DARK = rgba("#4c9a52")
WHITE = (1, 1, 1, 1)


def house(pic, x, base, w, h, wall, roof, window):
    """A two-storey family house standing on `base`, its left edge at `x`."""
    pic.rect(x + w * 0.72, base - h * 1.3, x + w * 0.84, base - h * 0.9, rgba("#9c5b4a"))
    pic.polygon([(x - w * 0.08, base - h * 0.78), (x + w / 2, base - h * 1.32), (x + w * 1.08, base - h * 0.78)], roof)
    pic.rect(x, base - h * 0.8, x + w, base, wall)
    for col in (0.14, 0.62):
        for row in (0.62, 0.3):
            wx, wy = x + w * col, base - h * row
            pic.rounded(wx, wy - h * 0.14, wx + w * 0.24, wy, 3, window)
            pic.rect(wx + w * 0.115, wy - h * 0.14, wx + w * 0.125, wy, wall)
    pic.rounded(x + w * 0.42, base - h * 0.32, x + w * 0.58, base, 4, rgba("#b0654f"))
    pic.heart(x + w / 2, base - h * 0.98, h * 0.16, ROSE)


def tree(pic, x, base, size):
    pic.rect(x - size * 0.08, base - size * 0.7, x + size * 0.08, base, rgba("#8a5a3c"))
    for dx, dy, f in ((0, -1.05, 0.42), (-0.28, -0.78, 0.34), (0.28, -0.78, 0.34)):
        pic.circle(x + dx * size, base + dy * size, f * size, LEAF_DARK)
    pic.circle(x - 0.08 * size, base - 1.12 * size, 0.2 * size, LEAF)


def splash_art():
    pic = Picture(640, 360)
    pic.vertical_gradient(rgba("#ffc9a8"), rgba("#fff0c8"))
    for r, a in ((120, 0.12), (90, 0.2), (64, 0.35)):
        pic.circle(470, 150, r, rgba("#fff3b0", a))
    pic.circle(470, 150, 46, SUN)
    pic.cloud(120, 80, 34, rgba("#ffffff", 0.85))
    pic.cloud(330, 55, 26, rgba("#ffffff", 0.75))
    pic.cloud(580, 95, 22, rgba("#ffffff", 0.8))
    pic.circle(120, 520, 260, rgba("#9fd28c"))
    pic.circle(560, 560, 300, rgba("#8cc67e"))
    pic.rect(0, 300, 640, 360, rgba("#7dbb6f"))
    pic.polygon([(300, 360), (340, 360), (330, 300), (314, 300)], rgba("#e8c9a0"))
    house(pic, 252, 300, 136, 150, rgba("#fbe7d0"), rgba("#d46a6a"), rgba("#ffe28a"))
    tree(pic, 120, 304, 110)
    tree(pic, 540, 308, 90)
    for fx in range(20, 640, 26):
        pic.rect(fx, 306, fx + 8, 334, CREAM)
    pic.rect(0, 314, 640, 320, CREAM)
    return pic


def app_icon(size):
    """The game's icon: the splash art's house under a sun, on a rounded rose tile. Drawn
    at each size rather than scaled, so the small one stays sharp."""
    k = size / 256
    pic = Picture(size, size)
    pic.rounded(6 * k, 6 * k, 250 * k, 250 * k, 52 * k, lambda x, y: mix(rgba("#f7b2a0"), ROSE, y / size))
    pic.circle(58 * k, 60 * k, 28 * k, SUN)
    pic.rounded(6 * k, 196 * k, 250 * k, 250 * k, 52 * k, LEAF)
    pic.rect(6 * k, 196 * k, 250 * k, 214 * k, LEAF)
    house(pic, 62 * k, 210 * k, 132 * k, 138 * k, rgba("#fbe7d0"), rgba("#d46a6a"), rgba("#ffe28a"))
    return pic


def title_ribbon():
    pic = Picture(640, 220)
    for side in (-1, 1):
        cx = 320 + side * 262
        tail = [(cx - side * 40, 90), (cx + side * 56, 90), (cx + side * 30, 132), (cx + side * 56, 174),
                (cx - side * 40, 174)]
        pic.polygon(tail, ROSE_DARK)
    pic.rounded(60, 52, 580, 160, 26, lambda x, y: mix(rgba("#e07896"), ROSE, (y - 52) / 108))
    pic.rounded(76, 64, 564, 86, 11, rgba("#ffffff", 0.18))
    for hx, hy, s in ((40, 40, 34), (606, 34, 28), (600, 196, 22), (30, 196, 18), (320, 24, 26)):
        pic.heart(hx, hy, s, rgba("#ff9bb5"))
    return pic


def background():
    pic = Picture(320, 180)
    pic.vertical_gradient(rgba("#fde3c8"), rgba("#f9cfae"))
    for row, y in enumerate(range(10, 180, 24)):
        for x in range(10 + (row % 2) * 14, 320, 28):
            pic.circle(x, y, 3.2, rgba("#ffffff", 0.35))
    pic.rect(0, 150, 320, 180, rgba("#eab892", 0.55))
    return pic


def button(width, height):
    """White art for a button; the scene's colour tints it."""
    pic = Picture(width, height)
    r = height * 0.32
    pic.rounded(0, 3, width, height, r, rgba("#b8b8b8"))
    pic.rounded(0, 0, width, height - 4, r, WHITE)
    pic.rounded(6, 4, width - 6, height * 0.45, r * 0.7, rgba("#ffffff", 0.6))
    return pic


def round_button(size):
    """White art for a round button; the scene's colour tints it."""
    pic = Picture(size, size)
    r = size / 2
    pic.circle(r, r + 2, r - 1, rgba("#b8b8b8"))
    pic.circle(r, r - 1, r - 3, WHITE)
    pic.ellipse(r, r * 0.55, r * 0.6, r * 0.28, rgba("#ffffff", 0.6))
    return pic


def check_mark():
    """A tick for the task button: white, so the scene's colour tints it."""
    pic = Picture(96, 96)
    pic.polygon([(14, 50), (26, 38), (42, 54), (72, 18), (84, 30), (42, 78)], rgba("#000000", 0.25))
    pic.polygon([(12, 46), (24, 34), (40, 50), (70, 14), (82, 26), (40, 74)], WHITE)
    return pic


def card(width, height):
    """White art for a dialog card, with a soft shadow along its lower edge."""
    pic = Picture(width, height)
    pic.rounded(0, 4, width, height, 18, rgba("#000000", 0.18))
    pic.rounded(0, 0, width, height - 5, 18, WHITE)
    pic.rounded(24, 10, width - 24, 16, 3, rgba("#f3b9c9"))
    return pic


def stars():
    """Five stars for the rating dialog."""
    pic = Picture(320, 64)
    for i in range(5):
        cx, cy = 32 + i * 64, 33
        points = [(cx + (26 if k % 2 == 0 else 11) * math.sin(k * math.pi / 5),
                   cy - (26 if k % 2 == 0 else 11) * math.cos(k * math.pi / 5)) for k in range(10)]
        pic.polygon([(x + 1.5, y + 2.5) for x, y in points], rgba("#c98a1e", 0.5))
        pic.polygon(points, SUN)
    return pic


def heart_mark():
    """White art for the hearts that float on the menus; the scene's colour tints it."""
    pic = Picture(64, 64)
    pic.heart(33, 27, 44, rgba("#000000", 0.18))
    pic.heart(32, 25, 44, rgba("#ffffff"))
    return pic


def hint_arrow():
    """A white arrow pointing down, for the hint that bobs over a button."""
    pic = Picture(64, 80)
    pic.rounded(22, 2, 42, 44, 6, rgba("#ffffff"))
    pic.polygon([(6, 40), (58, 40), (32, 76)], rgba("#ffffff"))
    return pic


def lock_mark():
    """Laid over a locked level: a grey veil with a padlock."""
    pic = Picture(128, 128)
    pic.rounded(0, 0, 128, 125, 41, rgba("#4a4656", 0.58))
    pic.ring(64, 58, 18, 9, CREAM, upper_only=True)
    pic.rect(41.5, 56, 50.5, 66, CREAM)
    pic.rect(77.5, 56, 86.5, 66, CREAM)
    pic.rounded(36, 62, 92, 104, 8, CREAM)
    pic.circle(64, 78, 6.5, rgba("#3c3848"))
    pic.polygon([(60, 80), (68, 80), (66.5, 94), (61.5, 94)], rgba("#3c3848"))
    return pic


def promo_card(title, top, bottom, draw_art):
    pic = Picture(520, 240)
    pic.rounded(0, 0, 520, 240, 22, lambda x, y: mix(top, bottom, y / 240))
    draw_art(pic)
    cell = 6
    pic.text(title, (520 - text_width(title, cell)) / 2, 22, cell, WHITE, shadow=rgba("#000000", 0.25))
    label = "PLAY FREE"
    pic.rounded(180, 186, 340, 222, 18, SUN)
    pic.text(label, 260 - text_width(label, 3) / 2, 194, 3, ROSE_DARK)
    return pic


def laundry_art(pic):
    pic.rounded(205, 76, 315, 176, 12, WHITE)
    pic.rect(205, 92, 315, 95, rgba("#cfd8e3"))
    pic.circle(220, 84, 3.5, rgba("#7aa7d8"))
    pic.circle(232, 84, 3.5, rgba("#f29bb0"))
    pic.circle(260, 134, 32, rgba("#cfd8e3"))
    pic.circle(260, 134, 26, rgba("#5aa0e6"))
    pic.ellipse(251, 127, 9, 5, rgba("#ffffff", 0.5))
    for bx, by, br in ((100, 120, 16), (130, 160, 10), (390, 110, 14), (420, 150, 20), (360, 168, 8), (80, 170, 9)):
        pic.circle(bx, by, br, rgba("#ffffff", 0.55))
        pic.circle(bx - br * 0.35, by - br * 0.35, br * 0.25, rgba("#ffffff", 0.8))


def garden_art(pic):
    pic.circle(478, 96, 20, SUN)
    pic.rect(0, 160, 520, 176, LEAF_DARK)
    for i, fx in enumerate((60, 120, 180, 340, 400, 460)):
        stem_top = 118 + (i % 2) * 14
        pic.rect(fx - 2, stem_top, fx + 2, 162, LEAF_DARK)
        pic.ellipse(fx + 10, stem_top + 22, 9, 4.5, LEAF)
        petal = (rgba("#ff8fb1"), rgba("#ffd35c"), rgba("#b993f2"), rgba("#ff7a6b"))[i % 4]
        for k in range(6):
            angle = k * math.pi / 3
            pic.circle(fx + 11 * math.cos(angle), stem_top + 11 * math.sin(angle), 7.5, petal)
        pic.circle(fx, stem_top, 6, rgba("#fff1a8"))
    pic.polygon([(236, 116), (286, 116), (282, 160), (240, 160)], rgba("#6aa8d8"))
    pic.polygon([(286, 124), (318, 104), (322, 110), (286, 136)], rgba("#6aa8d8"))
    pic.ring(232, 136, 12, 5, rgba("#6aa8d8"))


# The jigsaw: the portrait at 100 pixels a metre of the board, cut in rows of pieces as
# tools/gen_gameplay_scene.py lays out its slots (it reads PORTRAIT_ROWS; JIGSAW_PICTURE).
PORTRAIT_SIZE = (360, 440)
PORTRAIT_ROWS = [4, 5, 4, 5, 4]


def person(pic, x, base, height, shirt, hair, skin=rgba("#f3cba8"), dress=False):
    """A smiling figure standing on `base`, centred on `x`."""
    head = height * 0.14
    body_top = base - height + head * 2.1
    legs = base - height * 0.32
    pic.rect(x - height * 0.07, legs, x - height * 0.02, base, rgba("#4a3b5c"))
    pic.rect(x + height * 0.02, legs, x + height * 0.07, base, rgba("#4a3b5c"))
    if dress:
        pic.polygon([(x - height * 0.09, body_top), (x + height * 0.09, body_top), (x + height * 0.17, legs + height * 0.08),
                     (x - height * 0.17, legs + height * 0.08)], shirt)
    else:
        pic.rounded(x - height * 0.12, body_top, x + height * 0.12, legs + height * 0.02, height * 0.04, shirt)
    pic.rect(x - height * 0.18, body_top + height * 0.04, x - height * 0.12, body_top + height * 0.3, skin)
    pic.rect(x + height * 0.12, body_top + height * 0.04, x + height * 0.18, body_top + height * 0.3, skin)
    cy = body_top - head
    pic.circle(x, cy - head * 0.2, head * 1.08, hair)
    pic.circle(x, cy, head, skin)
    # A smile: the lower half of a ring, its upper half covered by the face again.
    pic.ring(x, cy + head * 0.1, head * 0.45, head * 0.12, rgba("#b8505a"))
    pic.rect(x - head * 0.6, cy - head * 0.05, x + head * 0.6, cy + head * 0.3, skin)
    pic.circle(x - head * 0.35, cy - head * 0.3, head * 0.12, rgba("#3a2a30"))
    pic.circle(x + head * 0.35, cy - head * 0.3, head * 0.12, rgba("#3a2a30"))


@functools.cache
def family_portrait():
    w, h = PORTRAIT_SIZE
    pic = Picture(w, h)
    pic.vertical_gradient(rgba("#8fd0f5"), rgba("#e6f6ff"))
    pic.circle(300, 60, 34, SUN)
    pic.cloud(90, 70, 26, rgba("#ffffff", 0.9))
    pic.circle(80, 470, 200, rgba("#9fd28c"))
    pic.circle(320, 480, 190, rgba("#8cc67e"))
    pic.rect(0, 330, w, h, rgba("#7dbb6f"))
    house(pic, 200, 330, 120, 130, rgba("#fbe7d0"), rgba("#d46a6a"), rgba("#ffe28a"))
    tree(pic, 40, 334, 80)
    person(pic, 70, 410, 200, rgba("#4f7fd8"), rgba("#5a3a26"))
    person(pic, 150, 410, 185, rgba("#d8506a"), rgba("#8a4a2a"), dress=True)
    person(pic, 225, 410, 120, rgba("#5fb060"), rgba("#f0c850"))
    person(pic, 290, 410, 100, rgba("#f4a040"), rgba("#3a2a20"), dress=True)
    return pic


def portrait_piece(index):
    """Piece `index`, counted along the rows from the top left, with a dark edge."""
    whole = family_portrait()  # shared: read only
    row = 0
    while index >= PORTRAIT_ROWS[row]:
        index -= PORTRAIT_ROWS[row]
        row += 1
    w, h = PORTRAIT_SIZE
    pw, ph = w // PORTRAIT_ROWS[row], h // len(PORTRAIT_ROWS)
    x0, y0 = index * pw, row * ph
    piece = Picture(pw, ph)
    for y in range(ph):
        for x in range(pw):
            edge = min(x, y, pw - 1 - x, ph - 1 - y) < 2
            piece.pixels[y * pw + x] = [0.2, 0.16, 0.24, 1] if edge else list(whole.pixels[(y0 + y) * w + x0 + x])
    return piece


# Surfaces of the house, drawn in greys near white so that a material's colour tints them;
# each wraps at its edges, as the desktop host repeats it across a floor or a wall.

def lattice(x, y, seed):
    """A number in [0, 1) fixed by a lattice point and a seed, the same on every machine."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536


def wrapping_noise(x, y, cells, seed):
    """Smooth noise over a lattice that wraps every `cells` units (a number, or one for x
    and one for y)."""
    cx, cy = cells if isinstance(cells, tuple) else (cells, cells)
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return lattice(i % cx, j % cy, seed)
    top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx
    bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx
    return top + (bottom - top) * fy


def grain(x, y, size, seed, octaves=((4, 0.5), (8, 0.3), (16, 0.2))):
    """Noise of a few scales over a picture `size` pixels wide, wrapping at its edges."""
    return sum(weight * wrapping_noise(x * cells / size, y * cells / size, cells, seed + cells)
               for cells, weight in octaves)


def grey_surface(size, shade):
    """A picture whose every pixel is the grey `shade(x, y)` gives, from 0 to 1."""
    pic = Picture(size, size)
    for y in range(size):
        for x in range(size):
            v = max(0.0, min(1.0, shade(x, y)))
            pic.pixels[y * size + x] = [v, v, v, 1]
    return pic


def planks():
    """Floorboards: six rows of boards with staggered ends, a fine grain along each."""
    size, rows = 128, 6
    width = size / rows
    ends = [(r * 37) % size for r in range(rows)]

    def shade(x, y):
        row = int(y / width)
        along = (x - ends[row]) % size
        board = int(along / (size / 2))
        seam = min(y % width, width - y % width) < 1 or min(along % (size / 2), size / 2 - along % (size / 2)) < 1
        tone = 0.9 + 0.1 * lattice(row, board, 3)
        streak = wrapping_noise(x / 16, y / 2, (8, 64), 5)
        return (0.55 if seam else tone - 0.12 * streak + 0.04 * grain(x, y, size, 9))
    return grey_surface(size, shade)


def carpet():
    return grey_surface(64, lambda x, y: 0.9 + 0.1 * grain(x, y, 64, 11, ((8, 0.4), (32, 0.6))) -
                        0.04 * ((x + y) % 2))


def tiles(count, size=64):
    """Square tiles with grout between them, `count` along each side."""
    step = size / count

    def shade(x, y):
        gx, gy = (x + 0.5) % step, (y + 0.5) % step
        grout = min(gx, step - gx, gy, step - gy) < 1.2
        tone = 0.94 + 0.06 * lattice(int(x // step), int(y // step), 17)
        return 0.72 if grout else tone - 0.03 * grain(x, y, size, 19)
    return grey_surface(size, shade)


def plaster():
    return grey_surface(64, lambda x, y: 0.94 + 0.06 * grain(x, y, 64, 23, ((4, 0.5), (16, 0.3), (32, 0.2))))


def siding():
    """The outside walls: boards laid one over the other, a shadow line under each."""
    size, rows = 64, 8
    step = size / rows

    def shade(x, y):
        inside = (y % step) / step
        return 0.82 + 0.16 * inside + 0.03 * grain(x, y, size, 29)
    return grey_surface(size, shade)


def grass():
    """Patches of light and dark over blades a pixel wide."""
    size = 128

    def shade(x, y):
        patches = grain(x, y, size, 31, ((4, 0.6), (8, 0.4)))
        blades = wrapping_noise(x, y / 2, (128, 64), 37)
        return 0.7 + 0.2 * patches + 0.12 * blades
    return grey_surface(size, shade)


def paving():
    """Slabs in running bond, two slabs to a row."""
    size, rows = 64, 4
    height = size / rows

    def shade(x, y):
        row = int(y // height)
        along = (x + (row % 2) * size / 4) % (size / 2)
        joint = min(y % height, height - y % height) < 1 or min(along, size / 2 - along) < 1
        tone = 0.9 + 0.08 * lattice(row, int(((x + (row % 2) * size / 4) % size) // (size / 2)), 41)
        return 0.66 if joint else tone - 0.08 * grain(x, y, size, 43)
    return grey_surface(size, shade)


def rough():
    """Asphalt, concrete and soil: fine speckle over a slow shade."""
    return grey_surface(64, lambda x, y: 0.82 + 0.1 * grain(x, y, 64, 47, ((4, 0.3), (32, 0.3), (64, 0.4))))


def water():
    """Bright rings of light on the pool's bottom, as waves focus the sun."""
    size = 128

    def shade(x, y):
        n = grain(x, y, size, 53, ((4, 0.6), (8, 0.4)))
        ridge = 1 - abs(math.sin(n * math.pi * 4))
        return 0.8 + 0.2 * ridge ** 4
    return grey_surface(size, shade)


SURFACES = {"Planks.png": planks, "CarpetWeave.png": carpet, "FloorTiles.png": lambda: tiles(4),
            "SmallTiles.png": lambda: tiles(8), "Plaster.png": plaster, "Siding.png": siding,
            "GrassBlades.png": grass, "Paving.png": paving, "Rough.png": rough, "Caustics.png": water}


# The sizes installed under share/icons/hicolor (CMakeLists.txt lists the same).
ICON_SIZES = (48, 128, 256)

TEXTURES = {"FamilyPortrait.png": family_portrait, **SURFACES}
TEXTURES.update({f"FamilyPiece{i}.png": (lambda i=i: portrait_piece(i)) for i in range(sum(PORTRAIT_ROWS))})

PICTURES = {
    "SplashArt.png": splash_art,
    "Title.png": title_ribbon,
    "Background.png": background,
    "Button.png": lambda: button(240, 72),
    "ButtonSquare.png": lambda: button(96, 96),
    "ButtonRound.png": lambda: round_button(128),
    "Check.png": check_mark,
    "Card.png": lambda: card(360, 192),
    "Lock.png": lock_mark,
    "Heart.png": heart_mark,
    "HintArrow.png": hint_arrow,
    "Stars.png": stars,
    "LaundryDash.png": lambda: promo_card("LAUNDRY DASH", rgba("#7cc0f2"), rgba("#4a8fd6"), laundry_art),
    "GardenDay.png": lambda: promo_card("GARDEN DAY", rgba("#a6dc8c"), rgba("#5fae63"), garden_art),
}

ICONS = {f"momsday-{size}.png": (lambda size=size: app_icon(size)) for size in ICON_SIZES}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder the PNG files go to")
    parser.add_argument("--textures", default=DEFAULT_TEXTURES, help="folder the textures go to")
    parser.add_argument("--icons", default=DEFAULT_ICONS, help="folder the icons go to")
    args = parser.parse_args()
    for folder, drawings in ((args.out, PICTURES), (args.textures, TEXTURES), (args.icons, ICONS)):
        os.makedirs(folder, exist_ok=True)
        for name, draw in drawings.items():
            draw().write(os.path.join(folder, name))
            print(name)


if __name__ == "__main__":
    main()
