"""Atlas/Level (result art) and Atlas/Guide (the tutorial's hand, bubble and arrow)."""
import math

from kit import COLOURS, Svg, glossy, n, outlined, shine, star_points
import ui


def rays():
    s = Svg(1024, 1024)
    c = 512
    glow = s.rgrad([(0, "#fffbe6", 0.95), (0.35, "#ffe480", 0.7), (1, "#ffc83a", 0)], c, c, 512)
    count = 16
    for i in range(count):
        a0 = math.radians(i * 360 / count - 6)
        a1 = math.radians(i * 360 / count + 6)
        r = 520
        s.poly([(c, c), (c + r * math.cos(a0), c + r * math.sin(a0)), (c + r * math.cos(a1), c + r * math.sin(a1))],
               glow)
    s.circle(c, c, 300, s.rgrad([(0, "#fffbe6", 0.9), (1, "#ffe480", 0)], c, c, 300))
    return s, None


def spot_glow():
    s = Svg(256, 256)
    s.circle(128, 128, 128, s.rgrad([(0, "#fff6c0", 1), (0.45, "#ffe480", 0.75), (1, "#ffc83a", 0)], 128, 128, 128))
    return s, None


def trophy():
    gold = COLOURS["gold"]
    s = Svg(256, 256)
    o = outlined(gold[3], 14)
    # Handles behind the cup.
    for d in ("M70 70C20 66 22 132 84 138", "M186 70C236 66 234 132 172 138"):
        s.stroke(d, gold[3], 30)
        s.stroke(d, gold[0], 14)
    s.rect(112, 150, 32, 46, glossy(s, "gold", 150, 196), 8, o)
    s.path("M58 44H198V86C198 130 168 160 128 160C88 160 58 130 58 86Z", glossy(s, "gold", 44, 160), o)
    s.rect(58, 40, 140, 22, gold[1], 11, o)
    s.rect(70, 196, 116, 40, "#c86a3a", 14, outlined("#8a4525", 14))
    s.rect(92, 206, 72, 12, "#ffd36a", 6, outlined(gold[3], 6))
    s.poly(star_points(128, 100, 34, 15), "#fff3b0", outlined("#e0a01a", 8))
    s.add('<path d="M78 70C78 100 88 124 104 138" fill="none" stroke="#ffffff" stroke-width="12" '
          'stroke-linecap="round" opacity="0.55"/>')
    return s, None


def heart_broken():
    red = COLOURS["red"]
    s = Svg(256, 256)
    crack = [(64, 30), (56, 52), (70, 66), (54, 84), (66, 100), (64, 114)]
    left = "M64 114C48 102 12 78 12 46C12 28 25 16 41 16C51 16 59 21 64 30 " + " ".join(
        "L%s %s" % (n(x), n(y)) for x, y in crack[1:]) + "Z"
    right = "M64 30C69 21 77 16 87 16C103 16 116 28 116 46C116 78 80 102 64 114 " + " ".join(
        "L%s %s" % (n(x), n(y)) for x, y in reversed(crack[:-1])) + "Z"
    for d, tr in ((left, "translate(14 38) scale(1.75) rotate(-10 64 64)"),
                  (right, "translate(18 38) scale(1.75) rotate(10 64 64)")):
        s.add('<g transform="%s">' % tr)
        s.path(d, glossy(s, "red", 16, 114), outlined(red[3], 6))
        s.add("</g>")
    shine(s, 78, 92, 18, 11, -35, 0.7)
    # Tears of the fall: small drops.
    for x, y in ((40, 224), (214, 220)):
        s.path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            x, y - 22, x + 14, y - 4, x + 10, y + 8, x, y + 8, x - 10, y + 8, x - 14, y - 4, x, y - 22),
            "#7fcaff", outlined("#1f6fb8", 5))
    return s, None


def confetti(kind):
    s = Svg(64, 64)
    if kind == 1:
        blue = COLOURS["blue"]
        s.rect(20, 6, 24, 52, glossy(s, "blue", 6, 58), 6, outlined(blue[3], 4) + ' transform="rotate(20 32 32)"')
    elif kind == 2:
        pink = COLOURS["pink"]
        d = "M10 40C18 20 26 20 32 32S46 44 54 24"
        s.stroke(d, pink[3], 16)
        s.stroke(d, pink[0], 8)
    else:
        gold = COLOURS["gold"]
        s.poly(star_points(32, 34, 28, 13), glossy(s, "gold", 6, 60), outlined(gold[3], 4))
    return s, None


def hand(pressing):
    """The tutorial's pointing hand; its fingertip is at the top, a quarter in from the left
    (view box 200 x 240: tip (62, 8) up, (62, 30) pressing)."""
    skin, shade, out = "#ffd9b8", "#f4b98e", "#9a5a34"
    s = Svg(200, 240)
    o = outlined(out, 9)
    dy = 22 if pressing else 0
    if pressing:
        for d in ("M30 30L14 18", "M94 30L110 18", "M22 56L6 56"):
            s.stroke(d, COLOURS["gold"][3], 12)
            s.stroke(d, COLOURS["gold"][1], 5)
    top = 8 + dy
    # Curled fingers behind the palm.
    for y in (104, 136, 166):
        s.rect(112, y + dy * 0.5, 56, 40, skin, 20, o)
    # Palm and the back of the hand.
    s.path("M40 %s C40 %s 60 %s 96 %s L148 %s C170 %s 176 %s 168 228 L72 234 C48 234 36 %s 40 %s Z" % (
        n(140 + dy * 0.5), n(116 + dy * 0.5), n(104 + dy * 0.5), n(104 + dy * 0.5), n(108 + dy * 0.5),
        n(118 + dy * 0.5), n(200), n(200), n(140 + dy * 0.5)), skin, o)
    s.stroke("M150 %sC160 %s 162 %s 156 %s" % (n(196 + dy * 0.3), n(204), n(214), n(222)), shade, 8)
    # The pointing finger.
    length = 118 - dy
    s.rect(41, top, 44, length + 30, skin, 22, o)
    s.rect(50, top + 10, 10, 30, "#ffffff", 5, ' opacity="0.6"')
    # Thumb across the front.
    s.path("M40 %s C20 %s 22 %s 52 %s L98 %s C112 %s 110 %s 96 %s L62 %s Z" % (
        n(150 + dy * 0.5), n(160 + dy * 0.5), n(196), n(196), n(180), n(174), n(156 + dy * 0.3),
        n(156 + dy * 0.3), n(158 + dy * 0.4)), skin, o)
    # The sleeve's cuff.
    s.rect(58, 214, 124, 26, glossy(s, "blue", 214, 240), 10, outlined(COLOURS["blue"][3], 8))
    return s, None


def bubble():
    cream = COLOURS["cream"]
    s = Svg(220, 170)
    out = "#d9a460"
    # The tail sits in the lower left border, so stretching the middle leaves it alone.
    s.poly([(18, 118), (46, 118), (8, 164)], out, outlined(out, 10))
    s.rect(0, 0, 220, 140, out, 46)
    s.rect(8, 8, 204, 124, cream[0], 38)
    s.poly([(22, 120), (44, 120), (16, 152)], cream[0], outlined(cream[0], 2))
    s.rect(40, 16, 140, 10, "#ffffff", 5, ' opacity="0.8"')
    return s, [48, 48, 48, 48]


def guide_arrow():
    """A fat arrow pointing down (rotate it to point elsewhere)."""
    orange = COLOURS["orange"]
    s = Svg(160, 200)
    p = [(52, 10), (108, 10), (108, 96), (146, 96), (80, 188), (14, 96), (52, 96)]
    s.poly(p, glossy(s, "orange", 10, 188), outlined(orange[3], 12))
    s.rect(62, 20, 14, 70, "#ffffff", 7, ' opacity="0.45"')
    return s, None


LEVEL = {
    "rays": rays, "ribbonWin": ui.ribbon_win, "ribbonFail": ui.ribbon_fail, "trophy": trophy,
    "heartBroken": heart_broken, "confetti1": lambda: confetti(1), "confetti2": lambda: confetti(2),
    "confetti3": lambda: confetti(3), "spotGlow": spot_glow,
}
GUIDE = {"hand1": lambda: hand(False), "hand2": lambda: hand(True), "bubble": bubble, "arrow": guide_arrow}
