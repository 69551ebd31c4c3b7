"""The icons of Atlas/UIMain: 128 x 128, each with its own outline so it reads on any background."""
import math

from kit import COLOURS, HEART, ICON, INK, LINE, Glyph, Svg, glossy, n, outlined, shine, star_points


def icon():
    return Svg(ICON, ICON)


def close():
    s = icon()
    Glyph(s, "red", 24).line("M38 38L90 90").line("M90 38L38 90").draw()
    return s


def tick():
    s = icon()
    Glyph(s, "green", 24).line("M28 66L54 92L102 36").draw()
    return s


def plus():
    s = icon()
    Glyph(s, "green", 26).line("M64 26V102").line("M26 64H102").draw()
    return s


def arrow(colour, right):
    s = icon()
    g = Glyph(s, colour, 22)
    if right:
        g.line("M26 64H76").polygon([(66, 28), (106, 64), (66, 100)])
    else:
        g.line("M102 64H52").polygon([(62, 28), (22, 64), (62, 100)])
    g.draw(highlight=False)
    light = COLOURS[colour][1]
    s.stroke("M%s 59H%s" % ((34, 70) if right else (94, 58)), light, 6)
    return s


def skip():
    s = icon()
    fill, light, _, outline = COLOURS["orange"]
    face = glossy(s, "orange", 30, 98)
    for x in (20, 62):
        s.poly([(x, 30), (x + 46, 64), (x, 98)], face, outlined(outline, 10))
        s.stroke("M%s 44L%s 58" % (x + 8, x + 24), light, 6, ' opacity="0.9"')
    return s


def retry():
    s = icon()
    cx, cy, r = 64, 68, 33
    a0, a1 = math.radians(-40), math.radians(230)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    arc = "M%s %sA%s %s 0 1 0 %s %s" % (n(p1[0]), n(p1[1]), r, r, n(p0[0]), n(p0[1]))
    # The head at the arc's start end, pointing along the circle (clockwise on screen).
    t = (-math.sin(a0), math.cos(a0))         # clockwise tangent at a0
    o = (math.cos(a0), math.sin(a0))          # outward normal
    tip = (p0[0] - t[0] * 26, p0[1] - t[1] * 26)
    head = [(p0[0] + o[0] * 24 + t[0] * 4, p0[1] + o[1] * 24 + t[1] * 4), tip,
            (p0[0] - o[0] * 24 + t[0] * 4, p0[1] - o[1] * 24 + t[1] * 4)]
    g = Glyph(s, "green", 20)
    g.line(arc).polygon(head)
    g.draw(highlight=False)
    return s


def heart(colour="red"):
    s = icon()
    outline = COLOURS[colour][3]
    s.path(HEART, glossy(s, colour, 16, 114), outlined(outline, LINE + 1))
    shine(s, 36, 38, 13, 8, -35, 0.75 if colour == "red" else 0.55)
    return s


def star(colour="gold"):
    s = icon()
    outline = COLOURS[colour][3]
    p = star_points(64, 70, 58, 28)
    s.poly(p, glossy(s, colour, 12, 118), outlined(outline, LINE + 1))
    # A lighter upper facet gives the star some body.
    inner = star_points(64, 70, 40, 19)
    s.poly(inner[:1] + inner[-3:] + [(64, 70)], COLOURS[colour][1], ' opacity="0.55"')
    shine(s, 48, 50, 8, 5, -30, 0.8 if colour == "gold" else 0.5)
    return s


def coin_face(s, cx, cy, sx, rim_dx):
    """A gold coin seen turned: sx is the horizontal squash (0..1), rim_dx how far its edge shows."""
    fill, light, lip, outline = COLOURS["gold"]
    r = 54
    if abs(rim_dx) > 0.5:
        s.ellipse(cx + rim_dx, cy, max(r * sx, 6), r, "#e39a14", outlined(outline, LINE))
        s.rect(min(cx, cx + rim_dx), cy - r, abs(rim_dx), 2 * r, "#e39a14")
        s.add('<path d="M%s %sH%s M%s %sH%s" stroke="%s" stroke-width="%s"/>' % (
            n(min(cx, cx + rim_dx)), n(cy - r), n(max(cx, cx + rim_dx)), n(min(cx, cx + rim_dx)), n(cy + r),
            n(max(cx, cx + rim_dx)), outline, n(LINE)))
    face = s.vgrad([(0, light, 1), (0.5, fill, 1), (1, "#f0a818", 1)], cy - r, cy + r)
    s.ellipse(cx, cy, max(r * sx, 5), r, face, outlined(outline, LINE))
    if sx > 0.3:
        s.ellipse(cx, cy, 39 * sx, 39, "none", ' stroke="#e9a21a" stroke-width="6"')
        p = [(cx + (x - 64) * sx, y) for x, y in star_points(64, 66, 26, 12)]
        s.poly(p, "#ffe480", outlined("#d99412", 5))
        shine(s, cx - 28 * sx, cy - 30, 10 * sx, 6, -35, 0.8)


def coin(frame=0):
    """Frame 0..8 of a half turn (both faces alike, so nine frames loop into a spin)."""
    s = icon()
    a = math.radians(frame * 20)
    sx = abs(math.cos(a))
    rim = 9 * math.sin(a) * (1 if math.cos(a) >= 0 else -1)
    coin_face(s, 64 - rim / 2, 64, sx, rim)
    return s


def lock():
    s = icon()
    grey = COLOURS["grey"]
    s.stroke("M40 62V44A24 24 0 0 1 88 44V62", grey[3], 28)
    s.stroke("M40 62V44A24 24 0 0 1 88 44V62", grey[1], 12)
    body = glossy(s, "gold", 56, 116)
    s.rect(20, 54, 88, 62, body, 18, outlined(COLOURS["gold"][3], LINE + 1))
    s.rect(30, 62, 68, 10, "#ffffff", 5, ' opacity="0.45"')
    s.circle(64, 82, 10, INK)
    s.rect(59, 84, 10, 20, INK, 5)
    return s


def home():
    s = icon()
    blue, cream = COLOURS["blue"], COLOURS["cream"]
    s.rect(30, 52, 68, 62, cream[0], 10, outlined(blue[3], LINE))
    s.rect(54, 78, 22, 36, glossy(s, "blue", 78, 114), 8, outlined(blue[3], 7))
    s.rect(83, 24, 14, 30, blue[0], 4, outlined(blue[3], 7))
    s.poly([(14, 62), (64, 20), (114, 62)], glossy(s, "blue", 20, 62), outlined(blue[3], LINE + 1)
           + ' stroke-linecap="round"')
    s.stroke("M34 56L64 31", blue[1], 6)
    return s


def settings():
    s = icon()
    blue = COLOURS["blue"]
    teeth, r_out, r_in, cx, cy = 8, 56, 42, 64, 64
    p = []
    for i in range(teeth):
        base = i * 2 * math.pi / teeth
        for da, r in ((-0.23, r_in), (-0.15, r_out), (0.15, r_out), (0.23, r_in)):
            p.append((cx + r * math.cos(base + da), cy + r * math.sin(base + da)))
    s.poly(p, glossy(s, "blue", 8, 120), outlined(blue[3], LINE))
    s.circle(cx, cy, 19, COLOURS["cream"][0], outlined(blue[3], LINE))
    s.path("M30 44A40 40 0 0 1 52 26", "none", ' stroke="%s" stroke-width="6" stroke-linecap="round"' % blue[1])
    return s


def shop():
    s = icon()
    purple, gold = COLOURS["purple"], COLOURS["gold"]
    s.stroke("M44 50V38A20 20 0 0 1 84 38V50", purple[3], 22)
    s.stroke("M44 50V38A20 20 0 0 1 84 38V50", purple[1], 8)
    s.path("M24 46H104L110 106Q111 116 100 116H28Q17 116 18 106Z", glossy(s, "purple", 46, 116),
           outlined(purple[3], LINE + 1))
    s.rect(30, 54, 68, 9, "#ffffff", 4.5, ' opacity="0.4"')
    s.poly(star_points(64, 86, 20, 9), gold[0], outlined(gold[3], 6))
    s.circle(44, 52, 5, purple[3])
    s.circle(84, 52, 5, purple[3])
    return s


def hint():
    s = icon()
    gold, grey = COLOURS["gold"], COLOURS["grey"]
    for d in ("M16 22L24 30", "M112 22L104 30", "M64 4V12"):
        s.stroke(d, gold[3], 14)
        s.stroke(d, "#ffe480", 6)
    glass = s.rgrad([(0, "#fffbe0", 1), (0.5, "#ffe480", 1), (1, gold[0], 1)], 54, 42, 50)
    s.path("M46 90C46 78 26 70 26 50A38 38 0 0 1 102 50C102 70 82 78 82 90Z", glass, outlined(gold[3], LINE))
    s.stroke("M52 88C52 74 54 66 58 60L64 70L70 60C74 66 76 74 76 88", "#ff8a3d", 5)
    s.rect(44, 88, 40, 28, glossy(s, "grey", 88, 116), 9, outlined(grey[3], LINE - 1))
    s.stroke("M50 102H78", grey[3], 5)
    shine(s, 46, 36, 11, 7, -40, 0.9)
    return s


def ad():
    s = icon()
    orange = COLOURS["orange"]
    s.rect(12, 24, 104, 80, "#ffffff", 20, outlined(orange[3], LINE + 1))
    s.rect(22, 32, 84, 12, "#fff1d6", 6)
    s.poly([(52, 44), (86, 64), (52, 84)], glossy(s, "orange", 44, 84), outlined(orange[3], 7))
    return s


def list_grid():
    s = icon()
    blue = COLOURS["blue"]
    for x in (18, 70):
        for y in (18, 70):
            s.rect(x, y, 40, 40, glossy(s, "blue", y, y + 40), 11, outlined(blue[3], LINE - 1))
            s.rect(x + 8, y + 7, 16, 6, "#ffffff", 3, ' opacity="0.55"')
    return s


def no_network():
    s = icon()
    grey, red = COLOURS["blue"], COLOURS["red"]
    cx, cy = 56, 100
    for r in (64, 42):
        a0, a1 = math.radians(-135), math.radians(-45)
        d = "M%s %sA%s %s 0 0 1 %s %s" % (n(cx + r * math.cos(a0)), n(cy + r * math.sin(a0)), r, r,
                                           n(cx + r * math.cos(a1)), n(cy + r * math.sin(a1)))
        s.stroke(d, grey[3], 26)
        s.stroke(d, grey[0], 12)
    s.circle(cx, cy - 4, 14, grey[0], outlined(grey[3], 7))
    s.circle(96, 92, 26, glossy(s, "red", 66, 118), outlined(red[3], LINE - 1))
    s.stroke("M86 82L106 102M106 82L86 102", "#ffffff", 8)
    return s


def brain():
    s = icon()
    pink = COLOURS["pink"]
    lobes = [(40, 50, 22), (64, 38, 24), (88, 48, 22), (98, 72, 19), (78, 84, 21), (50, 84, 21), (30, 70, 19)]
    for x, y, r in lobes:
        s.circle(x, y, r + LINE / 2 + 1, pink[3])
    s.rect(52, 88, 22, 28, pink[3], 10)
    s.rect(57, 86, 12, 25, pink[2], 6)
    face = glossy(s, "pink", 16, 104)
    for x, y, r in lobes:
        s.circle(x, y, r - LINE / 2 + 1, face)
    s.rect(36, 46, 60, 40, face, 18)
    for d in ("M64 22V60C64 68 58 74 52 76", "M40 40C48 40 52 46 50 54", "M88 34C82 38 80 44 84 50",
              "M98 64C90 64 84 70 86 78", "M30 62C38 62 42 68 40 76"):
        s.stroke(d, pink[3], 5)
    shine(s, 50, 28, 9, 5, -25, 0.8)
    # A thinking sparkle.
    sp = star_points(108, 20, 14, 5, 4, -90)
    s.poly(sp, COLOURS["gold"][0], outlined(COLOURS["gold"][3], 4))
    return s


def gift():
    s = icon()
    red, gold = COLOURS["red"], COLOURS["gold"]
    for cx, ang in ((46, -25), (82, 25)):
        s.add('<ellipse cx="%s" cy="30" rx="19" ry="12" fill="%s" stroke="%s" stroke-width="%s" '
              'transform="rotate(%s %s 30)"/>' % (cx, gold[0], gold[3], LINE - 1, ang, cx))
    s.rect(22, 58, 84, 56, glossy(s, "red", 58, 114), 10, outlined(red[3], LINE))
    s.rect(16, 42, 96, 24, glossy(s, "red", 42, 66), 10, outlined(red[3], LINE))
    s.rect(55, 42, 18, 72, gold[0], 3, outlined(gold[3], 6))
    s.circle(64, 40, 10, gold[0], outlined(gold[3], 6))
    s.rect(24, 47, 26, 7, "#ffffff", 3.5, ' opacity="0.45"')
    return s


def vip():
    s = icon()
    gold, red = COLOURS["gold"], COLOURS["red"]
    crown = [(22, 100), (14, 44), (42, 68), (64, 30), (86, 68), (114, 44), (106, 100)]
    s.poly(crown, glossy(s, "gold", 30, 104), outlined(gold[3], LINE + 1))
    s.rect(20, 92, 88, 22, glossy(s, "gold", 92, 114), 8, outlined(gold[3], LINE))
    for x, y in ((14, 42), (64, 26), (114, 42)):
        s.circle(x, y, 9, gold[0], outlined(gold[3], 6))
    s.circle(64, 103, 7, red[0], outlined(red[3], 5))
    s.circle(38, 103, 5, "#3fa5f5", outlined("#1f6fb8", 4))
    s.circle(90, 103, 5, "#3fa5f5", outlined("#1f6fb8", 4))
    s.poly([(30, 84), (26, 56), (40, 70)], "#ffffff", ' opacity="0.45"')
    return s


def cloud():
    s = icon()
    blue = COLOURS["blue"]
    lobes = [(38, 76, 22), (62, 58, 30), (92, 72, 24)]
    for x, y, r in lobes:
        s.circle(x, y, r + LINE / 2 + 1, blue[3])
    s.rect(12, 66, 104, 46, blue[3], 23)
    face = glossy(s, "blue", 26, 108)
    for x, y, r in lobes:
        s.circle(x, y, r - LINE / 2 + 1, face)
    s.rect(12 + LINE, 66 + LINE, 104 - 2 * LINE, 46 - 2 * LINE, face, 14)
    # An upward arrow: the record going to the cloud.
    s.stroke("M64 98V72", "#ffffff", 11)
    s.poly([(48, 78), (64, 60), (80, 78)], "#ffffff", outlined("#ffffff", 5))
    shine(s, 52, 42, 10, 6, -30, 0.8)
    return s


ICONS = {
    "iconClose": close, "iconHome": home, "iconSettings": settings, "iconShop": shop, "iconHint": hint,
    "iconSkip": skip, "iconHeart": lambda: heart("red"), "iconHeartEmpty": lambda: heart("grey"),
    "iconStar": lambda: star("gold"), "iconStarEmpty": lambda: star("grey"), "iconLock": lock,
    "iconTick": tick, "iconAd": ad, "iconList": list_grid, "iconBack": lambda: arrow("blue", False),
    "iconNext": lambda: arrow("green", True), "iconRetry": retry, "iconNoNetwork": no_network,
    "iconBrain": brain, "iconGift": gift, "iconPlus": plus, "iconCoin": lambda: coin(0), "iconVip": vip,
    "iconCloud": cloud,
}
