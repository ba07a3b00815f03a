#!/usr/bin/env python3
"""Drawing helpers for the game's pictures, in ImageMagick (`convert`) command lines.

Each drawer takes the picture's final size (W, H), draws at twice that size for smooth edges and
returns the arguments that produce it; im() runs them. build_all.py says which picture is which.
"""
import os, subprocess, sys, math

FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "fonts", "DejaVuSans-Bold.ttf")
OUTLINE = "#4a2a14"


def im(args, out):
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    # 8-bit RGBA: a 16-bit PNG would be read as linear light by libpng's simplified reader.
    subprocess.run(["convert"] + args + ["-depth", "8", "PNG32:" + out], check=True)


def canvas(w, h, fill="none"):
    return ["-size", f"{w}x{h}", f"xc:{fill}"]


def layer(w, h, *draw, blur=None, extra=()):
    """A sub-image drawn on its own transparent canvas and composited."""
    a = ["("] + canvas(w, h) + list(extra)
    for d in draw:
        a += d
    if blur:
        a += ["-blur", blur]
    return a + [")", "-composite"]


def fill(color, stroke=None, width=0):
    a = ["-fill", color]
    a += ["-stroke", stroke, "-strokewidth", str(width)] if stroke else ["-stroke", "none"]
    return a


def draw(mvg):
    return ["-draw", mvg]


def finish(args, w, h, W, H):
    """Downscale from the 2x canvas to the final size."""
    return args + ["-resize", f"{W}x{H}!"]


def S(v, k=2):
    return v * k


# --- food ---------------------------------------------------------------------------------------

def bun_top(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#c87426", OUTLINE, w * 0.02),
               draw(f"path 'M {w*.04},{h*.92} C {w*.04},{h*.02} {w*.96},{h*.02} {w*.96},{h*.92} Q {w*.5},{h*1.0} {w*.04},{h*.92} Z'"))
    a += layer(w, h, fill("#f0ae5a"), draw(f"path 'M {w*.14},{h*.62} C {w*.2},{h*.18} {w*.8},{h*.14} {w*.88},{h*.58} C {w*.7},{h*.34} {w*.3},{h*.36} {w*.14},{h*.62} Z'"), blur=f"0x{w*0.02}")
    seeds = [(.30, .42, -25), (.46, .30, 0), (.62, .38, 20), (.40, .60, 10), (.58, .62, -15), (.74, .56, 30), (.24, .66, -40)]
    for x, y, r in seeds:
        a += fill("#fff4d8", "#c9a46a", w * 0.004) + draw(f"translate {w*x},{h*y} rotate {r} ellipse 0,0 {w*.028},{h*.045} 0,360")
    return finish(a, w, h, W, H)


def bun_bottom(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#c87426", OUTLINE, w * 0.02),
               draw(f"roundrectangle {w*.04},{h*.12} {w*.96},{h*.88} {w*.08},{h*.3}"))
    a += layer(w, h, fill("#f4d7a0"), draw(f"roundrectangle {w*.06},{h*.14} {w*.94},{h*.4} {w*.06},{h*.12}"))
    a += layer(w, h, fill("#e89a48"), draw(f"roundrectangle {w*.12},{h*.5} {w*.88},{h*.62} {w*.04},{h*.06}"), blur=f"0x{w*0.01}")
    return finish(a, w, h, W, H)


def patty(W, H, base, light, dark, char=False, smoke=False):
    """A patty of one doneness. The four looks differ in shape and texture, not only in colour, so
    that they read the same in greyscale: raw is smooth with pale fat flecks, cooked carries three
    diagonal grill bars, burning adds wavy smoke lines and a charred rim, burnt has a jagged,
    cracked outline."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill(base, dark, w * 0.02), draw(f"roundrectangle {w*.04},{h*.14} {w*.96},{h*.86} {w*.16},{h*.4}"))
    a += layer(w, h, fill(light), draw(f"roundrectangle {w*.1},{h*.2} {w*.9},{h*.42} {w*.1},{h*.12}"), blur=f"0x{w*0.015}")
    import random
    rnd = random.Random(7)
    for _ in range(22):
        x, y = rnd.uniform(.12, .88), rnd.uniform(.3, .78)
        a += fill(dark) + draw(f"circle {w*x},{h*y} {w*x+w*rnd.uniform(.006,.014)},{h*y}")
    if char:
        a += grill_bars(w, h, dark)
    if smoke:
        a += fill("none", "#151010", w * .03) + draw(f"roundrectangle {w*.04},{h*.14} {w*.96},{h*.86} {w*.16},{h*.4}")
        for x in (.2, .5, .8):
            a += fill("none", "#f2f2f2e0", w * .016) + draw(
                f"path 'M {w*x},{h*.86} Q {w*(x-.05)},{h*.68} {w*x},{h*.5} T {w*x},{h*.14}'")
    return finish(a, w, h, W, H)


def grill_bars(w, h, dark):
    a = []
    for x in (.22, .44, .66):
        a += fill("none", dark, h * .11) + draw(f"line {w*x},{h*.78} {w*(x+.12)},{h*.22}")
    return a


def patty_raw(W, H):
    """Smooth and pink, flecked with pale fat; no grill bars."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#d9545f", "#8e2a33", w * 0.02), draw(f"roundrectangle {w*.04},{h*.14} {w*.96},{h*.86} {w*.2},{h*.45}"))
    a += layer(w, h, fill("#f0939a"), draw(f"roundrectangle {w*.1},{h*.2} {w*.9},{h*.42} {w*.1},{h*.12}"), blur=f"0x{w*0.015}")
    import random
    rnd = random.Random(11)
    for _ in range(26):
        x, y = rnd.uniform(.1, .9), rnd.uniform(.28, .76)
        a += fill("#fff0f0") + draw(f"translate {w*x},{h*y} rotate {rnd.uniform(-30, 30)} ellipse 0,0 {w*rnd.uniform(.012,.026)},{h*rnd.uniform(.03,.06)} 0,360")
    return finish(a, w, h, W, H)


def patty_cooked(W, H):
    return patty(W, H, "#8a4b25", "#b5703d", "#4a2410", char=True)


def patty_burning(W, H):
    """Cooked a moment too long: darker, a charred rim and smoke rising through it."""
    return patty(W, H, "#5e3218", "#7d4a2a", "#241008", char=True, smoke=True)


def patty_burnt(W, H):
    """Black and shrunk to a jagged, cracked crust."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    top = [(.06 + .88 * i / 14, .2 if i % 2 == 0 else .3) for i in range(15)]
    bottom = [(.06 + .88 * i / 14, .8 if i % 2 == 0 else .7) for i in range(14, -1, -1)]
    path = "M " + " L ".join(f"{w*x},{h*y}" for x, y in top + bottom) + " Z"
    a += layer(w, h, fill("#2b211d", "#0e0a08", w * 0.02), draw(f"path '{path}'"))
    for x0 in (.16, .42, .68):
        pts = [(x0, .3), (x0 + .05, .44), (x0 + .01, .56), (x0 + .07, .7)]
        a += fill("none", "#b8b0a8", w * .01) + draw("polyline " + " ".join(f"{w*x},{h*y}" for x, y in pts))
    return finish(a, w, h, W, H)


def cheese(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#ffc928", "#b8860b", w * 0.018),
               draw(f"path 'M {w*.04},{h*.3} L {w*.96},{h*.3} L {w*.96},{h*.62} L {w*.7},{h*.62} Q {w*.66},{h*.95} {w*.6},{h*.62} L {w*.3},{h*.62} Q {w*.24},{h*.88} {w*.18},{h*.62} L {w*.04},{h*.62} Z'"))
    a += layer(w, h, fill("#ffe680"), draw(f"rectangle {w*.08},{h*.34} {w*.92},{h*.42}"), blur=f"0x{w*0.01}")
    for x, y, r in ((.3, .48, .035), (.55, .44, .025), (.8, .5, .03)):
        a += fill("#e8a710") + draw(f"circle {w*x},{h*y} {w*(x+r)},{h*y}")
    return finish(a, w, h, W, H)


def lettuce(W, H):
    w, h = S(W), S(H)
    pts = []
    n = 12
    for i in range(n + 1):
        x = .04 + .92 * i / n
        pts.append((x, .28 if i % 2 == 0 else .18))
    bottom = []
    for i in range(n, -1, -1):
        x = .04 + .92 * i / n
        bottom.append((x, .72 if i % 2 == 0 else .84))
    path = "M " + " L ".join(f"{w*x},{h*y}" for x, y in pts + bottom) + " Z"
    a = canvas(w, h)
    a += layer(w, h, fill("#5dbb3a", "#2c6e1a", w * 0.016), draw(f"path '{path}'"))
    a += layer(w, h, fill("#a5e07a"), draw(f"path 'M {w*.08},{h*.45} Q {w*.5},{h*.28} {w*.92},{h*.45} Q {w*.5},{h*.4} {w*.08},{h*.45} Z'"), blur=f"0x{w*0.01}")
    for x in (.2, .4, .6, .8):
        a += fill("none", "#3f8f25", w * 0.01) + draw(f"line {w*x},{h*.3} {w*(x+.05)},{h*.7}")
    return finish(a, w, h, W, H)


def tomato(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#e6392e", "#8c1a12", w * 0.02), draw(f"roundrectangle {w*.05},{h*.22} {w*.95},{h*.78} {w*.2},{h*.3}"))
    a += layer(w, h, fill("#ff7a64"), draw(f"roundrectangle {w*.12},{h*.28} {w*.88},{h*.5} {w*.12},{h*.12}"), blur=f"0x{w*0.015}")
    for x in (.28, .5, .72):
        a += fill("#ffd26a", "#c2791f", w * 0.004) + draw(f"ellipse {w*x},{h*.55} {w*.06},{h*.1} 0,360")
    return finish(a, w, h, W, H)


# --- drinks -----------------------------------------------------------------------------------------

def cup(W, H, body, band, lid="#f5f5f5", straw=True, liquid=None, steam=False, label=None):
    w, h = S(W), S(H)
    a = canvas(w, h)
    if straw:
        a += fill("#ff4d6d", "#9b1d3a", w * 0.012) + draw(f"polygon {w*.52},{h*.02} {w*.6},{h*.02} {w*.56},{h*.2} {w*.5},{h*.2}")
    a += layer(w, h, fill(body, OUTLINE, w * 0.022), draw(f"polygon {w*.16},{h*.2} {w*.84},{h*.2} {w*.74},{h*.96} {w*.26},{h*.96}"))
    a += fill(band) + draw(f"polygon {w*.2},{h*.46} {w*.8},{h*.46} {w*.77},{h*.68} {w*.23},{h*.68}")
    a += layer(w, h, fill("#ffffff80"), draw(f"polygon {w*.24},{h*.24} {w*.32},{h*.24} {w*.34},{h*.92} {w*.3},{h*.92}"), blur=f"0x{w*0.01}")
    a += fill(lid, OUTLINE, w * 0.02) + draw(f"roundrectangle {w*.1},{h*.14} {w*.9},{h*.24} {w*.04},{w*.04}")
    if label:
        a += ["-font", FONT, "-pointsize", str(int(h * .14)), "-fill", "white", "-stroke", "none", "-gravity", "north",
              "-annotate", f"+0+{int(h*.485)}", label, "-gravity", "northwest"]
    return finish(a, w, h, W, H)


def mug(W, H, full):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("none", "#e8e8e8", w * 0.07) + draw(f"ellipse {w*.78},{h*.56} {w*.13},{h*.16} -90,90")
    a += fill("none", OUTLINE, w * 0.015) + draw(f"ellipse {w*.78},{h*.56} {w*.17},{h*.2} -90,90")
    a += layer(w, h, fill("#f7f7f7", OUTLINE, w * 0.022), draw(f"roundrectangle {w*.12},{h*.3} {w*.78},{h*.92} {w*.08},{w*.08}"))
    a += fill("#e05a3a") + draw(f"rectangle {w*.14},{h*.56} {w*.76},{h*.66}")
    if full:
        a += fill("#6b3a1e", OUTLINE, w * 0.015) + draw(f"ellipse {w*.45},{h*.32} {w*.31},{h*.06} 0,360")
        a += fill("#c78d5a") + draw(f"ellipse {w*.42},{h*.31} {w*.12},{h*.025} 0,360")
        for x in (.32, .46, .6):
            a += fill("none", "#ffffffb0", w * 0.03) + draw(f"path 'M {w*x},{h*.24} Q {w*(x-.06)},{h*.16} {w*x},{h*.1} T {w*x},{h*.0}'")
    else:
        a += fill("#d9d9d9", OUTLINE, w * 0.015) + draw(f"ellipse {w*.45},{h*.32} {w*.31},{h*.06} 0,360")
    return finish(a, w, h, W, H)


# --- people ------------------------------------------------------------------------------------------

MOODS = {
    "calm": dict(mouth="smile", brows=None, cheeks="#ff9f9f80"),
    "impatient": dict(mouth="flat", brows="worried", cheeks=None, sweat=True),
    "pleased": dict(mouth="grin", brows=None, cheeks="#ff7f7fa0", happy_eyes=True),
    "angry": dict(mouth="frown", brows="angry", cheeks=None, red=True),
}


def customer(W, H, skin="#f2c49b", shirt="#3b82c4", hair="#5a3a22", mood="calm", hat=None):
    w, h = S(W), S(H)
    m = MOODS[mood]
    if m.get("red"):
        skin = "#f09a80"
    a = canvas(w, h)
    # body
    a += layer(w, h, fill(shirt, OUTLINE, w * .02), draw(f"path 'M {w*.14},{h*.98} C {w*.14},{h*.64} {w*.3},{h*.58} {w*.5},{h*.58} C {w*.7},{h*.58} {w*.86},{h*.64} {w*.86},{h*.98} Z'"))
    a += fill("#ffffff") + draw(f"polygon {w*.42},{h*.59} {w*.58},{h*.59} {w*.5},{h*.7}")
    # head
    a += layer(w, h, fill(skin, OUTLINE, w * .02), draw(f"ellipse {w*.5},{h*.36} {w*.25},{h*.24} 0,360"))
    a += fill(skin, OUTLINE, w * .015) + draw(f"ellipse {w*.25},{h*.38} {w*.04},{h*.05} 0,360") + draw(f"ellipse {w*.75},{h*.38} {w*.04},{h*.05} 0,360")
    a += layer(w, h, fill(skin), draw(f"ellipse {w*.5},{h*.36} {w*.235},{h*.225} 0,360"))
    # hair
    a += fill(hair, OUTLINE, w * .018) + draw(f"path 'M {w*.25},{h*.34} C {w*.22},{h*.08} {w*.78},{h*.06} {w*.76},{h*.34} C {w*.7},{h*.2} {w*.5},{h*.22} {w*.38},{h*.18} C {w*.34},{h*.24} {w*.3},{h*.28} {w*.25},{h*.34} Z'")
    if hat:
        a += fill(hat, OUTLINE, w * .018) + draw(f"roundrectangle {w*.28},{h*.04} {w*.72},{h*.18} {w*.04},{w*.04}") + draw(f"rectangle {w*.2},{h*.16} {w*.8},{h*.2}")
    # eyes
    ey = .37
    for x in (.41, .59):
        if m.get("happy_eyes"):
            a += fill("none", "#2b1a10", w * .018) + draw(f"arc {w*(x-.04)},{h*(ey-.03)} {w*(x+.04)},{h*(ey+.03)} 180,360")
        else:
            a += fill("#ffffff", OUTLINE, w * .008) + draw(f"ellipse {w*x},{h*ey} {w*.035},{h*.04} 0,360")
            a += fill("#2b1a10") + draw(f"circle {w*x},{h*(ey+.005)} {w*(x+.018)},{h*(ey+.005)}")
    if m["brows"] == "angry":
        a += fill("none", "#2b1a10", w * .02) + draw(f"line {w*.36},{h*.29} {w*.45},{h*.32}") + draw(f"line {w*.64},{h*.29} {w*.55},{h*.32}")
    if m["brows"] == "worried":
        a += fill("none", "#2b1a10", w * .018) + draw(f"line {w*.36},{h*.31} {w*.45},{h*.29}") + draw(f"line {w*.64},{h*.31} {w*.55},{h*.29}")
    if m.get("cheeks"):
        a += fill(m["cheeks"]) + draw(f"ellipse {w*.35},{h*.45} {w*.04},{h*.025} 0,360") + draw(f"ellipse {w*.65},{h*.45} {w*.04},{h*.025} 0,360")
    mouth = m["mouth"]
    if mouth == "smile":
        a += fill("none", "#7a2b1a", w * .018) + draw(f"arc {w*.42},{h*.42} {w*.58},{h*.5} 20,160")
    elif mouth == "grin":
        a += fill("#7a2b1a", "#5a1a0a", w * .01) + draw(f"path 'M {w*.4},{h*.45} Q {w*.5},{h*.56} {w*.6},{h*.45} Z'")
    elif mouth == "flat":
        a += fill("none", "#7a2b1a", w * .018) + draw(f"line {w*.44},{h*.49} {w*.56},{h*.48}")
    elif mouth == "frown":
        a += fill("none", "#7a2b1a", w * .02) + draw(f"arc {w*.42},{h*.47} {w*.58},{h*.54} 200,340")
    if m.get("sweat"):
        a += fill("#8fd3ff", "#3a8fc4", w * .006) + draw(f"path 'M {w*.7},{h*.22} Q {w*.66},{h*.3} {w*.7},{h*.31} Q {w*.74},{h*.3} {w*.7},{h*.22} Z'")
    return finish(a, w, h, W, H)


# --- places and things ----------------------------------------------------------------------

def background(W, H):
    w, h = S(W, 1), S(H, 1)
    a = canvas(w, h, "#f6e7c8")
    # wallpaper stripes
    stripe = w / 24
    for i in range(0, 24, 2):
        a += fill("#f1dcb4") + draw(f"rectangle {i*stripe},0 {(i+1)*stripe},{h*.62}")
    # windows
    for cx in (.2, .5, .8):
        a += fill("#ffffff", "#8b5a2b", w * .006) + draw(f"roundrectangle {w*(cx-.09)},{h*.1} {w*(cx+.09)},{h*.42} {w*.01},{w*.01}")
        a += ["(", "-size", f"{int(w*.17)}x{int(h*.3)}", "gradient:#9fd8ff-#e8f7ff", ")", "-geometry", f"+{int(w*(cx-.085))}+{int(h*.11)}", "-composite"]
        a += fill("none", "#8b5a2b", w * .006) + draw(f"line {w*cx},{h*.1} {w*cx},{h*.42}") + draw(f"line {w*(cx-.09)},{h*.26} {w*(cx+.09)},{h*.26}")
        a += fill("#e25b45", "#a83a2a", w * .003) + draw(f"path 'M {w*(cx-.1)},{h*.08} L {w*(cx+.1)},{h*.08} L {w*(cx+.1)},{h*.13} Q {w*(cx+.075)},{h*.17} {w*(cx+.05)},{h*.13} Q {w*(cx+.025)},{h*.17} {w*cx},{h*.13} Q {w*(cx-.025)},{h*.17} {w*(cx-.05)},{h*.13} Q {w*(cx-.075)},{h*.17} {w*(cx-.1)},{h*.13} Z'")
    # wainscot
    a += fill("#b8733c") + draw(f"rectangle 0,{h*.5} {w},{h*.64}")
    a += fill("#9a5a2a") + draw(f"rectangle 0,{h*.5} {w},{h*.515}")
    # floor tiles
    tile = h * .09
    y0 = h * .64
    row = 0
    y = y0
    while y < h:
        x = -(row % 2) * tile
        col = 0
        while x < w:
            c = "#e9e2d6" if (col + row) % 2 == 0 else "#c94c3c"
            a += fill(c) + draw(f"rectangle {x},{y} {x+tile},{y+tile}")
            x += tile
            col += 1
        y += tile
        row += 1
    a += fill("#00000030") + draw(f"rectangle 0,{h*.64} {w},{h*.66}")
    return a


def counter(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#8d5a33", OUTLINE, w * .004) + draw(f"rectangle 0,{h*.18} {w},{h}")
    # Closed cabinet doors with knobs, and a ledge the crates stand on (at 87 % of the height).
    for i in range(8):
        x = w * (i + .5) / 8
        a += fill("#9a6338", "#6a3f1f", w * .002) + draw(f"roundrectangle {x-w*.056},{h*.27} {x+w*.056},{h*.85} {w*.006},{w*.006}")
        a += fill("none", "#b07a4a", w * .0015) + draw(f"roundrectangle {x-w*.045},{h*.33} {x+w*.045},{h*.8} {w*.004},{w*.004}")
        a += fill("#e0c080", "#6a4a20", w * .001) + draw(f"circle {x},{h*.3} {x+w*.004},{h*.3}")
    a += fill("#6e4322") + draw(f"rectangle 0,{h*.865} {w},{h*.9}")
    a += fill("#b5824f") + draw(f"rectangle 0,{h*.855} {w},{h*.868}")
    a += fill("#dcd6cc", "#8c857a", w * .004) + draw(f"rectangle 0,0 {w},{h*.2}")
    a += fill("#f2eee8") + draw(f"rectangle 0,{h*.02} {w},{h*.07}")
    return finish(a, w, h, W, H)


def plate(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#00000040"), draw(f"ellipse {w*.5},{h*.62} {w*.47},{h*.32} 0,360"), blur=f"0x{w*.01}")
    a += fill("#ffffff", "#8a8f99", w * .012) + draw(f"ellipse {w*.5},{h*.5} {w*.47},{h*.36} 0,360")
    a += fill("#eef1f5", "#c5cad3", w * .008) + draw(f"ellipse {w*.5},{h*.5} {w*.32},{h*.22} 0,360")
    a += fill("none", "#6fa8dc", w * .01) + draw(f"ellipse {w*.5},{h*.5} {w*.41},{h*.3} 200,340")
    return finish(a, w, h, W, H)


def grill(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#3c3f44", "#1c1d20", w * .012) + draw(f"roundrectangle {w*.02},{h*.1} {w*.98},{h*.94} {w*.04},{w*.04}")
    a += fill("#55595f") + draw(f"roundrectangle {w*.06},{h*.16} {w*.94},{h*.78} {w*.03},{w*.03}")
    for i in range(7):
        y = h * (.22 + i * .08)
        a += fill("none", "#1f2023", w * .014) + draw(f"line {w*.1},{y} {w*.9},{y}")
        a += fill("none", "#8c9096", w * .004) + draw(f"line {w*.1},{y-w*.006} {w*.9},{y-w*.006}")
    for x in (.25, .5, .75):
        a += fill("#d23b2a", "#6b1a10", w * .006) + draw(f"circle {w*x},{h*.86} {w*(x+.03)},{h*.86}")
    return finish(a, w, h, W, H)


def status_light(W, H, icon):
    """A status light that also shows its state by an icon (the scene tints it): a hollow ring
    for nothing to do, a tick for ready, a cross for burnt, an hourglass for busy."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#ffffff", "#202020", w * .05) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.04}")
    a += symbol_path(w, h, icon, "#202020", w * .11)
    return finish(a, w, h, W, H)


def symbol_path(w, h, icon, ink, width):
    if icon == "ring":
        return fill("none", ink, width) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.3}")
    if icon == "tick":
        return fill("none", ink, width) + ["-draw", f"stroke-linecap round stroke-linejoin round polyline {w*.26},{h*.52} {w*.43},{h*.7} {w*.76},{h*.32}"]
    if icon == "cross":
        return fill("none", ink, width) + ["-draw", f"stroke-linecap round line {w*.3},{h*.3} {w*.7},{h*.7}",
                                           "-draw", f"stroke-linecap round line {w*.7},{h*.3} {w*.3},{h*.7}"]
    if icon == "hourglass":
        return fill(ink) + draw(f"polygon {w*.28},{h*.22} {w*.72},{h*.22} {w*.54},{h*.5} {w*.72},{h*.78} {w*.28},{h*.78} {w*.46},{h*.5}")
    if icon == "bang":
        return fill(ink) + draw(f"roundrectangle {w*.44},{h*.2} {w*.56},{h*.62} {w*.05},{w*.05}") + draw(f"circle {w*.5},{h*.76} {w*.56},{h*.76}")
    raise ValueError(icon)


def cue_badge(W, H, kind):
    """A short-lived sign over a thing, each kind its own outline as well as its own colour:
    ready (a round tick), about to burn (a warning triangle), wrong order (a square cross),
    leaving angry (a storm cloud with a lightning bolt), arrived (a bell)."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#00000060"), draw(f"circle {w*.5},{h*.54} {w*.5},{h*.08}"), blur=f"0x{w*.03}")
    if kind == "ready":
        a += fill("#3db34a", "#ffffff", w * .06) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.06}")
        a += symbol_path(w, h, "tick", "#ffffff", w * .13)
    elif kind == "warning":
        a += fill("#f5b800", "#3a2a00", w * .05) + ["-draw", f"stroke-linejoin round polygon {w*.5},{h*.06} {w*.95},{h*.9} {w*.05},{h*.9}"]
        a += fill("#3a2a00") + draw(f"roundrectangle {w*.45},{h*.32} {w*.55},{h*.66} {w*.04},{w*.04}") + draw(f"circle {w*.5},{h*.77} {w*.555},{h*.77}")
    elif kind == "wrong":
        a += fill("#d2392e", "#ffffff", w * .06) + draw(f"roundrectangle {w*.08},{h*.08} {w*.92},{h*.92} {w*.14},{w*.14}")
        a += symbol_path(w, h, "cross", "#ffffff", w * .13)
    elif kind == "angry":
        blobs = [(.3, .5, .2), (.5, .38, .25), (.72, .5, .2), (.5, .56, .22)]
        a += layer(w, h, *[fill("#4a4f5a", "#ffffff", w * .05) + draw(f"circle {w*x},{h*y} {w*x+w*r},{h*y}") for x, y, r in blobs])
        a += layer(w, h, *[fill("#4a4f5a") + draw(f"circle {w*x},{h*y} {w*x+w*r*.86},{h*y}") for x, y, r in blobs])
        a += fill("#ffd23f", "#7a4a00", w * .02) + draw(f"polygon {w*.52},{h*.5} {w*.38},{h*.76} {w*.5},{h*.76} {w*.42},{h*.98} {w*.66},{h*.68} {w*.54},{h*.68} {w*.62},{h*.5}")
    elif kind == "arrived":
        a += fill("#ffd23f", "#5a3a00", w * .05) + draw(f"path 'M {w*.26},{h*.76} Q {w*.31},{h*.64} {w*.33},{h*.46} C {w*.35},{h*.16} {w*.65},{h*.16} {w*.67},{h*.46} Q {w*.69},{h*.64} {w*.74},{h*.76} Z'")
        a += fill("#5a3a00") + draw(f"circle {w*.5},{h*.86} {w*.57},{h*.86}") + draw(f"roundrectangle {w*.46},{h*.1} {w*.54},{h*.2} {w*.03},{w*.03}")
        for x0, x1 in ((.2, .1), (.8, .9)):
            a += fill("none", "#ffffff", w * .05) + ["-draw", f"stroke-linecap round line {w*x0},{h*.36} {w*x1},{h*.3}",
                                                     "-draw", f"stroke-linecap round line {w*x0},{h*.52} {w*x1},{h*.56}"]
    else:
        raise ValueError(kind)
    return finish(a, w, h, W, H)


def coffee_maker(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#2f3238", "#15161a", w * .014) + draw(f"roundrectangle {w*.1},{h*.04} {w*.9},{h*.3} {w*.05},{w*.05}")
    a += fill("#2f3238", "#15161a", w * .014) + draw(f"rectangle {w*.62},{h*.28} {w*.9},{h*.86}")
    a += fill("#444851", "#15161a", w * .014) + draw(f"roundrectangle {w*.06},{h*.84} {w*.94},{h*.97} {w*.03},{w*.03}")
    a += fill("#9aa0a8") + draw(f"rectangle {w*.3},{h*.3} {w*.42},{h*.38}")
    # The socket of the status light, which the scene draws over it (CoffeeMaker/Light).
    a += fill("#15161a", "#5a5e66", w * .006) + draw(f"circle {w*.76},{h*.42} {w*.82},{h*.42}")
    a += fill("#c0c6cf") + draw(f"rectangle {w*.16},{h*.1} {w*.56},{h*.14}")
    return finish(a, w, h, W, H)


def trash_bin(W, H, open_):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#5f7f8f", "#2a3a44", w * .018) + draw(f"polygon {w*.16},{h*.3} {w*.84},{h*.3} {w*.76},{h*.97} {w*.24},{h*.97}")
    for x in (.34, .5, .66):
        a += fill("none", "#3f5764", w * .02) + draw(f"line {w*x},{h*.38} {w*x},{h*.9}")
    if open_:
        a += fill("#1c262c") + draw(f"ellipse {w*.5},{h*.3} {w*.34},{h*.05} 0,360")
        a += fill("#6f93a5", "#2a3a44", w * .018) + draw(f"translate {w*.14},{h*.28} rotate -35 roundrectangle 0,{-h*.07} {w*.72},0 {w*.03},{w*.03}")
    else:
        a += fill("#6f93a5", "#2a3a44", w * .018) + draw(f"roundrectangle {w*.1},{h*.2} {w*.9},{h*.3} {w*.03},{w*.03}")
        a += fill("#6f93a5", "#2a3a44", w * .014) + draw(f"roundrectangle {w*.42},{h*.12} {w*.58},{h*.2} {w*.02},{w*.02}")
    return finish(a, w, h, W, H)


def candy(W, H, color="#ff5fa2"):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill(color, "#8a1f4f", w * .014) + draw(f"polygon {w*.04},{h*.26} {w*.28},{h*.5} {w*.04},{h*.74}") + draw(f"polygon {w*.96},{h*.26} {w*.72},{h*.5} {w*.96},{h*.74}")
    a += fill(color, "#8a1f4f", w * .016) + draw(f"ellipse {w*.5},{h*.5} {w*.24},{h*.3} 0,360")
    a += fill("none", "#ffffff", w * .03) + draw(f"arc {w*.34},{h*.26} {w*.66},{h*.74} 200,260")
    a += fill("none", "#ffffffa0", w * .02) + draw(f"line {w*.42},{h*.3} {w*.58},{h*.7}")
    return finish(a, w, h, W, H)


def candy_jar(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    import random
    rnd = random.Random(3)
    a += fill("#dff4ff60", "#6aa9c9", w * .02) + draw(f"roundrectangle {w*.12},{h*.2} {w*.88},{h*.96} {w*.14},{w*.14}")
    for _ in range(16):
        x, y = rnd.uniform(.24, .76), rnd.uniform(.5, .88)
        col = rnd.choice(["#ff5fa2", "#ffd23f", "#5fd35f", "#5fb8ff", "#ff8a3d"])
        a += fill(col, "#00000060", w * .006) + draw(f"circle {w*x},{h*y} {w*(x+.06)},{h*y}")
    a += fill("#e0443a", "#7a1a10", w * .016) + draw(f"roundrectangle {w*.2},{h*.08} {w*.8},{h*.22} {w*.04},{w*.04}")
    a += fill("#ffffff90") + draw(f"roundrectangle {w*.2},{h*.3} {w*.28},{h*.8} {w*.03},{w*.03}")
    return finish(a, w, h, W, H)


def bubble(W, H):
    """The order bubble: a white body over the top 86 % (customers lay their order out inside
    it, tests/customers/dining_content_test.cpp checks that it fits) and a short tail below."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#00000030"), draw(f"roundrectangle {w*.05},{h*.06} {w*.97},{h*.9} {w*.12},{w*.12}"), blur=f"0x{w*.01}")
    a += fill("#ffffff", "#5a6270", w * .012) + draw(f"roundrectangle {w*.03},{h*.03} {w*.95},{h*.86} {w*.12},{w*.12}")
    a += fill("#ffffff", "#5a6270", w * .012) + draw(f"polygon {w*.42},{h*.86} {w*.5},{h*.98} {w*.58},{h*.86}")
    a += fill("#ffffff") + draw(f"rectangle {w*.44},{h*.84} {w*.56},{h*.869}")
    return finish(a, w, h, W, H)


def bar(W, H, color, back=False):
    w, h = S(W), S(H)
    a = canvas(w, h)
    if back:
        a += fill("#2b2b2b", "#101010", h * .12) + draw(f"roundrectangle {h*.08},{h*.08} {w-h*.08},{h*.92} {h*.4},{h*.4}")
    else:
        a += fill(color) + draw(f"roundrectangle 0,0 {w},{h} {h*.4},{h*.4}")
        a += fill("#ffffff60") + draw(f"roundrectangle {h*.2},{h*.12} {w-h*.2},{h*.4} {h*.14},{h*.14}")
    return finish(a, w, h, W, H)


def coin(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#e0a21a", "#8a5a00", w * .03) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.04}")
    a += fill("#ffd23f", "#c08a10", w * .02) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.14}")
    a += ["-font", FONT, "-pointsize", str(int(h * .5)), "-fill", "#c08a10", "-stroke", "none", "-gravity", "center", "-annotate", "+0+0", "$"]
    a += fill("#ffffffa0") + draw(f"arc {w*.2},{h*.2} {w*.8},{h*.8} 200,250")
    return finish(a, w, h, W, H)


def puff(W, H):
    """A small grey-white cloud: where an item went that nothing took."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    blobs = [(.5, .55, .26), (.3, .6, .18), (.7, .6, .18), (.4, .38, .17), (.62, .4, .16), (.5, .72, .15)]
    a += layer(w, h, *[fill("#d8d4cc", "#8a8276", w * .02) + draw(f"circle {w*x},{h*y} {w*x+w*r},{h*y}") for x, y, r in blobs])
    a += layer(w, h, *[fill("#f4f2ee") + draw(f"circle {w*x},{h*y} {w*x+w*r*.8},{h*y}") for x, y, r in blobs])
    a += fill("#ffffffb0") + draw(f"circle {w*.44},{h*.44} {w*.52},{h*.44}")
    return finish(a, w, h, W, H)


def clock_icon(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#fafafa", OUTLINE, w * .06) + draw(f"circle {w*.5},{h*.5} {w*.5},{h*.07}")
    for k in range(12):
        ang = k * math.pi / 6
        x, y = w * .5 + math.sin(ang) * w * .33, h * .5 - math.cos(ang) * h * .33
        a += fill(OUTLINE) + draw(f"circle {x},{y} {x + w*.025},{y}")
    a += fill("none", OUTLINE, w * .07) + draw(f"line {w*.5},{h*.5} {w*.5},{h*.24}")
    a += fill("none", "#d2392e", w * .06) + draw(f"line {w*.5},{h*.5} {w*.7},{h*.6}")
    a += fill(OUTLINE) + draw(f"circle {w*.5},{h*.5} {w*.56},{h*.5}")
    return finish(a, w, h, W, H)


def goal_icon(W, H):
    """A target: the money to make."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    for r, c in ((.46, "#d2392e"), (.34, "#fafafa"), (.22, "#d2392e"), (.1, "#fafafa")):
        a += fill(c, OUTLINE if r == .46 else None, w * .04) + draw(f"circle {w*.5},{h*.5} {w*.5 + w*r},{h*.5}")
    return finish(a, w, h, W, H)


def button(W, H, label, color="#3db34a", dark="#1f6f2a", text="#ffffff", icon=None):
    w, h = S(W), S(H)
    r = min(w, h) * .3
    a = canvas(w, h)
    a += layer(w, h, fill("#00000050"), draw(f"roundrectangle {w*.03},{h*.1} {w*.97},{h*.98} {r},{r}"), blur=f"0x{h*.02}")
    a += fill(dark) + draw(f"roundrectangle {w*.03},{h*.08} {w*.97},{h*.94} {r},{r}")
    a += fill(color, dark, h * .03) + draw(f"roundrectangle {w*.03},{h*.04} {w*.97},{h*.86} {r},{r}")
    a += layer(w, h, fill("#ffffff50"), draw(f"roundrectangle {w*.08},{h*.1} {w*.92},{h*.42} {r*.7},{r*.7}"), blur=f"0x{h*.02}")
    if label:
        size = int(h * .42)
        a += ["-font", FONT, "-pointsize", str(size), "-gravity", "center", "-stroke", dark, "-strokewidth", str(h * .05), "-fill", text,
              "-annotate", f"+0-{int(h*.04)}", label, "-stroke", "none", "-annotate", f"+0-{int(h*.04)}", label, "-gravity", "northwest"]
    if icon:
        a += icon(w, h)
    return finish(a, w, h, W, H)


def round_button(W, H, symbol, color="#f39c12", dark="#9a5a00"):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += layer(w, h, fill("#00000050"), draw(f"circle {w*.5},{h*.54} {w*.5},{h*.06}"), blur=f"0x{h*.02}")
    a += fill(dark) + draw(f"circle {w*.5},{h*.52} {w*.5},{h*.06}")
    a += fill(color, dark, h * .03) + draw(f"circle {w*.5},{h*.47} {w*.5},{h*.05}")
    a += layer(w, h, fill("#ffffff50"), draw(f"ellipse {w*.5},{h*.3} {w*.3},{h*.14} 0,360"), blur=f"0x{h*.02}")
    a += symbol(w, h)
    return finish(a, w, h, W, H)


def pause_symbol(w, h):
    return fill("#ffffff", "#00000060", w * .01) + draw(f"roundrectangle {w*.33},{h*.27} {w*.44},{h*.67} {w*.03},{w*.03}") + draw(f"roundrectangle {w*.56},{h*.27} {w*.67},{h*.67} {w*.03},{w*.03}")


def arrow_symbol(direction):
    def sym(w, h):
        if direction > 0:
            pts = f"{w*.36},{h*.24} {w*.72},{h*.47} {w*.36},{h*.7}"
        else:
            pts = f"{w*.64},{h*.24} {w*.28},{h*.47} {w*.64},{h*.7}"
        return fill("#ffffff", "#00000060", w * .02) + ["-draw", f"stroke-linejoin round polygon {pts}"]
    return sym


def note_symbol(w, h):
    """Two beamed eighth notes: the music volume."""
    a = fill("#ffffff", "#00000060", w * .012)
    a += draw(f"ellipse {w*.36},{h*.64} {w*.085},{h*.065} 0,360") + draw(f"ellipse {w*.62},{h*.58} {w*.085},{h*.065} 0,360")
    a += draw(f"rectangle {w*.415},{h*.26} {w*.45},{h*.64}") + draw(f"rectangle {w*.675},{h*.2} {w*.71},{h*.58}")
    a += draw(f"polygon {w*.415},{h*.26} {w*.71},{h*.2} {w*.71},{h*.29} {w*.415},{h*.35}")
    return a


def speaker_symbol(w, h):
    """A loudspeaker with two sound waves: the sound volume."""
    a = fill("#ffffff", "#00000060", w * .012)
    a += draw(f"polygon {w*.26},{h*.38} {w*.37},{h*.38} {w*.52},{h*.25} {w*.52},{h*.69} {w*.37},{h*.56} {w*.26},{h*.56}")
    # Each wave as short straight strokes: this ImageMagick closes an open path or polyline.
    for r in (.12, .21):
        pts = [(w * (.5 + r * math.cos(t)), h * (.47 + r * math.sin(t))) for t in [math.radians(-48 + 8 * k) for k in range(13)]]
        a += ["-draw", f"stroke #ffffff stroke-width {w*.045} stroke-linecap round " +
              " ".join(f"line {x0},{y0} {x1},{y1}" for (x0, y0), (x1, y1) in zip(pts, pts[1:]))]
    return a


def strike(w, h):
    """A bar struck from the top left to the bottom right: off (0 %)."""
    a = ["-draw", f"stroke #00000080 stroke-width {w*.11} stroke-linecap round line {w*.27},{h*.24} {w*.73},{h*.70}"]
    return a + ["-draw", f"stroke #ffffff stroke-width {w*.07} stroke-linecap round line {w*.27},{h*.24} {w*.73},{h*.70}"]


def note_symbol_at(percent):
    """The music button at a volume: two notes (100 %), one note (50 %), struck through (0 %)."""
    def sym(w, h):
        if percent >= 100:
            return note_symbol(w, h)
        a = fill("#ffffff", "#00000060", w * .012)
        a += draw(f"ellipse {w*.45},{h*.62} {w*.095},{h*.072} 0,360") + draw(f"rectangle {w*.51},{h*.22} {w*.55},{h*.62}")
        a += draw(f"polygon {w*.51},{h*.22} {w*.67},{h*.32} {w*.67},{h*.4} {w*.55},{h*.33}")
        return a + (strike(w, h) if percent <= 0 else [])
    return sym


def speaker_symbol_at(percent):
    """The sound button at a volume: two waves (100 %), one wave (50 %), none and struck (0 %)."""
    def sym(w, h):
        a = fill("#ffffff", "#00000060", w * .012)
        a += draw(f"polygon {w*.26},{h*.38} {w*.37},{h*.38} {w*.52},{h*.25} {w*.52},{h*.69} {w*.37},{h*.56} {w*.26},{h*.56}")
        waves = (.12, .21) if percent >= 100 else (.12,) if percent > 0 else ()
        for r in waves:
            pts = [(w * (.5 + r * math.cos(t)), h * (.47 + r * math.sin(t))) for t in [math.radians(-48 + 8 * k) for k in range(13)]]
            a += ["-draw", f"stroke #ffffff stroke-width {w*.045} stroke-linecap round " +
                  " ".join(f"line {x0},{y0} {x1},{y1}" for (x0, y0), (x1, y1) in zip(pts, pts[1:]))]
        return a + (strike(w, h) if percent <= 0 else [])
    return sym


def globe_symbol(w, h):
    """A globe: the language."""
    a = fill("none", "#ffffff", w * .04)
    a += draw(f"circle {w*.5},{h*.47} {w*.5},{h*.23}")
    a += draw(f"ellipse {w*.5},{h*.47} {w*.1},{h*.24} 0,360") + draw(f"line {w*.26},{h*.47} {w*.74},{h*.47}")
    a += draw(f"line {w*.31},{h*.35} {w*.69},{h*.35}") + draw(f"line {w*.31},{h*.59} {w*.69},{h*.59}")
    return a


def lock_row(W, H):
    """The lock in the star row of a locked career level (the row is about three times as wide)."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    lw = h * .8  # the lock's own square, centred
    x0, y0 = (w - lw) / 2, h * .06
    X = lambda f: x0 + lw * f
    Y = lambda f: y0 + lw * f
    a += fill("none", "#7a7f87", lw * .11) + draw(f"arc {X(.28)},{Y(.1)} {X(.72)},{Y(.6)} 180,360")
    a += draw(f"line {X(.28)},{Y(.35)} {X(.28)},{Y(.5)}") + draw(f"line {X(.72)},{Y(.35)} {X(.72)},{Y(.5)}")
    a += fill("#f0b429", "#8a5a00", lw * .04) + draw(f"roundrectangle {X(.14)},{Y(.44)} {X(.86)},{Y(1.0)} {lw*.09},{lw*.09}")
    a += fill("#5a3a00") + draw(f"circle {X(.5)},{Y(.66)} {X(.57)},{Y(.66)}") + draw(f"rectangle {X(.465)},{Y(.66)} {X(.535)},{Y(.84)}")
    return finish(a, w, h, W, H)


def lock(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("none", "#7a7f87", w * .1) + draw(f"arc {w*.28},{h*.12} {w*.72},{h*.62} 180,360") + draw(f"line {w*.28},{h*.37} {w*.28},{h*.5}") + draw(f"line {w*.72},{h*.37} {w*.72},{h*.5}")
    a += fill("#f0b429", "#8a5a00", w * .03) + draw(f"roundrectangle {w*.16},{h*.44} {w*.84},{h*.94} {w*.08},{w*.08}")
    a += fill("#5a3a00") + draw(f"circle {w*.5},{h*.64} {w*.56},{h*.64}") + draw(f"rectangle {w*.47},{h*.64} {w*.53},{h*.8}")
    return finish(a, w, h, W, H)


def level_tile(W, H, locked=False):
    w, h = S(W), S(H)
    a = canvas(w, h)
    color, dark = ("#b0b4ba", "#6a6e74") if locked else ("#ffb347", "#b8651a")
    a += fill(dark) + draw(f"roundrectangle {w*.04},{h*.08} {w*.96},{h*.98} {w*.16},{w*.16}")
    a += fill(color, dark, w * .03) + draw(f"roundrectangle {w*.04},{h*.03} {w*.96},{h*.9} {w*.16},{w*.16}")
    a += layer(w, h, fill("#ffffff50"), draw(f"roundrectangle {w*.1},{h*.08} {w*.9},{h*.4} {w*.1},{w*.1}"), blur=f"0x{w*.02}")
    return finish(a, w, h, W, H)


# --- more things ------------------------------------------------------------------------------

def crate(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#c98b4f", "#5a3414", w * .02) + draw(f"roundrectangle {w*.03},{h*.04} {w*.97},{h*.96} {w*.04},{w*.04}")
    for y in (.34, .66):
        a += fill("none", "#8a5628", w * .012) + draw(f"line {w*.05},{h*y} {w*.95},{h*y}")
    a += fill("#e0a86a") + draw(f"rectangle {w*.06},{h*.07} {w*.94},{h*.12}")
    for x in (.1, .9):
        for y in (.14, .86):
            a += fill("#6b6b6b") + draw(f"circle {w*x},{h*y} {w*(x+.018)},{h*y}")
    return finish(a, w, h, W, H)


def pour(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#6b3a1e") + draw(f"roundrectangle {w*.2},0 {w*.8},{h} {w*.3},{w*.3}")
    a += fill("#a8683c") + draw(f"rectangle {w*.35},0 {w*.5},{h*.95}")
    return finish(a, w, h, W, H)


def hud_plate(W, H):
    w, h = S(W), S(H)
    r = h * .35
    a = canvas(w, h)
    a += layer(w, h, fill("#00000060"), draw(f"roundrectangle {w*.02},{h*.1} {w*.98},{h*.96} {r},{r}"), blur=f"0x{h*.03}")
    a += fill("#fff4dc", "#8a5628", h * .07) + draw(f"roundrectangle {w*.02},{h*.05} {w*.98},{h*.88} {r},{r}")
    a += fill("#f2dfb8") + draw(f"roundrectangle {w*.06},{h*.5} {w*.94},{h*.8} {r*.6},{r*.6}")
    return finish(a, w, h, W, H)


def wood_panel(W, H, inner="#fff4dc", header=0.0):
    w, h = S(W), S(H)
    r = min(w, h) * .07
    a = canvas(w, h)
    a += layer(w, h, fill("#00000070"), draw(f"roundrectangle {w*.02},{h*.025} {w*.98},{h*.99} {r},{r}"), blur=f"0x{min(w,h)*.015}")
    a += fill("#b8733c", "#5a3414", min(w, h) * .015) + draw(f"roundrectangle {w*.02},{h*.015} {w*.98},{h*.975} {r},{r}")
    for i in range(1, 6):
        y = h * i / 6
        a += fill("none", "#a5652f", min(w, h) * .006) + draw(f"line {w*.03},{y} {w*.97},{y}")
    m = min(w, h) * .06
    # With a header, the top stays wood: a title in light letters reads on it.
    top = max(m, h * header)
    a += fill(inner, "#8a5628", min(w, h) * .01) + draw(f"roundrectangle {m},{top} {w-m},{h-m*1.1} {r*.7},{r*.7}")
    if header:
        a += layer(w, h, fill("#00000030"), draw(f"rectangle {m},{top} {w-m},{top+h*.02}"), blur=f"0x{h*.006}")
    return finish(a, w, h, W, H)


def result_picture(W, H, won):
    w, h = S(W), S(H)
    a = canvas(w, h)
    color, dark, word = ("#3db34a", "#1f6f2a", "YOU WIN!") if won else ("#e0443a", "#7a1a10", "TIME'S UP!")
    a += fill(dark) + draw(f"polygon 0,{h*.25} {w*.1},{h*.25} {w*.1},{h*.85} 0,{h*.85} {w*.04},{h*.55}")
    a += draw(f"polygon {w},{h*.25} {w*.9},{h*.25} {w*.9},{h*.85} {w},{h*.85} {w*.96},{h*.55}")
    a += fill(color, dark, h * .04) + draw(f"roundrectangle {w*.06},{h*.08} {w*.94},{h*.84} {h*.15},{h*.15}")
    a += layer(w, h, fill("#ffffff40"), draw(f"roundrectangle {w*.09},{h*.12} {w*.91},{h*.42} {h*.1},{h*.1}"), blur=f"0x{h*.02}")
    size = int(h * (.5 if won else .42))
    a += ["-font", FONT, "-pointsize", str(size), "-gravity", "center", "-stroke", dark, "-strokewidth", str(h * .06), "-fill", "white",
          "-annotate", f"+0-{int(h*.04)}", word, "-stroke", "none", "-annotate", f"+0-{int(h*.04)}", word, "-gravity", "northwest"]
    return finish(a, w, h, W, H)


def upgrade_sauce_rack(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#8a5628", "#4a2a14", w * .02) + draw(f"roundrectangle {w*.06},{h*.78} {w*.94},{h*.9} {w*.02},{w*.02}")
    for x, col in ((.24, "#e0443a"), (.5, "#ffcc33"), (.76, "#5fb84a")):
        a += fill(col, OUTLINE, w * .018) + draw(f"roundrectangle {w*(x-.1)},{h*.34} {w*(x+.1)},{h*.8} {w*.05},{w*.05}")
        a += fill("#ffffff", OUTLINE, w * .012) + draw(f"polygon {w*(x-.04)},{h*.34} {w*(x+.04)},{h*.34} {w*(x+.015)},{h*.16} {w*(x-.015)},{h*.16}")
        a += fill("#ffffff70") + draw(f"roundrectangle {w*(x-.07)},{h*.4} {w*(x-.03)},{h*.72} {w*.02},{w*.02}")
    return finish(a, w, h, W, H)


def upgrade_spice_shelf(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    for y in (.48, .9):
        a += fill("#8a5628", "#4a2a14", w * .02) + draw(f"rectangle {w*.04},{h*(y-.05)} {w*.96},{h*y}")
    jars = [(.2, .43, "#c0392b"), (.42, .43, "#e67e22"), (.64, .43, "#27ae60"), (.84, .43, "#8e44ad"),
            (.26, .85, "#d4ac0d"), (.5, .85, "#a04000"), (.74, .85, "#2e86c1")]
    for x, y, col in jars:
        a += fill("#f4f1ea", OUTLINE, w * .012) + draw(f"roundrectangle {w*(x-.08)},{h*(y-.26)} {w*(x+.08)},{h*y} {w*.03},{w*.03}")
        a += fill(col) + draw(f"rectangle {w*(x-.065)},{h*(y-.16)} {w*(x+.065)},{h*(y-.02)}")
        a += fill("#5a5a5a", OUTLINE, w * .01) + draw(f"rectangle {w*(x-.08)},{h*(y-.31)} {w*(x+.08)},{h*(y-.25)}")
    return finish(a, w, h, W, H)


def upgrade_blender(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#d9f1ff80", "#3a7fa8", w * .02) + draw(f"polygon {w*.26},{h*.1} {w*.74},{h*.1} {w*.68},{h*.66} {w*.32},{h*.66}")
    a += fill("#ff6f91") + draw(f"polygon {w*.29},{h*.36} {w*.71},{h*.36} {w*.68},{h*.64} {w*.32},{h*.64}")
    a += fill("#ffffff80") + draw(f"polygon {w*.32},{h*.14} {w*.38},{h*.14} {w*.4},{h*.6} {w*.36},{h*.6}")
    a += fill("#3c3f44", "#15161a", w * .02) + draw(f"rectangle {w*.22},{h*.04} {w*.78},{h*.11}")
    a += fill("#e0443a", "#7a1a10", w * .02) + draw(f"roundrectangle {w*.2},{h*.66} {w*.8},{h*.94} {w*.05},{w*.05}")
    a += fill("#ffffff", "#7a1a10", w * .01) + draw(f"circle {w*.5},{h*.8} {w*.56},{h*.8}")
    return finish(a, w, h, W, H)


def card(W, H, color, dark, pattern=None):
    w, h = S(W), S(H)
    r = w * .12
    a = canvas(w, h)
    a += layer(w, h, fill("#00000060"), draw(f"roundrectangle {w*.04},{h*.06} {w*.96},{h*.98} {r},{r}"), blur=f"0x{w*.015}")
    a += fill(dark) + draw(f"roundrectangle {w*.04},{h*.05} {w*.96},{h*.96} {r},{r}")
    a += fill(color, dark, w * .025) + draw(f"roundrectangle {w*.04},{h*.03} {w*.96},{h*.92} {r},{r}")
    a += layer(w, h, fill("#ffffff20"), draw(f"roundrectangle {w*.08},{h*.06} {w*.92},{h*.36} {r*.8},{r*.8}"), blur=f"0x{w*.02}")
    if pattern:
        a += pattern(w, h)
    return finish(a, w, h, W, H)


def rays(w, h, color="#ffffff22"):
    a = []
    cx, cy = w * .5, h * .48
    for i in range(12):
        a0 = i * math.pi / 6
        a1 = a0 + math.pi / 14
        r = w * .42
        a += fill(color) + draw(f"polygon {cx},{cy} {cx+r*math.cos(a0)},{cy+r*math.sin(a0)} {cx+r*math.cos(a1)},{cy+r*math.sin(a1)}")
    return a


def stars_row(W, H, n):
    w, h = S(W), S(H)
    a = canvas(w, h)
    for i in range(3):
        cx = w * (i + .5) / 3
        cy = h * (.55 if i != 1 else .45)
        r = min(w / 3, h) * .48
        pts = []
        for k in range(10):
            ang = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * .45
            pts.append(f"{cx+rr*math.cos(ang)},{cy+rr*math.sin(ang)}")
        if i < n:
            a += fill("#ffcc00", "#a86f00", r * .12) + ["-draw", "stroke-linejoin round polygon " + " ".join(pts)]
            a += fill("#fff3a0b0") + draw(f"ellipse {cx-r*.12},{cy-r*.22} {r*.2},{r*.1} 0,360")
        else:
            a += fill("#00000040", "#00000080", r * .1) + ["-draw", "stroke-linejoin round polygon " + " ".join(pts)]
    return finish(a, w, h, W, H)


def ribbon(W, H, color="#d2392e", dark="#7a1a10"):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill(dark) + draw(f"polygon 0,{h*.2} {w*.09},{h*.2} {w*.09},{h*.95} 0,{h*.95} {w*.035},{h*.575}")
    a += draw(f"polygon {w},{h*.2} {w*.91},{h*.2} {w*.91},{h*.95} {w},{h*.95} {w*.965},{h*.575}")
    a += fill(color, dark, h * .05) + draw(f"roundrectangle {w*.05},{h*.04} {w*.95},{h*.82} {h*.14},{h*.14}")
    a += layer(w, h, fill("#ffffff40"), draw(f"roundrectangle {w*.07},{h*.1} {w*.93},{h*.36} {h*.1},{h*.1}"), blur=f"0x{h*.03}")
    a += fill("none", "#ffffff50", h * .025) + ["-draw", f"stroke-dasharray {h*.12} {h*.08} roundrectangle {w*.07},{h*.12} {w*.93},{h*.74} {h*.1},{h*.1}"]
    return finish(a, w, h, W, H)


def money_panel(W, H):
    w, h = S(W), S(H)
    r = h * .4
    a = canvas(w, h)
    a += layer(w, h, fill("#00000060"), draw(f"roundrectangle {w*.01},{h*.08} {w*.99},{h*.98} {r},{r}"), blur=f"0x{h*.03}")
    a += fill("#3b2414", "#f0b429", h * .07) + draw(f"roundrectangle {w*.015},{h*.05} {w*.985},{h*.9} {r},{r}")
    a += fill("#ffffff18") + draw(f"roundrectangle {w*.04},{h*.14} {w*.96},{h*.42} {r*.6},{r*.6}")
    return finish(a, w, h, W, H)


def page_panel(W, H):
    w, h = S(W), S(H)
    r = h * .1
    a = canvas(w, h)
    a += layer(w, h, fill("#00000050"), draw(f"roundrectangle {w*.01},{h*.03} {w*.99},{h*.99} {r},{r}"), blur=f"0x{h*.015}")
    a += fill("#a8693a", "#5a3414", h * .012) + draw(f"roundrectangle {w*.01},{h*.01} {w*.99},{h*.97} {r},{r}")
    a += fill("#fbf1dc", "#8a5628", h * .008) + draw(f"roundrectangle {w*.03},{h*.06} {w*.97},{h*.91} {r*.7},{r*.7}")
    return finish(a, w, h, W, H)


def sky_background(W, H, top, bottom, hills=None, clouds=True, sun=False):
    w, h = W, H
    a = ["-size", f"{w}x{h}", f"gradient:{top}-{bottom}"]
    if sun:
        # Top left: the title, the buttons and the coin balance keep the rest of the sky.
        a += layer(w, h, fill("#fff6c0"), draw(f"circle {w*.1},{h*.16} {w*.1+h*.07},{h*.16}"), blur="0x6")
    if clouds:
        for cx, cy, s in ((.15, .18, 1), (.45, .1, .7), (.7, .28, .9), (.92, .12, .6)):
            d = []
            for dx, dy, r in ((0, 0, .05), (.05, -.02, .06), (.1, 0, .05), (.05, .02, .05)):
                d += draw(f"circle {w*(cx+dx*s)},{h*(cy+dy*s)} {w*(cx+dx*s)+w*r*s},{h*(cy+dy*s)}")
            a += layer(w, h, fill("#ffffffd0"), d, blur="0x2")
    if hills:
        for i, (col, base) in enumerate(hills):
            pts = [f"0,{h}"]
            for k in range(0, 41):
                x = w * k / 40
                y = h * (base + .04 * math.sin(k * .7 + i * 2) + .02 * math.sin(k * 1.9 + i))
                pts.append(f"{x},{y}")
            pts.append(f"{w},{h}")
            a += fill(col) + draw("polygon " + " ".join(pts))
    return a


def pattern_background(W, H, base, dots, top_glow="#ffffff30"):
    w, h = W, H
    a = canvas(w, h, base)
    step = h / 9
    for j in range(10):
        for i in range(int(w / step) + 2):
            x = i * step + (step / 2 if j % 2 else 0)
            y = j * step
            a += fill(dots) + draw(f"circle {x},{y} {x+step*.12},{y}")
    a += ["(", "-size", f"{w}x{h}", "gradient:#ffffff40-#00000030", ")", "-compose", "over", "-composite"]
    return a


def strip(W, H, top, bottom, line=None, grass=False):
    w, h = W, H
    a = ["-size", f"{w}x{h}", f"gradient:{top}-{bottom}"]
    if line:
        a += fill(line) + draw(f"rectangle 0,0 {w},{h*.08}")
    if grass:
        a += fill("#8ad866") + draw(f"rectangle 0,0 {w},{h*.1}")
        for i in range(0, int(w / 24) + 1):
            x = i * 24
            a += fill("#5aa83a") + draw(f"polygon {x},{h*.1} {x+6},{h*.28} {x+12},{h*.1}")
    return a


def pointing_hand(W, H):
    """The guide's hand: a glove-white hand pointing up, its fingertip at the top middle."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#ffffff", OUTLINE, w * .035)
    a += draw(f"roundrectangle {w*.40},{h*.04} {w*.60},{h*.62} {w*.1},{w*.1}")       # the pointing finger
    a += draw(f"roundrectangle {w*.22},{h*.42} {w*.86},{h*.96} {w*.16},{w*.16}")     # the fist
    a += draw(f"roundrectangle {w*.08},{h*.50} {w*.34},{h*.78} {w*.12},{w*.12}")     # the thumb
    a += fill("none", OUTLINE, w * .025)
    a += draw(f"line {w*.60},{h*.60} {w*.82},{h*.60}") + draw(f"line {w*.60},{h*.75} {w*.82},{h*.75}")
    return finish(a, w, h, W, H)
