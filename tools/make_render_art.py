#!/usr/bin/env python3
"""Writes the placeholder surfaces and interface pictures the renderer draws, under assets/pictures (plain
RGBA PNGs, no libraries needed). Deterministic: the same files every run."""
import math
import os
import random
import struct
import zlib

from squad import SQUAD

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "pictures")


def png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(round(c)))) for c in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def noise_field(size, seed, octaves=3):
    """Tileable value noise in [0, 1]."""
    rng = random.Random(seed)
    total = [[0.0] * size for _ in range(size)]
    weight = 0.0
    for o in range(octaves):
        cells = 4 * 2 ** o
        grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
        amp = 0.5 ** o
        weight += amp
        for y in range(size):
            for x in range(size):
                fx = x * cells / size
                fy = y * cells / size
                x0, y0 = int(fx), int(fy)
                tx, ty = fx - x0, fy - y0
                tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
                a = grid[y0 % cells][x0 % cells]
                b = grid[y0 % cells][(x0 + 1) % cells]
                c = grid[(y0 + 1) % cells][x0 % cells]
                d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
                total[y][x] += amp * (a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty)
    return [[v / weight for v in row] for row in total]


def shade(color, k):
    return tuple(c * k for c in color)


def sand():
    n = noise_field(128, 1, 4)
    grain = random.Random(2)
    speck = [[grain.random() for _ in range(128)] for _ in range(128)]
    return lambda x, y: (*shade((214, 184, 136), 0.82 + 0.3 * n[y][x] + 0.06 * speck[y][x]), 255)


def snow():
    n = noise_field(64, 11, 3)
    return lambda x, y: (*shade((236, 242, 250), 0.9 + 0.1 * n[y][x]), 255)


def rock():
    n = noise_field(64, 12, 4)

    def pixel(x, y):
        k = 0.65 + 0.45 * n[y][x]
        # Layered strata: darker bands every few rows.
        if (y + int(6 * n[x][y])) % 16 < 2:
            k *= 0.75
        return (*shade((150, 140, 128), k), 255)
    return pixel


def concrete():
    n = noise_field(64, 3, 3)

    def pixel(x, y):
        k = 0.8 + 0.25 * n[y][x]
        if x % 32 == 0 or y % 32 == 0:
            k *= 0.7
        return (*shade((170, 168, 160), k), 255)
    return pixel


def facade():
    """One bay of a building front, 3 m wide: plaster and a framed window."""
    n = noise_field(64, 4, 3)

    def pixel(x, y):
        k = 0.86 + 0.2 * n[y][x]
        if 14 <= x < 50 and 12 <= y < 46:
            if x < 17 or x >= 47 or y < 15 or y >= 43 or x in (31, 32):
                return (*shade((70, 64, 58), k), 255)
            glass = 0.6 + 0.4 * (1 - (y - 15) / 28)
            return (40 * glass, 62 * glass, 86 * glass, 255)
        if y >= 60:
            k *= 0.75
        return (*shade((236, 228, 214), k), 255)
    return pixel


def crate():
    n = noise_field(64, 5, 3)

    def pixel(x, y):
        k = 0.75 + 0.3 * n[y][x] + 0.08 * math.sin(x * 0.9 + n[y][x] * 6)
        border = x < 5 or x >= 59 or y < 5 or y >= 59
        diagonal = abs(x - y) < 4
        if border or diagonal:
            k *= 0.8
        elif y % 18 == 0:
            k *= 0.6
        return (*shade((176, 128, 74), k), 255)
    return pixel


def sandbags():
    n = noise_field(64, 6, 2)

    def pixel(x, y):
        row = y // 16
        bx = (x + (8 if row % 2 else 0)) % 32
        by = y % 16
        edge = min(bx, 31 - bx, by, 15 - by)
        k = (0.7 + 0.3 * min(edge, 4) / 4) * (0.85 + 0.2 * n[y][x])
        return (*shade((168, 150, 110), k), 255)
    return pixel


def rounded(width, height, radius, fill, border=None, border_width=0, gradient=0.0):
    """A rounded rectangle with soft edges, for nine-slice frames."""
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        if alpha <= 0:
            return (0, 0, 0, 0)
        k = 1.0 + gradient * (0.5 - y / height)
        color = fill
        if border is not None and d > radius - border_width - 0.5:
            color = border
        elif border is not None and (x < border_width or y < border_width or x >= width - border_width or
                                     y >= height - border_width):
            color = border
        return (*shade(color[:3], k), color[3] * alpha)
    return pixel


def menu_background():
    w, h = 320, 180
    rng = random.Random(7)
    skyline = []
    x = 0
    while x < w:
        bw = rng.randint(8, 26)
        bh = rng.randint(18, 70)
        skyline.append((x, x + bw, bh))
        x += bw + rng.randint(0, 3)
    lit = {(rng.randint(0, w - 1), rng.randint(110, h - 1)) for _ in range(260)}

    def height_at(px):
        for a, b, bh in skyline:
            if a <= px < b:
                return bh
        return 0

    def pixel(px, py):
        t = py / (h - 1)
        sky = (30 + 200 * t ** 2.2, 28 + 90 * t ** 1.8, 60 + 30 * t, 255)
        top = h - height_at(px)
        if py >= top:
            if (px, py) in lit and px % 3 and py % 3:
                return (255, 196, 90, 255)
            return (18, 16, 24, 255)
        glow = max(0.0, 1 - math.hypot(px - w * 0.7, py - h * 0.78) / 90)
        return tuple(min(255, c + 120 * glow * g) for c, g in zip(sky[:3], (1.0, 0.55, 0.2))) + (255,)
    return w, h, pixel


def crosshair():
    def pixel(x, y):
        dx, dy = abs(x - 15.5), abs(y - 15.5)
        arm = (dx < 1.0 and 4 < dy < 13) or (dy < 1.0 and 4 < dx < 13)
        return (255, 255, 255, 230) if arm else (0, 0, 0, 0)
    return pixel


def pause_icon():
    def pixel(x, y):
        bar = 8 <= y < 24 and (9 <= x < 14 or 18 <= x < 23)
        return (255, 255, 255, 255) if bar else (0, 0, 0, 0)
    return pixel


def lock_icon():
    """A padlock: a rounded shackle over a square body with a keyhole."""
    def pixel(x, y):
        cx = x - 31.5
        shackle = 6 <= y < 34 and 9 <= math.hypot(cx, max(0.0, 22 - y)) < 15 and (y < 22 or abs(cx) >= 9)
        body = 28 <= y < 58 and abs(cx) < 20
        keyhole = (math.hypot(cx, y - 40) < 4 or (abs(cx) < 2 and 40 <= y < 50))
        if body and not keyhole:
            return (255, 255, 255, 255)
        return (255, 255, 255, 255) if shackle and not body else (0, 0, 0, 0)
    return pixel


def damage_direction(bearing):
    """Where a hit came from: a red arc on the side of the picture facing `bearing` (degrees clockwise from
    up), brightest in its middle and thinning to its ends."""
    def pixel(x, y):
        cx, cy = x - 31.5, y - 31.5
        r = math.hypot(cx, cy)
        off = (math.degrees(math.atan2(cx, -cy)) - bearing + 180) % 360 - 180
        if abs(off) > 40 or not 18 <= r < 30:
            return (0, 0, 0, 0)
        return (235, 40, 30, 255 * min(1.0, 1.6 * (1 - abs(off) / 40)))
    return pixel


def switch_icon(on):
    """A settings switch: a green round plate with a tick when on, a grey one with a cross when off."""
    plate = (70, 190, 90) if on else (120, 126, 134)

    def pixel(x, y):
        cx, cy = x - 31.5, y - 31.5
        r = math.hypot(cx, cy)
        if r > 31.5:
            return (0, 0, 0, 0)
        edge = max(0.0, min(1.0, 31.5 - r))
        if on:
            # The tick: a short stroke down to the right, then a long one up to the right.
            mark = (abs(cy - cx - 6) < 4 and -14 < cx < -2) or (abs(cy + cx - 6) < 4 and -4 < cx < 16)
        else:
            mark = (abs(cx - cy) < 4 or abs(cx + cy) < 4) and abs(cx) < 13 and abs(cy) < 13
        return (255, 255, 255, 255 * edge) if mark else (*plate, 255 * edge)
    return pixel


def portrait(body, background, size=128):
    """A squad member's badge: head and shoulders on a round plate."""
    k = size / 64

    def pixel(x, y):
        cx, cy = (x - (size - 1) / 2) / k, (y - (size - 1) / 2) / k
        r = math.hypot(cx, cy)
        if r > 31.5:
            return (0, 0, 0, 0)
        edge = max(0.0, min(1.0, (31.5 - r) * k))
        if math.hypot(cx, cy + 8) < 11:
            return (222, 176, 132, 255 * edge)
        if math.hypot(cx, cy + 13) < 12.5 and cy < -9:
            return (*shade(body, 0.55), 255 * edge)
        if cy > 6 and abs(cx) < 22 - max(0.0, 14 - cy) * 0.8:
            return (*body, 255 * edge)
        return (*shade(background, 0.8 + 0.2 * (1 - r / 32)), 255 * edge)
    return pixel


def inside_star(x, y, outer, inner):
    """Whether a point (relative to the centre, y down) lies inside a five-pointed star, one point up."""
    corners = []
    for k in range(10):
        a = math.pi * k / 5
        r = outer if k % 2 == 0 else inner
        corners.append((r * math.sin(a), -r * math.cos(a)))
    inside = False
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def star(filled):
    """A rating star: gold and full, or an outline to tap."""
    def pixel(x, y):
        cx, cy = x - 31.5, y - 33.0
        if filled:
            return (255, 196, 40, 255) if inside_star(cx, cy, 31, 12.5) else (0, 0, 0, 0)
        if inside_star(cx, cy, 31, 12.5) and not inside_star(cx, cy, 24, 9.5):
            return (255, 230, 170, 255)
        return (255, 255, 255, 40) if inside_star(cx, cy, 24, 9.5) else (0, 0, 0, 0)
    return pixel


def coin():
    """A gold coin with a darker rim."""
    def pixel(x, y):
        r = math.hypot(x - 31.5, y - 31.5)
        if r > 31.5:
            return (0, 0, 0, 0)
        edge = max(0.0, min(1.0, 31.5 - r))
        if r > 25:
            return (196, 132, 20, 255 * edge)
        return (250, 200, 60 + 40 * (1 - r / 25), 255)
    return pixel


def icon(shape):
    """A white symbol for a small round button: "gear" (settings), "grid" (more games), "power" (exit)."""
    def pixel(x, y):
        cx, cy = x - 31.5, y - 31.5
        r = math.hypot(cx, cy)
        if shape == "gear":
            teeth = 22 + 5 * (math.cos(8 * math.atan2(cy, cx)) > 0.2)
            mark = r < teeth and r > 9
        elif shape == "grid":
            mark = all(abs(v) > 3 and abs(v) < 22 for v in (cx, cy))
        else:
            ring = 14 < r < 21 and not (cy < 0 and abs(cx) < 9)
            mark = ring or (abs(cx) < 3.5 and -24 < cy < 0)
        return (255, 255, 255, 255) if mark else (0, 0, 0, 0)
    return pixel


def soft_dot():
    """A round puff, white, fading out to its edge: smoke and dust particles take their colour from it."""
    def pixel(x, y):
        r = math.hypot(x - 31.5, y - 31.5) / 32
        return (255, 255, 255, 255 * max(0.0, 1 - r) ** 1.6)
    return pixel


def scorch():
    """A burn mark for the ground: dark, ragged, fading to nothing."""
    n = noise_field(64, 8, 3)

    def pixel(x, y):
        r = math.hypot(x - 31.5, y - 31.5) / 32 + (n[y][x] - 0.5) * 0.5
        a = max(0.0, min(1.0, (1 - r) * 1.8))
        return (20 + 30 * n[y][x], 16 + 20 * n[y][x], 12, 235 * a)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png("sand.png", 128, 128, sand())
    png("concrete.png", 64, 64, concrete())
    png("snow.png", 64, 64, snow())
    png("rock.png", 64, 64, rock())
    png("facade.png", 64, 64, facade())
    png("crate.png", 64, 64, crate())
    png("sandbags.png", 64, 64, sandbags())
    png("ui_panel.png", 64, 64, rounded(64, 64, 14, (24, 30, 40, 225), (255, 255, 255, 60), 2))
    png("ui_button.png", 64, 64, rounded(64, 64, 14, (255, 255, 255, 255), gradient=0.35))
    png("ui_frame.png", 64, 64, rounded(64, 64, 14, (0, 0, 0, 0), (255, 255, 255, 255), 4))
    w, h, pixel = menu_background()
    png("menu_background.png", w, h, pixel)
    png("crosshair.png", 32, 32, crosshair())
    png("icon_pause.png", 32, 32, pause_icon())
    png("icon_lock.png", 64, 64, lock_icon())
    for i in range(8):
        png(f"damage_direction_{i}.png", 64, 64, damage_direction(45 * i))
    png("switch_on.png", 64, 64, switch_icon(True))
    png("switch_off.png", 64, 64, switch_icon(False))
    png("soft_dot.png", 64, 64, soft_dot())
    png("scorch.png", 64, 64, scorch())
    png("star_fill.png", 64, 64, star(True))
    png("star_hollow.png", 64, 64, star(False))
    png("coin.png", 64, 64, coin())
    for shape in ("gear", "grid", "power"):
        png(f"icon_{shape}.png", 64, 64, icon(shape))
    for i, member in enumerate(SQUAD):
        png(f"squad_{i}.png", 128, 128, portrait(tuple(round(c * 255) for c in member["colour"]), (40, 48, 60)))


if __name__ == "__main__":
    main()
