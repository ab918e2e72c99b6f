#!/usr/bin/env python3
"""Writes programs/isomap/tile_data.cpp: the 64x64 grass block tile held inside isomap.

The tile is an isometric block: a speckled grass diamond on top, outlined two
pixels wide, over a light earth left face and a darker earth right face, with
grass hanging over their upper part and everything darkening towards the
bottom corner. A few pixels are pinned to fixed values (the first rows, the
bottom rows and the left edge) so the picture stays recognisable pixel for
pixel; the rest comes from a fixed-seed generator, so running the script again
gives the same file.

Usage: make_tile_data.py [OUTPUT]   (default: tile_data.cpp next to this folder)
"""

import os
import sys

SIZE = 64
MAGENTA = 0x00FF00FF
OUTLINE = 0x00019B23  # rgb(35, 155, 1)
SEED = 0x1505


def rgb(r, g, b):
    return r + 256 * g + 65536 * b


def channels(c):
    return c & 255, (c >> 8) & 255, (c >> 16) & 255


class Random:
    """xorshift32: the same sequence on every Python."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def chance(self, percent):
        return self.below(100) < percent


# ---------------------------------------------------------------- shape

def row_span(y):
    """First and last opaque column of row y."""
    if y <= 14:
        return 31 - 2 * y, 32 + 2 * y
    if y <= 48:
        return 1, 62
    return 2 * y - 95, 158 - 2 * y


def top_face_span(y):
    """Columns of the grass diamond in row y, or None below it."""
    if y <= 16:
        return row_span(y)
    if y <= 30:
        i = y - 17
        return 3 + 2 * i, 60 - 2 * i
    if y == 31:
        return 31, 31
    return None


def top_face_bottom(x):
    """Last row of the grass diamond in column x (2 <= x <= 61)."""
    y = 31 if x == 31 else 16
    while y < 31:
        span = top_face_span(y + 1)
        if span is None or not (span[0] <= x <= span[1]):
            break
        y += 1
    return y


# ---------------------------------------------------------------- colours

def grass(t):
    """Grass green of brightness t (0 dark to 68 light)."""
    t = max(0, min(68, t))
    return rgb(3 + t, 68 + t, max(0, t - 29))


def scale(c, f):
    r, g, b = channels(c)
    return rgb(int(r * f + 0.5), int(g * f + 0.5), int(b * f + 0.5))


# The left edge, pinned from the side corner down: 19 rows of outline green,
# then a fall to near-black green. Its shape also darkens the other edges.
LEFT_EDGE_FALL = [0x00019923, 0x00019522, 0x00018D20, 0x00017E1D, 0x00006C18,
                  0x00005B15, 0x00004911, 0x00003A0D, 0x00002C09, 0x00002107,
                  0x00001804, 0x00001103, 0x00000C01, 0x00000901, 0x00000901]
FALL = [1.0] + [channels(c)[1] / 155.0 for c in LEFT_EDGE_FALL]


def fall(p):
    """The edge's brightness at p (0 to 15 steps down the fall), 1 to about 0.06."""
    p = max(0.0, min(15.0, p))
    i = int(p)
    if i >= 15:
        return FALL[15]
    return FALL[i] + (FALL[i + 1] - FALL[i]) * (p - i)


def edge_fall(step, steps):
    """Outline green after `step` of `steps` rows of an edge's fall."""
    return scale(OUTLINE, fall(step * 15.0 / steps))


def face_darkening(y):
    """Brightness of the side faces in row y: full down to row 47, then falling."""
    if y <= 47:
        return 1.0
    return 0.18 + 0.82 * fall((y - 47) * 15.0 / 15.0)


LEFT_EARTH = [(0x000B5381, 50), (0x0012618B, 30), (0x0037687F, 20)]
RIGHT_EARTH = [(0x00174F6A, 60), (0x00113B56, 40)]


def pick(rand, palette):
    roll = rand.below(100)
    for colour, weight in palette:
        if roll < weight:
            return colour
        roll -= weight
    return palette[-1][0]


def lower_edge(rand, y):
    """Dark green of the two lower edges and the bottom corner in row y (48 to 63)."""
    s = (y - 48) / 15.0
    g = int(34 - 27 * s + 0.5) + rand.between(-2, 2)
    g = max(6, min(36, g))
    r = max(0, min(8, g * 8 // 36 + rand.between(-1, 0)))
    return rgb(r, g, 0)


# Pixels pinned to fixed values: (column, row) -> Colour.
PINNED = {}
for x, c in zip(range(31, 33), [0x001B7C3B, 0x000A6B2A]):
    PINNED[(x, 1)] = c
for x, c in zip(range(29, 35), [0x00107130, 0x00127332, 0x00086928, 0x000A6B2A, 0x000F702F, 0x001D7E3D]):
    PINNED[(x, 2)] = c
for x, c in zip(range(29, 35), [0x00000700, 0x00000600, 0x00000601, 0x00020D19, 0x00000701, 0x00000A01]):
    PINNED[(x, 62)] = c
PINNED[(31, 63)] = 0x00000701
PINNED[(32, 63)] = 0x00000702
for i, c in enumerate(LEFT_EDGE_FALL):
    PINNED[(1, 34 + i)] = c


def make_tile():
    rand = Random(SEED)
    tile = [[MAGENTA] * SIZE for _ in range(SIZE)]  # tile[y][x]

    # Grass hanging under the diamond's lower edges: a length per column that
    # wanders, so the tufts come in clumps.
    hang = {}
    length = 2
    for x in list(range(2, 31)) + list(range(32, 62)):
        length = max(0, min(6, length + rand.between(-2, 2)))
        if rand.chance(12):
            length = rand.between(4, 6)
        hang[x] = min(length, 36 - top_face_bottom(x))

    for y in range(SIZE):
        first, last = row_span(y)
        top = top_face_span(y)
        for x in range(first, last + 1):
            if top and top[0] <= x <= top[1]:
                if x - top[0] < 2 or top[1] - x < 2 or y == 31:
                    c = OUTLINE
                else:
                    # Speckled grass, a little lighter towards the back.
                    t = rand.between(36, 58) + 4 - (8 * y) // 31
                    if rand.chance(8):
                        t = rand.between(3, 20)
                    elif rand.chance(6):
                        t = rand.between(60, 68)
                    c = grass(t)
            elif x == 1 or x == 62:
                green_to = 33 if x == 1 else 36
                c = OUTLINE if y <= green_to else edge_fall(y - green_to, 48 - green_to)
            elif x == 31:
                c = OUTLINE if y <= 50 else edge_fall(y - 50, 12)
            elif y >= 48 and (x - first < 2 or last - x < 2 or y == 63):
                c = lower_edge(rand, y)
            else:
                below = y - top_face_bottom(x)
                if below <= hang[x]:
                    # Hanging grass, in shade, darkest at the tip of each tuft.
                    t = rand.between(18, 40) - (12 if below == hang[x] else 0)
                    c = grass(t)
                else:
                    earth = pick(rand, LEFT_EARTH if x <= 30 else RIGHT_EARTH)
                    f = face_darkening(y)
                    c = earth if f >= 1.0 else scale(earth, f)
            tile[y][x] = c

    for (x, y), c in PINNED.items():
        tile[y][x] = c
    return tile


def write_cpp(tile, path):
    lines = [
        "// The isomap tile: a 64x64 grass block, magenta where it is transparent.",
        "// Written by programs/isomap/tools/make_tile_data.py; change the script, not this file.",
        "#include \"isomap.h\"",
        "",
        "namespace isomap {",
        "",
        "// Column by column: value k is the pixel at column k / 64, row k % 64.",
        "const rt::Colour tile_data[TILE_SIZE * TILE_SIZE] = {",
    ]
    for x in range(SIZE):
        lines.append(f"    // column {x}")
        column = [tile[y][x] for y in range(SIZE)]
        for i in range(0, SIZE, 8):
            lines.append("    " + " ".join(f"0x{v:08X}," for v in column[i:i + 8]))
    lines += ["};", "", "} // namespace isomap", ""]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tile_data.cpp")
    write_cpp(make_tile(), out)


if __name__ == "__main__":
    main()
