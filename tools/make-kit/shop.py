"""Atlas/Shop: the shop's cards and pictures (the VIP cards, their ribbon, the glow behind the
goods, the no-adverts sign, the free-hint picture and the growing piles of hint bulbs)."""
import math
import re

import icons
from kit import COLOURS, Svg, n, outlined, shine, star_points
from ui import ribbon


def place(s, picture, x, y, size, angle=0):
    """Draws another kit picture (a 128-unit icon) inside this one, size wide, centred at (x, y)."""
    tag = "p%d_" % len(s.body)
    inner = "".join(picture.defs) + "".join(picture.body)
    inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (tag, m.group(1)), inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (tag, m.group(1)), inner)
    k = size / picture.w
    tr = "translate(%s %s) rotate(%s) scale(%s) translate(%s %s)" % (
        n(x), n(y), n(angle), "%.4g" % k, n(-picture.w / 2), n(-picture.h / 2))
    s.add('<g transform="%s">%s</g>' % (tr, inner))


def vip_card(face, light, dark, outline):
    """A rich card for the VIP offers: a gold rim around a deep glossy face with soft sparkles."""
    w, h = 300, 300
    s = Svg(w, h)
    gold = COLOURS["gold"]
    s.rect(0, 0, w, h, gold[3], 56)
    s.rect(0, 0, w, h - 8, s.vgrad([gold[1], gold[0], gold[2]], 0, h), 56)
    s.rect(14, 14, w - 28, h - 36, outline, 44)
    s.rect(18, 18, w - 36, h - 44, s.vgrad([light, face, dark], 18, h - 26), 40)
    s.rect(60, 26, w - 120, 14, "#ffffff", 7, ' opacity="0.35"')
    return s, [80, 80, 80, 80]


def card_vip():
    return vip_card("#8a5ae8", "#b28cff", "#5e34b0", "#4a2590")


def card_best():
    return vip_card("#ff8a3d", "#ffb86a", "#d9541c", "#a8400f")


def ribbon_vip():
    return ribbon("red", "gold", 560, 150, 48, 124, [84, 56, 84, 64])


def light():
    """The glow behind the goods: soft rays and a warm halo, transparent at the edge."""
    size = 400
    c = size / 2
    s = Svg(size, size)
    s.circle(c, c, c, s.rgrad([(0, "#fff4b0", 0.95), (0.45, "#ffd85a", 0.55), (1, "#ffc83a", 0)], c, c, c))
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        r = c * 0.96
        s.poly([(c, c), (c + r * math.cos(a0), c + r * math.sin(a0)), (c + r * math.cos(a1), c + r * math.sin(a1))],
               "#fff6c8", ' opacity="0.35"')
    for x, y, r in ((70, 90, 14), (330, 110, 11), (320, 320, 13), (90, 300, 9)):
        s.poly(star_points(x, y, r * 1.8, r * 0.45, 4), "#ffffff", ' opacity="0.85"')
    return s, None


def glow():
    """A faint light behind the top of the page."""
    size = 512
    c = size / 2
    s = Svg(size, size)
    s.circle(c, c, c, s.rgrad([(0, "#6fb8d8", 0.55), (0.6, "#3f86a8", 0.25), (1, "#2d6f8f", 0)], c, c, c))
    return s, None


def no_ads():
    """The no-adverts sign: a video badge under a red ring with a bar across."""
    s = Svg(128, 128)
    red = COLOURS["red"]
    place(s, icons.ad(), 64, 64, 104)
    ring = "M64 8A56 56 0 1 1 63.9 8ZM64 22A42 42 0 1 0 64.1 22Z"
    s.path(ring, red[3], ' fill-rule="evenodd" stroke="%s" stroke-width="6"' % red[3])
    s.path(ring, s.vgrad([red[1], red[0], red[2]], 8, 120), ' fill-rule="evenodd"')
    s.stroke("M28 28L100 100", red[3], 22)
    s.stroke("M28 28L100 100", red[0], 12)
    shine(s, 36, 28, 10, 5, -40, 0.7)
    return s, None


def free():
    """The free hint: a bulb with a video badge."""
    s = Svg(300, 240)
    place(s, light_small(), 150, 120, 230)
    place(s, icons.hint(), 140, 118, 190)
    place(s, icons.ad(), 232, 176, 100, -8)
    return s, None


def light_small():
    pic, _ = light()
    return pic


# Bulbs in a pile, back row first: (x, y, size, angle) on a 300 x 240 picture.
PILES = {
    "pile1": [(104, 140, 130, -14), (196, 140, 130, 12), (150, 112, 150, 0)],
    "pile2": [(70, 160, 110, -20), (230, 160, 110, 18), (115, 120, 120, -8), (190, 118, 120, 10),
              (150, 150, 140, 0)],
    "pile3": [(60, 170, 100, -22), (240, 170, 100, 20), (95, 112, 110, -12), (205, 112, 110, 14),
              (150, 84, 120, 4), (105, 170, 120, -6), (195, 170, 120, 8), (150, 150, 136, 0)],
}


def pile(spots):
    s = Svg(300, 240)
    s.ellipse(150, 222, 130, 16, "#4a2f1b", ' opacity="0.18"')
    for x, y, size, angle in spots:
        place(s, icons.hint(), x, y, size, angle)
    return s


def pile_chest():
    """The biggest pack: an open chest spilling bulbs."""
    s = Svg(300, 240)
    wood, gold = COLOURS["ribbon"], COLOURS["gold"]
    s.ellipse(150, 226, 138, 14, "#4a2f1b", ' opacity="0.2"')
    # The lid, open behind.
    s.path("M52 92C52 40 248 40 248 92Z", s.vgrad(["#c8864a", "#8a5328"], 40, 92), outlined("#5e3515", 8))
    for x, y, size, angle in ((80, 88, 100, -18), (220, 88, 100, 16), (118, 62, 110, -6), (184, 62, 110, 8),
                              (150, 80, 120, 0)):
        place(s, icons.hint(), x, y, size, angle)
    s.rect(40, 110, 220, 110, s.vgrad(["#d9935a", "#a8652f", "#8a5328"], 110, 220), 18, outlined("#5e3515", 9))
    s.rect(40, 136, 220, 18, gold[0], 4, outlined(gold[3], 6))
    s.rect(128, 124, 44, 54, s.vgrad([gold[1], gold[0], gold[2]], 124, 178), 10, outlined(gold[3], 6))
    s.circle(150, 150, 7, "#5e3515")
    s.rect(60, 166, 180, 10, "#ffffff", 5, ' opacity="0.18"')
    for x, y in ((60, 60), (250, 50), (270, 120)):
        s.poly(star_points(x, y, 16, 4, 4), "#fff4b0", outlined(gold[3], 3))
    return s


SHOP = {
    "cardVip": card_vip, "cardBest": card_best, "ribbonVip": ribbon_vip,
    "light": light, "glow": glow, "noAds": no_ads, "free": free,
    "pile1": lambda: (pile(PILES["pile1"]), None), "pile2": lambda: (pile(PILES["pile2"]), None),
    "pile3": lambda: (pile(PILES["pile3"]), None), "pile4": lambda: (pile_chest(), None),
}
