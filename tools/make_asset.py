#!/usr/bin/env python3
"""Writes simple content assets with no dependencies beyond Python itself.

  make_asset.py picture PATH --color R,G,B[,A] [--size W,H] [--border R,G,B] [--round]
  make_asset.py tone PATH --freq HZ [--seconds S] [--shape sine|square|noise] [--to HZ]

Pictures are PNG (RGBA), sounds are 16-bit mono WAV at 22050 Hz. Used to stand up content
quickly; nicer art can replace a file at the same path at any time.
"""
import argparse, math, random, struct, wave, zlib, os


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def channels(text, count):
    values = [int(v) for v in text.split(",")]
    return values + [255] * (count - len(values))


def picture(args):
    w, h = (int(v) for v in args.size.split(","))
    fill = channels(args.color, 4)
    border = channels(args.border, 4) if args.border else None
    edge = max(1, min(w, h) // 16)
    radius = min(w, h) // 4 if args.round else 0

    def pixel(x, y):
        if radius:
            cx = min(max(x, radius), w - 1 - radius)
            cy = min(max(y, radius), h - 1 - radius)
            if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                return (0, 0, 0, 0)
        if border and (x < edge or y < edge or x >= w - edge or y >= h - edge):
            return tuple(border)
        shade = 1.0 - 0.25 * y / max(1, h - 1)  # a soft top-to-bottom light
        return (int(fill[0] * shade), int(fill[1] * shade), int(fill[2] * shade), fill[3])

    write_png(args.path, w, h, pixel)


def tone(args):
    rate = 22050
    n = int(rate * args.seconds)
    frames = bytearray()
    for i in range(n):
        t = i / rate
        f = args.freq + (args.to - args.freq) * (i / max(1, n - 1)) if args.to else args.freq
        if args.shape == "square":
            v = 1.0 if math.sin(2 * math.pi * f * t) >= 0 else -1.0
        elif args.shape == "noise":
            v = random.uniform(-1, 1)
        else:
            v = math.sin(2 * math.pi * f * t)
        envelope = min(1.0, i / (0.01 * rate)) * min(1.0, (n - i) / (0.05 * rate))
        frames.extend(struct.pack("<h", int(v * envelope * 0.5 * 32767)))
    os.makedirs(os.path.dirname(args.path) or ".", exist_ok=True)
    with wave.open(args.path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="kind", required=True)
    pic = sub.add_parser("picture")
    pic.add_argument("path")
    pic.add_argument("--color", required=True)
    pic.add_argument("--size", default="64,64")
    pic.add_argument("--border")
    pic.add_argument("--round", action="store_true")
    snd = sub.add_parser("tone")
    snd.add_argument("path")
    snd.add_argument("--freq", type=float, required=True)
    snd.add_argument("--to", type=float)
    snd.add_argument("--seconds", type=float, default=0.3)
    snd.add_argument("--shape", default="sine", choices=["sine", "square", "noise"])
    a = p.parse_args()
    picture(a) if a.kind == "picture" else tone(a)


if __name__ == "__main__":
    main()
