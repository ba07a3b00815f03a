#!/usr/bin/env python3
"""The web app's icons, drawn from the game's own art: the menu's burger (its five layers, laid
out as the menu scene lays them) on a rounded square of the menu's warm colour, inside the
middle 80 % so that a launcher's round or squircle mask cuts nothing of it.

    web_icons.py CONTENT_DIR OUT_DIR      writes icon-192.png and icon-512.png

Only the standard library: 8-bit RGBA PNGs in, the same out.
"""
import struct
import sys
import zlib

# The menu's burger (content/scenes/Menu.json, "Burger"), bottom layer first: picture, centre
# height and size in the scene's units.
LAYERS = [
    ("bun_bottom", -0.9, 2.6, 0.6),
    ("patty", -0.45, 2.8, 0.5),
    ("cheese", -0.15, 2.7, 0.22),
    ("lettuce", 0.05, 2.9, 0.28),
    ("bun_top", 0.55, 2.7, 0.95),
]
BACKGROUND = (255, 199, 130)  # the menu camera's background, (1, 0.78, 0.51)
SIZES = (192, 512)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"web_icons: {path} is not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                sys.exit(f"web_icons: {path}: only 8-bit RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded_square(size):
    pixels, radius = bytearray(size * size * 4), size * 0.18
    for y in range(size):
        for x in range(size):
            dx = max(radius - x - 0.5, x + 0.5 - (size - radius), 0)
            dy = max(radius - y - 0.5, y + 0.5 - (size - radius), 0)
            cover = max(0.0, min(1.0, radius - (dx * dx + dy * dy) ** 0.5 + 0.5))
            pixels[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((*BACKGROUND, round(255 * cover)))
    return pixels


def draw(pixels, size, picture, left, top, width, height):
    """Draws the picture into the rectangle (pixels of the icon), sampled bilinearly, over."""
    pw, ph, rows = picture
    for y in range(max(0, int(top)), min(size, int(top + height) + 1)):
        v = (y + 0.5 - top) / height * ph - 0.5
        if v < -0.5 or v > ph - 0.5:
            continue
        y0 = min(ph - 1, max(0, int(v))); y1 = min(ph - 1, y0 + 1); fy = min(1, max(0, v - y0))
        for x in range(max(0, int(left)), min(size, int(left + width) + 1)):
            u = (x + 0.5 - left) / width * pw - 0.5
            if u < -0.5 or u > pw - 0.5:
                continue
            x0 = min(pw - 1, max(0, int(u))); x1 = min(pw - 1, x0 + 1); fx = min(1, max(0, u - x0))
            sample = [0.0] * 4
            for (sx, sy, w) in ((x0, y0, (1 - fx) * (1 - fy)), (x1, y0, fx * (1 - fy)), (x0, y1, (1 - fx) * fy), (x1, y1, fx * fy)):
                a = rows[sy][sx * 4 + 3] / 255 * w
                for c in range(3):
                    sample[c] += rows[sy][sx * 4 + c] * a
                sample[3] += a
            if sample[3] <= 0:
                continue
            at = (y * size + x) * 4
            a = sample[3]
            for c in range(3):
                pixels[at + c] = round(sample[c] + pixels[at + c] * (1 - a))
            pixels[at + 3] = round(255 * (a + pixels[at + 3] / 255 * (1 - a)))


def icon(content, size):
    pixels = rounded_square(size)
    lowest = min(y - h / 2 for _, y, _, h in LAYERS)
    highest = max(y + h / 2 for _, y, _, h in LAYERS)
    widest = max(w for _, _, w, _ in LAYERS)
    scale = size * 0.62 / max(widest, highest - lowest)  # inside the maskable middle
    middle = (lowest + highest) / 2
    for name, y, w, h in LAYERS:
        picture = read_png(f"{content}/pictures/screens/{name}.png")
        draw(pixels, size, picture, size / 2 - w * scale / 2, size / 2 - (y - middle + h / 2) * scale, w * scale, h * scale)
    return pixels


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_icons.py CONTENT_DIR OUT_DIR")
    content, out = sys.argv[1:]
    for size in SIZES:
        write_png(f"{out}/icon-{size}.png", size, icon(content, size))


if __name__ == "__main__":
    main()
