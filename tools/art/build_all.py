#!/usr/bin/env python3
"""Draws every picture of the game into CONTENT/pictures (default: the repository's content).

  python3 tools/art/build_all.py [CONTENT_DIR] [PICTURE...]

With PICTUREs (paths under pictures/, like customers/bubble.png) only those are drawn again.

Sizes keep each picture's shape as the scenes show it, at about two pixels per screen pixel.
"""
import os, sys, subprocess, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import *

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")
ONLY = set(sys.argv[2:])
P = lambda p: os.path.join(OUT, "pictures", p)

PEOPLE = {
    1: dict(skin="#f2c49b", shirt="#3b82c4", hair="#5a3a22"),
    2: dict(skin="#c98d5e", shirt="#d8543c", hair="#1e1410", hat="#f2c230"),
    3: dict(skin="#ffdcc2", shirt="#5fb84a", hair="#d8a040"),
}

def build():
    jobs = {
        # customers and dining room
        "customers/bar_bg.png": bar(256, 28, None, back=True),
        "customers/bar_fg.png": bar(256, 20, "#4cd964"),
        "customers/bubble.png": bubble(288, 231),
        "customers/buy_button.png": button(168, 60, None, "#f39c12", "#9a5a00"),
        "customers/candy.png": candy(64, 64),
        "customers/candy_jar.png": candy_jar(120, 146),
        "customers/plate.png": plate(192, 48),
        "customers/trash_closed.png": trash_bin(120, 156, False),
        "customers/trash_open.png": trash_bin(120, 156, True),
        # kitchen
        "kitchen/bun_bottom.png": bun_bottom(192, 48),
        "kitchen/puff.png": puff(128, 128),
        "kitchen/bun_top.png": bun_top(192, 64),
        "kitchen/cheese.png": cheese(192, 48),
        "kitchen/lettuce.png": lettuce(192, 48),
        "kitchen/tomato.png": tomato(192, 48),
        "kitchen/patty_raw.png": patty_raw(192, 48),
        "kitchen/patty_cooked.png": patty_cooked(192, 48),
        "kitchen/patty_burning.png": patty_burning(192, 48),
        "kitchen/patty_burnt.png": patty_burnt(192, 48),
        "kitchen/cola.png": cup(80, 120, "#d9342b", "#ffffff"),
        "kitchen/coffee_cup.png": mug(80, 120, False),
        "kitchen/coffee_ready.png": mug(80, 120, True),
        "kitchen/coffee_maker.png": coffee_maker(168, 216),
        "kitchen/counter.png": counter(1424, 256),
        "kitchen/crate.png": crate(132, 108),
        "kitchen/grill.png": grill(288, 96),
        # status lights: each state its own icon as well as its own tint (the scene's materials)
        "kitchen/light_ring.png": status_light(64, 64, "ring"),
        "kitchen/light_tick.png": status_light(64, 64, "tick"),
        "kitchen/light_cross.png": status_light(64, 64, "cross"),
        "kitchen/light_hourglass.png": status_light(64, 64, "hourglass"),
        # short-lived signs over a thing (CueBadge): what a sound says, shown as well
        "level/cue_ready.png": cue_badge(96, 96, "ready"),
        "level/cue_warning.png": cue_badge(96, 96, "warning"),
        "level/cue_wrong.png": cue_badge(96, 96, "wrong"),
        "level/cue_angry.png": cue_badge(96, 96, "angry"),
        "level/cue_arrived.png": cue_badge(96, 96, "arrived"),
        "kitchen/pour.png": pour(12, 64),
        # level
        "level/button_menu.png": button(216, 80, None, "#3d8fe0", "#1a4f8a"),
        "level/button_next.png": button(216, 80, None, "#3db34a", "#1f6f2a"),
        "level/button_restart.png": button(216, 80, None, "#f39c12", "#9a5a00"),
        "level/button_resume.png": button(256, 72, None, "#3db34a", "#1f6f2a"),
        "level/end_panel.png": wood_panel(512, 384),
        "level/pause_panel.png": wood_panel(368, 496, header=0.24),
        "level/hud_plate.png": hud_plate(256, 88),
        "level/icon_clock.png": clock_icon(64, 64),
        "level/icon_coin.png": coin(64, 64),
        "level/icon_goal.png": goal_icon(64, 64),
        "level/pause_button.png": round_button(80, 80, lambda w, h: [], "#f39c12", "#9a5a00"),
        "level/result_win.png": result_picture(400, 120, True),
        "level/result_lose.png": result_picture(400, 120, False),
        "level/upgrade_blender.png": upgrade_blender(96, 96),
        "level/upgrade_sauce_rack.png": upgrade_sauce_rack(96, 96),
        "level/upgrade_spice_shelf.png": upgrade_spice_shelf(96, 96),
        "level/restaurant.png": background(1280, 720),
        # screens
        "screens/arrow.png": round_button(112, 112, lambda w, h: [], "#3d8fe0", "#1a4f8a"),
        "screens/button_music.png": round_button(112, 112, note_symbol, "#9a6ad6", "#5a3494"),
        "screens/button_sound.png": round_button(112, 112, speaker_symbol, "#3d8fe0", "#1a4f8a"),
        # the two buttons at 50 % and at 0 % (struck through): the level shows without colour
        "screens/button_music_50.png": round_button(112, 112, note_symbol_at(50), "#9a6ad6", "#5a3494"),
        "screens/button_music_0.png": round_button(112, 112, note_symbol_at(0), "#9a6ad6", "#5a3494"),
        "screens/button_sound_50.png": round_button(112, 112, speaker_symbol_at(50), "#3d8fe0", "#1a4f8a"),
        "screens/button_sound_0.png": round_button(112, 112, speaker_symbol_at(0), "#3d8fe0", "#1a4f8a"),
        "screens/button_language.png": round_button(112, 112, globe_symbol, "#3db34a", "#1f6f2a"),
        "screens/lock_row.png": lock_row(192, 64),
        "screens/back_button.png": button(224, 82, None, "#d2392e", "#7a1a10"),
        "screens/bg_menu.png": sky_background(1024, 576, "#ffd89a", "#f2a65a", clouds=False, sun=True,
                                              hills=[("#e8955033", .55)]),
        "screens/bg_map.png": sky_background(1024, 576, "#7cc8f5", "#d4efff", hills=[("#8fd16a", .72), ("#6fbf4a", .8)]),
        "screens/bg_shop.png": pattern_background(1024, 576, "#a58bd6", "#b8a2e2"),
        "screens/bg_coins.png": pattern_background(1024, 576, "#ffe08a", "#ffeaa8"),
        "screens/floor_menu.png": strip(1024, 80, "#a8623a", "#6e3a1e", line="#c98b5a"),
        "screens/floor_shop.png": strip(1024, 80, "#6f5a9a", "#4a3a70", line="#8a76b8"),
        "screens/floor_coins.png": strip(1024, 80, "#e0a030", "#b07010", line="#f0c060"),
        "screens/ground_map.png": strip(1024, 80, "#6cbf48", "#3f8a28", grass=True),
        "screens/bun_bottom.png": bun_bottom(208, 48),
        "screens/bun_top.png": bun_top(216, 76),
        "screens/cheese.png": cheese(256, 24),
        "screens/lettuce.png": lettuce(256, 26),
        "screens/patty.png": patty_cooked(256, 46),
        "screens/cup.png": mug_front(128, 160),
        "screens/coffee.png": coffee_top(104, 24),
        "screens/button_free_play.png": button(400, 96, None, "#3db34a", "#1f6f2a"),
        "screens/button_career.png": button(400, 96, None, "#3d8fe0", "#1a4f8a"),
        "screens/button_shop.png": button(400, 96, None, "#f39c12", "#9a5a00"),
        "screens/button_coins.png": button(400, 96, None, "#e8b923", "#8a6a00"),
        "screens/coin.png": coin(80, 80),
        "level/guide_hand.png": pointing_hand(128, 160),
        "screens/coin_pack_1.png": card(256, 256, "#ffe9a8", "#c49a2a"),
        "screens/coin_pack_2.png": card(256, 256, "#ffd56a", "#b8861a", lambda w, h: rays(w, h)),
        "screens/coin_pack_3.png": card(256, 256, "#ffb830", "#a86400", lambda w, h: rays(w, h, "#ffffff40")),
        "screens/level_button.png": level_tile(192, 192),
        "screens/money_panel.png": money_panel(320, 80),
        "screens/page_panel.png": page_panel(700, 350),
        "screens/price_button.png": button(224, 52, None, "#3db34a", "#1f6f2a"),
        "screens/shop_item_1.png": card(256, 256, "#e8743a", "#8a3a14"),
        "screens/shop_item_2.png": card(256, 256, "#3aa0c0", "#1a5a70"),
        "screens/shop_item_3.png": card(256, 256, "#9a6ad6", "#5a3494"),
        "screens/stars_0.png": stars_row(192, 64, 0),
        "screens/stars_1.png": stars_row(192, 64, 1),
        "screens/stars_2.png": stars_row(192, 64, 2),
        "screens/stars_3.png": stars_row(192, 64, 3),
        "screens/title_plate.png": ribbon(560, 96),
    }
    for n, look in PEOPLE.items():
        for mood in ("calm", "impatient", "pleased", "angry"):
            jobs[f"customers/customer_{n}_{mood}.png"] = customer(168, 246, mood=mood, **look)
    unknown = ONLY - set(jobs) - {f"customers/product_{pid}.png" for pid in PRODUCTS}
    if unknown:
        sys.exit("build_all.py: no such picture: " + ", ".join(sorted(unknown)))
    for path, args in jobs.items():
        if not ONLY or path in ONLY:
            im(args + ["-strip", "-define", "png:compression-level=9"], P(path))
    if not ONLY or any(p.startswith("customers/product_") for p in ONLY):
        build_products()


# Order pictures: the product's stack, bottom first, as the kitchen would build it.
PRODUCTS = {1: [1, 2, 6], 2: [1, 2, 3, 6], 3: [1, 4, 5, 6], 4: [1, 2, 3, 4, 6], 5: [1, 2, 3, 2, 5, 6]}
LAYER = {1: ("bun_bottom", .30), 2: ("patty_cooked", .24), 3: ("cheese", .16), 4: ("lettuce", .16), 5: ("tomato", .18), 6: ("bun_top", .42)}


def build_products():
    W, H = 192, 96
    tmp = tempfile.mkdtemp()
    for pid, stack in PRODUCTS.items():
        total = sum(LAYER[i][1] for i in stack)
        scale = min(1.0, .96 / (total * .8))
        args = canvas(W, H)
        y = H * .98
        for k, ingredient in enumerate(stack):
            name, height = LAYER[ingredient]
            lh = H * height * scale
            lw = W * .8 if name != "bun_top" else W * .78
            f = os.path.join(tmp, f"{name}.png")
            if not os.path.exists(f):
                im(globals()[name](192, 48 if name != "bun_top" else 64), f)
            top = y - lh
            args += ["(", f, "-resize", f"{int(lw)}x{max(4,int(lh))}!", ")", "-geometry", f"+{int((W-lw)/2)}+{int(top)}", "-composite"]
            y = top + lh * .2
        im(args + ["-strip"], P(f"customers/product_{pid}.png"))


def mug_front(W, H):
    """The menu's coffee cup: an open mug whose coffee is drawn by the scene at its rim."""
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("none", "#e8e8e8", w * .08) + draw(f"ellipse {w*.84},{h*.5} {w*.12},{h*.16} -90,90")
    a += fill("none", OUTLINE, w * .015) + draw(f"ellipse {w*.84},{h*.5} {w*.16},{h*.2} -90,90")
    a += layer(w, h, fill("#fafafa", OUTLINE, w * .025),
               draw(f"path 'M {w*.06},{h*.1} L {w*.84},{h*.1} L {w*.78},{h*.9} Q {w*.45},{h*.99} {w*.12},{h*.9} Z'"))
    a += fill("#e05a3a") + draw(f"polygon {w*.1},{h*.5} {w*.8},{h*.5} {w*.79},{h*.6} {w*.11},{h*.6}")
    a += fill("#ffffff90") + draw(f"polygon {w*.14},{h*.16} {w*.22},{h*.16} {w*.24},{h*.84} {w*.19},{h*.84}")
    a += fill("#ececec", OUTLINE, w * .02) + draw(f"ellipse {w*.45},{h*.1} {w*.39},{h*.06} 0,360")
    return finish(a, w, h, W, H)


def coffee_top(W, H):
    w, h = S(W), S(H)
    a = canvas(w, h)
    a += fill("#6b3a1e", "#3a1c0a", h * .06) + draw(f"ellipse {w*.5},{h*.5} {w*.48},{h*.44} 0,360")
    a += fill("#c78d5a") + draw(f"ellipse {w*.42},{h*.42} {w*.18},{h*.14} 0,360")
    a += fill("#e8c49a") + draw(f"ellipse {w*.4},{h*.4} {w*.07},{h*.06} 0,360")
    return finish(a, w, h, W, H)


if __name__ == "__main__":
    build()
