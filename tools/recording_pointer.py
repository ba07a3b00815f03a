#!/usr/bin/env python3
"""Prints the pointer of a recording (src/host/recording.h) as xdotool commands, so that a real
X server can give a window the same presses, moves and releases with the recorded timing:

    tools/recording_pointer.py RUN.ssrec HEIGHT [FRAMES] | xdotool -

HEIGHT is the window's height in pixels (recordings count y from the bottom, X from the top);
FRAMES, when given, stops after that many frames.
The window must stand at the screen's top-left corner. Only the pointer is given: keys,
touches and reports are left out."""
import struct
import sys


class Block:
    def __init__(self, data):
        self.data, self.at = data, 0

    def done(self):
        return self.at >= len(self.data)

    def byte(self):
        self.at += 1
        return self.data[self.at - 1]

    def varint(self):
        v, shift = 0, 0
        while True:
            b = self.byte()
            v |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return v

    def raw(self, fmt):
        size = struct.calcsize(fmt)
        (v,) = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += size
        return v

    def text(self):
        n = self.varint()
        self.at += n

    def setting(self):
        self.text()
        kind = self.byte()
        if kind in (1, 2):
            self.at += 4
        elif kind == 3:
            self.text()


def frames(data):
    """(delta, mouse down, held, up, x, y) for each frame."""
    if not data.startswith(b"SSREPLAY"):
        sys.exit("not a recording")
    b = Block(data[8:])
    b.varint()
    data, at, first = b.data, b.at, True
    delta, x, y = 0.02, 0.0, 0.0
    while at < len(data):
        head = Block(data[at:])
        size = head.varint()
        body = Block(data[at + head.at:at + head.at + size])
        at += head.at + size + 4
        if first:
            first = False
            continue
        framed = None
        while not body.done():
            tag = chr(body.byte())
            if tag == "F":
                flags = body.byte()
                if flags & 16:
                    delta = body.raw("d")
                if flags & 8:
                    x, y = body.raw("f"), body.raw("f")
                if flags & 32:
                    body.byte()
                if flags & 64:
                    for _ in range(body.varint()):
                        body.at += 9
                framed = (delta, bool(flags & 1), bool(flags & 2), bool(flags & 4), x, y)
            elif tag in "ST":
                body.setting()
            elif tag == "Z":
                body.varint(), body.varint()
            elif tag == "M":
                body.text(), body.text(), body.text()
            elif tag == "W":
                body.byte()
            elif tag == "L":
                body.byte(), body.text()
            elif tag == "D":
                body.varint(), body.raw("Q")
            elif tag == "C":
                body.text()
            elif tag == "E":
                return
        if framed:
            yield framed


def main():
    data = open(sys.argv[1], "rb").read()
    height = int(sys.argv[2])
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else None
    last = None
    for n, (delta, down, held, up, x, y) in enumerate(frames(data)):
        if limit is not None and n >= limit:
            break
        at = (round(x), round(height - y))
        if at != last:
            print("mousemove %d %d" % at)
            last = at
        if down:
            print("mousedown 1")
        if up:
            print("mouseup 1")
        print("sleep %.4f" % delta)


if __name__ == "__main__":
    main()
