"""bgHome: the home screen's picture, a cosy study at dusk (1080 x 1920, no text).

The middle band (y 700..1500) stays calm for the title and the play button. A few props are the
committed emoji pictures (content/Art/Emoji, MIT), inlined with their gradients renamed.
"""
import os
import re

from kit import COLOURS, Svg, n, star_points

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EMOJI = os.path.join(ROOT, "content", "Art", "Emoji")


USED = []  # the emoji pictures bgHome inlines, for the atlas's CREDITS


def emoji(s, name, x, y, size, flip=False):
    """Inlines an emoji picture (a 32-unit view box) with its top-left at (x, y), size wide."""
    with open(os.path.join(EMOJI, name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    if name not in USED:
        USED.append(name)
    inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", text.strip())
    tag = "e%d_" % len(s.body)
    inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (tag, m.group(1)), inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (tag, m.group(1)), inner)
    k = size / 32
    tr = "translate(%s %s) scale(%s %s)" % (n(x + (size if flip else 0)), n(y), "%.4g" % (-k if flip else k),
                                             "%.4g" % k)
    s.add('<g transform="%s">%s</g>' % (tr, inner))


def bg_home():
    W, H = 1080, 1920
    s = Svg(W, H)
    # Wall: warm, with soft wallpaper stripes and a darker top.
    s.rect(0, 0, W, H, s.vgrad(["#f3b878", "#ffd9a0", "#ffe2b0"], 0, 1500))
    for x in range(0, W, 120):
        s.rect(x + 30, 0, 60, 1500, "#fff1d0", 0, ' opacity="0.35"')
    s.rect(0, 0, W, 160, s.vgrad([(0, "#b8703a", 0.5), (1, "#b8703a", 0)], 0, 160))
    # Picture rail.
    s.rect(0, 1180, W, 26, "#c8864a")
    s.rect(0, 1180, W, 8, "#e0a266")
    s.rect(0, 1206, W, 300, s.vgrad(["#e8a468", "#f0b47a"], 1206, 1506))
    for x in range(40, W, 200):
        s.rect(x, 1236, 160, 240, "#ffffff", 22, ' opacity="0.12"')
    # Window with the evening outside.
    wx, wy, ww, wh = 250, 230, 580, 700
    s.rect(wx - 26, wy - 26, ww + 52, wh + 52, "#8a5328", 48)
    s.rect(wx - 18, wy - 18, ww + 36, wh + 36, "#c8864a", 42)
    s.rect(wx, wy, ww, wh, s.vgrad(["#173f5a", "#2d6f8f", "#f0a070"], wy, wy + wh), 26)
    for cx, cy, r in ((330, 330, 14), (700, 300, 10), (560, 400, 8), (420, 470, 9), (760, 520, 7)):
        s.poly(star_points(cx, cy, r * 1.8, r * 0.5, 4), "#fff4dc", ' opacity="0.9"')
    s.circle(690, 380, 110, s.rgrad([(0, "#fff4dc", 0.5), (1, "#fff4dc", 0)], 690, 380, 110))
    s.circle(690, 380, 56, "#fff4dc")
    for cx, cy, r in ((672, 364, 12), (708, 396, 9), (700, 356, 6)):
        s.circle(cx, cy, r, "#f0dcb4")
    s.path("M%s %sC400 760 500 700 620 760S800 720 %s 740V%sH%sZ" % (wx, 800, wx + ww, wy + wh, wx), "#3f7a8c")
    s.path("M%s 860C360 820 460 830 560 860S760 840 %s 820V%sH%sZ" % (wx, wx + ww, wy + wh, wx), "#2d5f7a")
    for x, h in ((300, 150), (350, 110), (760, 170), (800, 120)):
        s.poly([(x, wy + wh - 40 - h), (x - 34, wy + wh - 30), (x + 34, wy + wh - 30)], "#1f4f6b")
    s.rect(wx + ww / 2 - 12, wy, 24, wh, "#c8864a")
    s.rect(wx, wy + wh * 0.45 - 12, ww, 24, "#c8864a")
    s.rect(wx + ww / 2 - 12, wy, 8, wh, "#e0a266")
    s.rect(wx - 40, wy + wh + 10, ww + 80, 34, "#a8683a", 12)
    s.rect(wx - 40, wy + wh + 10, ww + 80, 12, "#e0a266", 6)
    # Curtains.
    red = COLOURS["red"]
    for side in (0, 1):
        def X(x):
            return x if side == 0 else W - x
        d = "M%s 170C%s 420 %s 700 %s 1010L%s 1010C%s 700 %s 420 %s 170Z" % (
            n(X(150)), n(X(200)), n(X(150)), n(X(110)), n(X(330)), n(X(280)), n(X(300)), n(X(300)))
        s.path(d, s.vgrad(["#e8465a", "#ff6a78", "#d93a4e"], 0, 0, X(120), X(330)),
               ' stroke="%s" stroke-width="10" stroke-linejoin="round"' % red[3])
        s.path("M%s 200C%s 500 %s 760 %s 1000" % (n(X(215)), n(X(240)), n(X(210)), n(X(200))), "none",
               ' stroke="#b8283a" stroke-width="8" stroke-linecap="round" opacity="0.6"')
        s.rect(X(150) - (0 if side == 0 else 180), 560, 180, 34, COLOURS["gold"][0], 17,
               ' stroke="%s" stroke-width="8"' % COLOURS["gold"][3])
    s.rect(90, 150, 900, 34, "#8a5328", 17)
    s.circle(90, 167, 30, COLOURS["gold"][0], ' stroke="%s" stroke-width="8"' % COLOURS["gold"][3])
    s.circle(990, 167, 30, COLOURS["gold"][0], ' stroke="%s" stroke-width="8"' % COLOURS["gold"][3])
    # Left wall: a shelf with books and a plant; a framed map.
    s.rect(8, 1080, 220, 28, "#8a5328", 10)
    s.rect(8, 1080, 220, 10, "#c8864a", 5)
    emoji(s, "books", 14, 960, 130)
    emoji(s, "potted-plant", 120, 960, 120)
    s.rect(30, 700, 170, 140, "#8a5328", 14)
    s.rect(42, 712, 146, 116, "#fff4dc", 8)
    emoji(s, "world-map", 52, 714, 126)
    # Right wall: a lamp and a clock.
    emoji(s, "alarm-clock", 890, 700, 130)
    # Floor: planks, a rug.
    s.rect(0, 1500, W, 420, s.vgrad(["#b06a38", "#9a5a2e"], 1500, 1920))
    s.rect(0, 1500, W, 18, "#7a4424")
    for i, y in enumerate(range(1560, 1920, 70)):
        s.rect(0, y, W, 6, "#8a4e28", 0, ' opacity="0.7"')
        for x in range((i % 2) * 180 + 90, W, 360):
            s.rect(x, y - 64, 6, 64, "#8a4e28", 0, ' opacity="0.5"')
    s.ellipse(540, 1760, 480, 120, "#6540b5")
    s.ellipse(540, 1752, 460, 108, "#9a6cf2")
    s.ellipse(540, 1752, 380, 80, "none", ' stroke="#ffc83a" stroke-width="14"')
    s.ellipse(540, 1752, 300, 56, "#8055de")
    # Armchair on the right with a sleeping cat.
    chair = COLOURS["blue"]
    s.rect(760, 1330, 300, 260, chair[3], 70)
    s.rect(770, 1340, 280, 240, s.vgrad([chair[1], chair[0]], 1340, 1580), 62)
    s.rect(720, 1500, 380, 170, chair[3], 60)
    s.rect(730, 1508, 360, 150, s.vgrad([chair[0], chair[2]], 1508, 1658), 54)
    s.rect(700, 1450, 90, 230, chair[3], 44)
    s.rect(708, 1458, 74, 214, chair[0], 37)
    s.rect(780, 1670, 24, 60, "#7a4424", 8)
    s.rect(1020, 1670, 24, 60, "#7a4424", 8)
    emoji(s, "cat", 830, 1400, 170)
    # Side table on the left with a cup and a magnifying glass: this is a finding game.
    s.ellipse(170, 1530, 150, 28, "#8a5328")
    s.ellipse(170, 1522, 150, 26, "#c8864a")
    s.rect(150, 1540, 40, 170, "#8a5328", 10)
    s.ellipse(170, 1712, 80, 16, "#7a4424")
    emoji(s, "hot-beverage", 80, 1430, 100)
    emoji(s, "magnifying-glass-tilted-left", 170, 1420, 110)
    emoji(s, "teddy-bear", 20, 1600, 170)
    # Lamp light over everything: a warm pool at the upper right.
    s.circle(900, 560, 500, s.rgrad([(0, "#fff3c0", 0.35), (1, "#fff3c0", 0)], 900, 560, 500))
    return s, None
