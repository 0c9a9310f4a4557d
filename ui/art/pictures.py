#!/usr/bin/env python3
"""Draws the launcher's pictures (icons and banners) and writes them as .ico and .bmp files.

Usage: pictures.py OUTPUT_FOLDER

Everything is drawn from code with no outside library, so the files can be regenerated at
every build. Shapes are drawn into masks sampled four times per pixel in each direction, so
edges come out smooth; text uses a small dot font of its own.
"""
import math
import os
import struct
import sys

SUPERSAMPLE = 4


class Canvas:
    """A width x height picture of (r, g, b, a) pixels, top row first."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.pixels[y][x] = colour

    def paint(self, mask, colour, opacity=1.0):
        """Blends `colour` (r, g, b) over the picture wherever `mask` covers it."""
        r, g, b = colour
        for y, x, coverage in mask.coverage():
            if not (0 <= x < self.width and 0 <= y < self.height):
                continue
            # Porter-Duff "over", so that edges on a transparent picture keep their colour.
            k = coverage * opacity
            pr, pg, pb, pa = self.pixels[y][x]
            below = pa / 255 * (1 - k)
            alpha = k + below
            self.pixels[y][x] = (
                round((r * k + pr * below) / alpha),
                round((g * k + pg * below) / alpha),
                round((b * k + pb * below) / alpha),
                round(alpha * 255),
            )


class Mask:
    """Shapes on a grid SUPERSAMPLE times finer than the picture; coverage() averages it."""

    def __init__(self, width, height):
        self.width = width * SUPERSAMPLE
        self.height = height * SUPERSAMPLE
        self.bits = bytearray(self.width * self.height)
        self.box = [self.width, self.height, 0, 0]

    def _span(self, x0, y0, x1, y1):
        s = SUPERSAMPLE
        sx0 = max(0, int(math.floor(x0 * s)))
        sy0 = max(0, int(math.floor(y0 * s)))
        sx1 = min(self.width, int(math.ceil(x1 * s)))
        sy1 = min(self.height, int(math.ceil(y1 * s)))
        box = self.box
        box[0], box[1] = min(box[0], sx0), min(box[1], sy0)
        box[2], box[3] = max(box[2], sx1), max(box[3], sy1)
        return sx0, sy0, sx1, sy1

    def shape(self, x0, y0, x1, y1, inside):
        """Sets every sample of the box (picture coordinates) for which inside(x, y) holds."""
        sx0, sy0, sx1, sy1 = self._span(x0, y0, x1, y1)
        s = SUPERSAMPLE
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / s
            base = sy * self.width
            for sx in range(sx0, sx1):
                if inside((sx + 0.5) / s, y):
                    self.bits[base + sx] = 1

    def rounded_rect(self, x0, y0, x1, y1, radius):
        def inside(x, y):
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self.shape(x0, y0, x1, y1, inside)

    def disc(self, cx, cy, radius):
        self.shape(cx - radius, cy - radius, cx + radius, cy + radius,
                   lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius)

    def capsule(self, ax, ay, bx, by, radius):
        """A stroke of width 2 x radius with round ends from (ax, ay) to (bx, by)."""
        vx, vy = bx - ax, by - ay
        length2 = vx * vx + vy * vy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
            dx, dy = x - (ax + t * vx), y - (ay + t * vy)
            return dx * dx + dy * dy <= radius * radius

        self.shape(min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius,
                   max(ay, by) + radius, inside)

    def arc(self, cx, cy, radius, width, start_deg, end_deg):
        """A ring segment centred on (cx, cy), angles counter-clockwise from the right."""
        inner, outer = radius - width / 2, radius + width / 2
        a0, a1 = math.radians(start_deg), math.radians(end_deg)

        def inside(x, y):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if not inner * inner <= d2 <= outer * outer:
                return False
            angle = math.atan2(cy - y, x - cx)
            return a0 <= angle <= a1

        self.shape(cx - outer, cy - outer, cx + outer, cy + outer, inside)

    def polygon(self, points):
        """A convex polygon, points in counter-clockwise order on screen (y down)."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        edges = list(zip(points, points[1:] + points[:1]))

        def inside(x, y):
            return all((bx - ax) * (y - ay) - (by - ay) * (x - ax) <= 0
                       for (ax, ay), (bx, by) in edges)

        self.shape(min(xs), min(ys), max(xs), max(ys), inside)

    def coverage(self):
        """(y, x, fraction) of every picture pixel that the shapes touch."""
        s = SUPERSAMPLE
        x0, y0, x1, y1 = self.box
        area = s * s
        for y in range(y0 // s, (y1 + s - 1) // s):
            for x in range(x0 // s, (x1 + s - 1) // s):
                count = 0
                for sy in range(y * s, y * s + s):
                    base = sy * self.width + x * s
                    count += sum(self.bits[base:base + s])
                if count:
                    yield y, x, count / area


# A dot font: capitals and ascenders take rows 0 to 6, descenders rows 7 and 8.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".###.", "#....", "#....", "#....", ".###."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."],
    "g": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "r": ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####"],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "&": [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}


def text_width(text, dot):
    """Width in pixels of `text` drawn with dots of `dot` pixels and one dot between letters."""
    columns = sum(len(FONT[c][0]) for c in text) + len(text) - 1
    return columns * dot


def draw_text(mask, text, x, y, dot, weight=0.92):
    """Draws `text` with its top-left corner at (x, y).

    Each lit dot of a glyph becomes a round pen stroke joined to its lit neighbours, so the
    letters come out as smooth connected strokes rather than squares.
    """
    radius = dot * weight / 2
    for c in text:
        glyph = FONT[c]

        def lit(row, column):
            return (0 <= row < len(glyph) and 0 <= column < len(glyph[row])
                    and glyph[row][column] == "#")

        for row, line in enumerate(glyph):
            for column in range(len(line)):
                if not lit(row, column):
                    continue
                cx, cy = x + (column + 0.5) * dot, y + (row + 0.5) * dot
                mask.disc(cx, cy, radius)
                for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
                    if not lit(row + dr, column + dc):
                        continue
                    # A diagonal joins only dots that no straight stroke already joins.
                    if dr and dc and (lit(row, column + dc) or lit(row + dr, column)):
                        continue
                    mask.capsule(cx, cy, cx + dc * dot, cy + dr * dot, radius)
        x += (len(glyph[0]) + 1) * dot


def gradient(canvas, top, bottom):
    for y in range(canvas.height):
        t = y / (canvas.height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        canvas.pixels[y] = [colour] * canvas.width


WHITE = (255, 255, 255)
NAVY = (20, 48, 110)
SKY = (60, 130, 205)
INK = (30, 90, 170)
GOLD = (240, 185, 50)
ORANGE = (255, 196, 92)


def draw_background(canvas):
    """Blue sky with a light swoosh across the lower part."""
    gradient(canvas, (16, 46, 112), (52, 122, 200))
    w, h = canvas.width, canvas.height
    swoosh = Mask(w, h)
    swoosh.shape(0, h * 0.55, w, h, lambda x, y: y > h * 0.80 - 0.10 * h * math.sin(
        math.pi * x / w) and y < h * 0.92 - 0.16 * h * math.sin(math.pi * x / w))
    canvas.paint(swoosh, WHITE, 0.22)
    foot = Mask(w, h)
    foot.shape(0, h * 0.70, w, h, lambda x, y: y > h * 0.94 - 0.12 * h * math.sin(
        math.pi * x / w))
    canvas.paint(foot, WHITE, 0.9)


def draw_page(canvas, x, y, width, height):
    """A sheet of writing with a folded corner."""
    shadow = Mask(canvas.width, canvas.height)
    shadow.rounded_rect(x + 4, y + 4, x + width + 4, y + height + 4, 5)
    canvas.paint(shadow, NAVY, 0.45)
    fold = width * 0.28
    page = Mask(canvas.width, canvas.height)
    page.polygon([(x, y), (x, y + height), (x + width, y + height), (x + width, y + fold),
                  (x + width - fold, y)])
    canvas.paint(page, WHITE)
    corner = Mask(canvas.width, canvas.height)
    corner.polygon([(x + width - fold, y), (x + width - fold, y + fold), (x + width, y + fold)])
    canvas.paint(corner, (190, 205, 230))
    lines = Mask(canvas.width, canvas.height)
    step = height / 7
    for i in range(1, 7):
        right = x + width * (0.55 if i == 6 else 0.82) if i > 1 else x + width * 0.6
        lines.capsule(x + width * 0.16, y + i * step, right, y + i * step, step * 0.14)
    canvas.paint(lines, INK)
    pen = Mask(canvas.width, canvas.height)
    pen.capsule(x + width * 0.62, y + height * 0.92, x + width * 1.08, y + height * 0.42,
                width * 0.075)
    canvas.paint(pen, GOLD)
    nib = Mask(canvas.width, canvas.height)
    nib.capsule(x + width * 0.62, y + height * 0.92, x + width * 0.66, y + height * 0.87,
                width * 0.05)
    canvas.paint(nib, NAVY)


def draw_speech(canvas, x, y, size):
    """A speech bubble with sound waves: the speech add-on."""
    bubble = Mask(canvas.width, canvas.height)
    bubble.rounded_rect(x, y, x + size, y + size * 0.7, size * 0.22)
    bubble.polygon([(x + size * 0.18, y + size * 0.6), (x + size * 0.12, y + size * 0.95),
                    (x + size * 0.48, y + size * 0.6)])
    canvas.paint(bubble, ORANGE)
    waves = Mask(canvas.width, canvas.height)
    cx, cy = x + size * 0.28, y + size * 0.35
    for i, r in enumerate((0.12, 0.26, 0.40)):
        if i == 0:
            waves.disc(cx, cy, size * 0.07)
        else:
            waves.arc(cx, cy, size * r, size * 0.07, -50, 50)
    canvas.paint(waves, NAVY)


def draw_pro_badge(canvas, x, y, dot):
    width = text_width("PRO", dot) + 4 * dot
    badge = Mask(canvas.width, canvas.height)
    badge.rounded_rect(x, y, x + width, y + 11 * dot, 2.5 * dot)
    canvas.paint(badge, GOLD)
    label = Mask(canvas.width, canvas.height)
    draw_text(label, "PRO", x + 2 * dot, y + 2 * dot, dot)
    canvas.paint(label, NAVY)
    return width


def draw_words(canvas, text, x, y, dot, colour, shadow=True):
    if shadow:
        behind = Mask(canvas.width, canvas.height)
        draw_text(behind, text, x + dot * 0.35, y + dot * 0.35, dot)
        canvas.paint(behind, NAVY, 0.6)
    words = Mask(canvas.width, canvas.height)
    draw_text(words, text, x, y, dot)
    canvas.paint(words, colour)


def draw_scrivo_banner(pro):
    """Banners 131 and 143, 400 x 187: the main product's logo."""
    canvas = Canvas(400, 187)
    draw_background(canvas)
    draw_page(canvas, 30, 28, 78, 100)
    dot = 6.5
    x = 134
    draw_words(canvas, "Scrivo", x, 32, dot, WHITE)
    draw_words(canvas, "writing support", x + 2, 32 + 9 * dot + 6, 2.2, (215, 230, 250),
               shadow=False)
    if pro:
        draw_pro_badge(canvas, x + text_width("Scrivo", dot) + 10, 34, 2.4)
        draw_words(canvas, "Pro Edition", x + 2, 32 + 9 * dot + 30, 2.2, GOLD, shadow=False)
    return canvas


def draw_vocora_banner(pro):
    """Banners 135 and 144, 333 x 188: the main product's and the add-on's logos."""
    canvas = Canvas(333, 188)
    draw_background(canvas)
    draw_page(canvas, 22, 24, 60, 78)
    draw_speech(canvas, 68, 80, 46)
    dot = 4.5
    x = 130
    draw_words(canvas, "Scrivo", x, 22, dot, WHITE)
    draw_words(canvas, "+", x + 1, 22 + 8 * dot + 10, 2.4, ORANGE, shadow=False)
    draw_words(canvas, "Vocora", x + 18, 22 + 8 * dot + 2, dot, ORANGE)
    draw_words(canvas, "writing and speech", x + 2, 22 + 16 * dot + 8, 1.8, (215, 230, 250),
               shadow=False)
    if pro:
        draw_pro_badge(canvas, x + text_width("Scrivo", dot) + 9, 24, 2.0)
    return canvas


def draw_icon_stroke(strokes, colour, outline):
    """A 32 x 32 icon of thick strokes with a darker outline."""
    icon = Canvas(32, 32, (255, 255, 255, 0))
    edge = Mask(32, 32)
    body = Mask(32, 32)
    for stroke in strokes:
        edge.capsule(*stroke, 4.6)
        body.capsule(*stroke, 3.4)
    icon.paint(edge, outline)
    icon.paint(body, colour)
    return icon


def draw_cancel_icon():
    """Icon 140: a red cross."""
    return draw_icon_stroke([(8, 8, 24, 24), (24, 8, 8, 24)], (220, 36, 36), (120, 10, 10))


def draw_ok_icon():
    """Icon 141: a green check mark."""
    return draw_icon_stroke([(6.5, 17, 13, 23.5), (13, 23.5, 25.5, 8)], (46, 170, 60),
                            (16, 90, 24))


def ico_bytes(canvas):
    """A one-image .ico file holding the canvas as a 32-bit image with its AND mask."""
    w, h = canvas.width, canvas.height
    xor = b"".join(
        bytes((b, g, r, a)) for row in reversed(canvas.pixels) for (r, g, b, a) in row
    )
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16
    )
    return directory + image


def bmp_bytes(canvas):
    """A 24-bit .bmp file of the canvas (alpha ignored), rows bottom-up as BMP wants them."""
    w, h = canvas.width, canvas.height
    stride = (w * 3 + 3) // 4 * 4
    padding = bytes(stride - w * 3)
    rows = b"".join(
        b"".join(bytes((b, g, r)) for (r, g, b, _) in row) + padding
        for row in reversed(canvas.pixels)
    )
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def draw_setup_icon():
    """Icon 128: a blue page with lines of text, the launcher of a writing suite."""
    icon = Canvas(32, 32)
    icon.fill(6, 2, 26, 30, (30, 90, 170, 255))
    icon.fill(8, 4, 24, 28, (240, 245, 255, 255))
    for y in (8, 12, 16, 20, 24):
        icon.fill(10, y, 22 if y != 24 else 17, y + 2, (30, 90, 170, 255))
    return icon


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "setup.ico": ico_bytes(draw_setup_icon()),
        "cancel.ico": ico_bytes(draw_cancel_icon()),
        "ok.ico": ico_bytes(draw_ok_icon()),
        "splash_scrivo.bmp": bmp_bytes(draw_scrivo_banner(pro=False)),
        "splash_pro.bmp": bmp_bytes(draw_scrivo_banner(pro=True)),
        "splash_vocora.bmp": bmp_bytes(draw_vocora_banner(pro=False)),
        "splash_vocora_pro.bmp": bmp_bytes(draw_vocora_banner(pro=True)),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
