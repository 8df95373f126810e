#!/usr/bin/env python3
"""Draws the camera window's toolbar strip and icon and writes them as .bmp/.ico.

Run once after changing a glyph; the outputs are checked in:
    python3 resources/make_camera_images.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Background of the toolbar strip: a colour that no glyph uses. The camera window builds a masked
# image list from it, so the toolbar's own face shows through in any theme.
KEY = (255, 0, 255)
DARK = (40, 40, 48)
GREY = (110, 110, 120)
LIGHT = (245, 245, 245)
BLUE = (30, 80, 200)
GREEN = (20, 150, 40)
RED = (200, 30, 30)


class Canvas:
    def __init__(self, width, height, fill=None):
        self.w, self.h = width, height
        # RGBA rows, top row first
        self.px = [[fill + (255,) if fill else (0, 0, 0, 0) for _ in range(width)] for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c + (255,)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t - 1, c)
        self.rect(x0, y1 - t + 1, x1, y1, c)
        self.rect(x0, y0, x0 + t - 1, y1, c)
        self.rect(x1 - t + 1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            r = (t - 1) / 2
            self.rect(int(round(x - r)), int(round(y - r)), int(round(x + r)), int(round(y + r)), c)

    def polygon(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                if self._inside(x + 0.5, y + 0.5, pts):
                    self.set(x, y, c)

    @staticmethod
    def _inside(x, y, pts):
        inside = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside

    def disc(self, cx, cy, r, c, inner=0.0):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if inner <= d <= r:
                    self.set(x, y, c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x][3]:
                    self.px[oy + y][ox + x] = other.px[y][x]


def glyph_stream():
    g = Canvas(32, 32)
    g.rect(3, 9, 21, 23, DARK)
    g.rect(5, 11, 19, 21, GREY)
    g.polygon([(22, 16), (29, 10), (29, 22)], DARK)
    g.polygon([(9, 12), (9, 20), (16, 16)], GREEN)
    return g


def glyph_capture():
    g = Canvas(32, 32)
    g.rect(11, 6, 20, 9, DARK)
    g.rect(3, 9, 28, 26, DARK)
    g.disc(16, 17.5, 7, LIGHT)
    g.disc(16, 17.5, 4.5, BLUE)
    g.rect(23, 11, 26, 13, RED)
    return g


def glyph_capture_last():
    g = Canvas(32, 32)
    g.frame(9, 3, 28, 18, GREY, 2)
    g.rect(3, 10, 22, 27, DARK)
    g.rect(5, 12, 20, 25, LIGHT)
    g.polygon([(6, 24), (11, 16), (15, 21), (17, 18), (20, 24)], BLUE)
    g.disc(17, 15.5, 1.8, RED)
    return g


def glyph_flip_horizontal():
    g = Canvas(32, 32)
    for y in range(3, 30, 4):
        g.rect(15, y, 16, y + 1, DARK)
    g.polygon([(13, 7), (13, 25), (2, 25)], BLUE)
    g.polygon([(18, 7), (18, 25), (29, 25)], GREY)
    return g


def glyph_flip_vertical():
    g = Canvas(32, 32)
    for x in range(3, 30, 4):
        g.rect(x, 15, x + 1, 16, DARK)
    g.polygon([(7, 13), (25, 13), (7, 2)], BLUE)
    g.polygon([(7, 18), (25, 18), (7, 29)], GREY)
    return g


def glyph_fit():
    g = Canvas(32, 32)
    g.frame(2, 4, 29, 27, DARK, 2)
    g.rect(10, 11, 21, 20, BLUE)
    for (x0, y0, x1, y1) in ((9, 10, 5, 7), (22, 10, 26, 7), (9, 21, 5, 24), (22, 21, 26, 24)):
        g.line(x0, y0, x1, y1, DARK, 2)
    g.polygon([(5, 7), (9, 7), (5, 10)], DARK)
    g.polygon([(26, 7), (22, 7), (26, 10)], DARK)
    g.polygon([(5, 24), (9, 24), (5, 21)], DARK)
    g.polygon([(26, 24), (22, 24), (26, 21)], DARK)
    return g


def glyph_cross():
    g = Canvas(32, 32)
    g.disc(16, 16, 11, DARK, 9)
    g.rect(15, 2, 16, 29, BLUE)
    g.rect(2, 15, 29, 16, BLUE)
    return g


GLYPHS = [glyph_stream, glyph_capture, glyph_capture_last, glyph_flip_horizontal, glyph_flip_vertical,
          glyph_fit, glyph_cross]


def bmp_bytes(canvas):
    """32-bit bottom-up BMP; the alpha byte stays 0 so that image lists use the mask, not alpha."""
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b, a) in canvas.px[y]))
    pixels = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54) + header + pixels


def icon_image(canvas):
    """One ICO image: BITMAPINFOHEADER with doubled height, BGRA pixels, then the AND mask."""
    w, h = canvas.w, canvas.h
    xor = b"".join(struct.pack("<BBBB", b, g, r, a) for y in range(h - 1, -1, -1) for (r, g, b, a) in canvas.px[y])
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            if canvas.px[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + bytes(mask)


def ico_bytes(canvases):
    images = [icon_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def app_icon(size):
    c = Canvas(size, size)
    big = glyph_capture()
    if size == 32:
        return big
    # 16x16: every second pixel of the 32x32 glyph.
    for y in range(size):
        for x in range(size):
            c.px[y][x] = big.px[y * 2 + 1][x * 2]
    return c


def main():
    strip = Canvas(32 * len(GLYPHS), 32, KEY)
    for i, make in enumerate(GLYPHS):
        strip.paste(make(), 32 * i, 0)
    with open(os.path.join(HERE, "camera_toolbar.bmp"), "wb") as f:
        f.write(bmp_bytes(strip))
    with open(os.path.join(HERE, "camera.ico"), "wb") as f:
        f.write(ico_bytes([app_icon(32), app_icon(16)]))


if __name__ == "__main__":
    main()
