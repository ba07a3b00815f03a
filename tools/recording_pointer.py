#!/usr/bin/env python3
"""Gives the pointer of a recording (src/host/recording.h) to a real window through the X server
(xdotool), so that the window sees the same presses, moves and releases as the recorded run:

    tools/recording_pointer.py RUN.ssrec HEIGHT FRAMES [--follow FOLDER]

HEIGHT is the window's height in pixels (recordings count y from the bottom, X from the top);
FRAMES stops after that many frames. Without --follow the recorded frame times are slept; with
it each event waits until the window's own recording (the newest in FOLDER, growing as the
window plays) has reached the same game time, so a slow or busy machine plays the same level.
The window must stand at the screen's top-left corner. Only the pointer is given: keys,
touches and reports are left out."""
import os
import struct
import subprocess
import sys
import time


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


def frame_of(body, state):
    """The frame of one block's records: (delta, mouse down, held, up, x, y), or None for a block
    without one; `state` carries the frame time and position on from the frame before."""
    body, framed = Block(body), None
    while not body.done():
        tag = chr(body.byte())
        if tag == "F":
            flags = body.byte()
            if flags & 16:
                state["delta"] = body.raw("d")
            if flags & 8:
                state["x"], state["y"] = body.raw("f"), body.raw("f")
            if flags & 32:
                body.byte()
            if flags & 64:
                for _ in range(body.varint()):
                    body.at += 9
            framed = (state["delta"], bool(flags & 1), bool(flags & 2), bool(flags & 4), state["x"], state["y"])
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
            return None
    return framed


def blocks(data, at):
    """(block body, where the next starts) from `at` on, up to a block still being written."""
    while at < len(data):
        head = Block(data[at:at + 10])
        try:
            size = head.varint()
        except IndexError:
            return
        if at + head.at + size + 4 > len(data):
            return
        yield data[at + head.at:at + head.at + size], at + head.at + size + 4
        at += head.at + size + 4


def start_of_blocks(data):
    if not data.startswith(b"SSREPLAY"):
        sys.exit("not a recording")
    b = Block(data[8:])
    b.varint()
    return 8 + b.at


def frames(data):
    state = {"delta": 0.02, "x": 0.0, "y": 0.0}
    for i, (body, _) in enumerate(blocks(data, start_of_blocks(data))):
        f = frame_of(body, state) if i else None  # the first block is the header
        if f:
            yield f


class Window:
    """How far the window has played: its newest recording in the folder, read as it grows."""

    def __init__(self, folder):
        self.folder, self.path, self.at, self.frames, self.seconds = folder, None, 0, 0, 0.0
        self.state = {"delta": 0.02, "x": 0.0, "y": 0.0}

    def poll(self):
        if not self.path:
            files = sorted(f for f in os.listdir(self.folder) if f.endswith(".ssrec"))
            if not files:
                return
            self.path = os.path.join(self.folder, files[-1])
        with open(self.path, "rb") as f:
            data = f.read()
        if self.at == 0:
            if len(data) < 16:
                return
            self.at = -start_of_blocks(data)  # negative: the header block is still to be passed
        for body, after in blocks(data, abs(self.at)):
            if self.at > 0:
                f = frame_of(body, self.state)
                if f:
                    self.frames += 1
                    self.seconds += f[0]
            self.at = after


def main():
    data = open(sys.argv[1], "rb").read()
    height, limit = int(sys.argv[2]), int(sys.argv[3])
    window = Window(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[4] == "--follow" else None
    last, at_time = None, 0.0
    for n, (delta, down, held, up, x, y) in enumerate(frames(data)):
        if n >= limit:
            break
        command = []
        point = (round(x), round(height - y))
        if point != last:
            command += ["mousemove", str(point[0]), str(point[1])]
            last = point
        if down:
            command += ["mousedown", "1"]
        if up:
            command += ["mouseup", "1"]
        if command:
            while window and window.seconds < at_time:
                time.sleep(0.01)
                window.poll()
            subprocess.run(["xdotool"] + command, check=True)
            # A press or release is seen by a frame of its own before the pointer moves on, as
            # a person's hand gives it: a slow frame would otherwise take the press where the
            # pointer went next.
            pressed_at = window.frames if window else 0
            while window and (down or up) and window.frames <= pressed_at + 1:
                time.sleep(0.01)
                window.poll()
        at_time += delta
        if not window:
            time.sleep(delta)


if __name__ == "__main__":
    main()
