#!/usr/bin/env python3
"""Writes the game's two looping tunes: 16-bit mono at 22050 Hz with Python's standard library, then
Ogg Vorbis (encode_sounds.sh, with Debian's vorbis-tools).

  python3 tools/art/make_music.py [CONTENT_DIR]

  sounds/music/menu.ogg    a relaxed tune for the menus, 90 beats a minute, 12 bars (32 s)
  sounds/music/level.ogg   a brisker tune for the kitchen, 120 beats a minute, 16 bars (32 s)

Each tune is a bass line, chords, a melody and a light beat, written below as note names. A
note's tail that runs past the end of the loop is folded back onto its start, so the loop has no
seam. The result is scaled to peak at -10 dB: the tune plays under the game's sounds (which peak at -1 dB).
"""
import math, os, random, struct, subprocess, sys, wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """"C4", "F#3", "Bb2" -> Hz (A4 = 440)."""
    name, rest = note[0], note[1:]
    semis = NAMES[name]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


class Track:
    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n

    def add(self, start, samples):
        """Adds samples from `start` (in samples), wrapping past the end onto the beginning."""
        n, buf = self.n, self.buf
        for i, s in enumerate(samples):
            buf[(start + i) % n] += s


def envelope(i, attack, length, release):
    if i < attack:
        return i / attack
    if i < length:
        return 1.0
    return max(0.0, 1.0 - (i - length) / release)


def voice(hz, seconds, kind, gain, release=0.08):
    """One note: `kind` picks the timbre."""
    length = int(seconds * RATE)
    tail = int(release * RATE)
    attack = int(0.006 * RATE)
    out = []
    w = 2 * math.pi * hz / RATE
    for i in range(length + tail):
        e = envelope(i, attack, length, tail)
        t = i / RATE
        if kind == "pluck":  # a soft mallet: decaying sine with a little octave
            d = math.exp(-3.2 * t)
            s = math.sin(w * i) + 0.25 * math.sin(2 * w * i) * math.exp(-8 * t)
        elif kind == "bass":  # round bass with a touch of the third harmonic
            d = math.exp(-1.2 * t)
            s = math.sin(w * i) + 0.15 * math.sin(3 * w * i)
        elif kind == "pad":  # chords: two detuned sines, slow swell
            d = min(1.0, t / 0.15)
            s = 0.5 * (math.sin(w * i) + math.sin(w * 1.004 * i))
        else:  # "lead": a gentle square made of three odd harmonics
            d = math.exp(-1.8 * t)
            s = math.sin(w * i) + math.sin(3 * w * i) / 3 + math.sin(5 * w * i) / 5
        out.append(gain * e * d * s)
    return out


def kick(gain):
    out = []
    for i in range(int(0.18 * RATE)):
        t = i / RATE
        f = 55 + 90 * math.exp(-30 * t)
        out.append(gain * math.exp(-14 * t) * math.sin(2 * math.pi * f * t))
    return out


def hat(gain, rng):
    return [gain * math.exp(-60 * i / RATE) * (rng.random() * 2 - 1) * (1 if i % 2 else -0.6)
            for i in range(int(0.05 * RATE))]


def render(bpm, bars, chords, melody, bass_pattern, drums, seed):
    """chords: one chord (list of note names) per bar; melody: (beat, note, beats) tuples;
    bass_pattern: (beat-in-bar, chord tone index, beats); drums: True adds a kick and hats."""
    beat = 60.0 / bpm
    track = Track(bars * 4 * beat)
    at = lambda beats: int(round(beats * beat * RATE))
    rng = random.Random(seed)
    for bar, chord in enumerate(chords):
        root = chord[0]
        for b, idx, length in bass_pattern:
            note = root if idx == 0 else chord[idx % len(chord)]
            hz = freq(note) / (2 if idx else 1)
            track.add(at(bar * 4 + b), voice(hz / 2, length * beat * 0.9, "bass", 0.34))
        for note in chord[1:]:
            track.add(at(bar * 4), voice(freq(note), 4 * beat * 0.95, "pad", 0.07, release=0.3))
        if drums:
            for b in range(4):
                if b in (0, 2):
                    track.add(at(bar * 4 + b), kick(0.45))
                track.add(at(bar * 4 + b + 0.5), hat(0.08, rng))
    for start, note, length in melody:
        if note:
            track.add(at(start), voice(freq(note), length * beat * 0.85, "pluck" if bpm < 100 else "lead", 0.26))
    return track.buf


def write(path, samples, peak_db=-10.0):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = 10 ** (peak_db / 20) / top
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples))


def phrase(bars_notes, beats_per_note=1):
    """A list of bars, each a string of note names ("-" rests, "." holds), into melody tuples."""
    out, t = [], 0.0
    for bar in bars_notes:
        notes = bar.split()
        step = 4.0 / len(notes)
        for n in notes:
            if n == ".":
                if out:
                    s, note, length = out[-1]
                    out[-1] = (s, note, length + step)
            elif n != "-":
                out.append((t, n, step))
            t += step
    return out


C, G, Am, F = ["C3", "E4", "G4", "C5"], ["G2", "D4", "G4", "B4"], ["A2", "C4", "E4", "A4"], ["F2", "C4", "F4", "A4"]
Dm, Em = ["D3", "D4", "F4", "A4"], ["E3", "E4", "G4", "B4"]


def menu_tune():
    chords = [C, Am, F, G, C, Am, Dm, G, F, G, C, C]
    melody = phrase([
        "E5 . G5 E5", "C5 . - A4", "A4 C5 F5 .", "D5 . B4 -",
        "E5 . G5 C6", "A5 . G5 E5", "F5 . D5 A4", "B4 . D5 -",
        "C5 A4 F4 A4", "B4 D5 G5 .", "E5 . D5 C5", "C5 . . -",
    ])
    bass = [(0, 0, 1.5), (1.5, 2, 0.5), (2, 1, 2)]
    return render(90, 12, chords, melody, bass, drums=False, seed=1)


def level_tune():
    chords = [C, G, Am, F, C, G, F, G, Am, Em, F, C, Dm, G, C, G]
    melody = phrase([
        "C5 E5 G5 E5 C5 - D5 E5", "D5 B4 G4 - B4 D5 G5 .", "E5 C5 A4 - C5 E5 A5 .", "F5 A5 F5 C5 A4 - C5 .",
        "E5 G5 C6 G5 E5 - G5 .", "D5 G5 B5 G5 D5 - B4 .", "A4 C5 F5 - E5 D5 C5 A4", "B4 . D5 . G5 . - -",
        "A5 . E5 . C5 E5 A5 .", "G5 . E5 . B4 E5 G5 .", "F5 E5 D5 C5 A4 C5 F5 .", "E5 . C5 . G4 . - -",
        "D5 F5 A5 F5 D5 - A4 .", "B4 D5 G5 - F5 E5 D5 B4", "C5 E5 G5 C6 G5 E5 C5 .", "D5 . B4 . G4 . - -",
    ])
    bass = [(0, 0, 1), (1, 2, 1), (2, 0, 1), (3, 1, 1)]
    return render(120, 16, chords, melody, bass, drums=True, seed=2)


if __name__ == "__main__":
    for name, make in (("menu", menu_tune), ("level", level_tune)):
        path = os.path.join(OUT, "sounds", "music", name + ".wav")
        write(path, make())
        # Shipped as Ogg Vorbis where smaller (always, for a tune): encode_sounds.sh prints the file kept.
        subprocess.run(["bash", os.path.join(HERE, "encode_sounds.sh"), path], check=True)
