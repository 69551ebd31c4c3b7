"""Atlas/Setting: the settings, rating and feedback pop-ups' own pieces: the switch in its two states,
the dropdown's frame, arrow and chosen-row band, the text box, and the icons for music, sound,
vibration, language and writing."""
from kit import CARD_OUTLINE, CARD_SHADE, COLOURS, ICON, INK, LINE, Glyph, Svg, glossy, n, outlined, shine


def switch(on):
    """A big pill switch, 220 x 120: a green track with the knob at the right when on, a grey one
    with the knob at the left when off."""
    w, h = 220, 120
    name = "green" if on else "grey"
    fill, light, dark, outline = COLOURS[name]
    s = Svg(w, h)
    s.rect(4, 6, w - 8, h - 8, outline, (h - 8) / 2)
    s.rect(12, 14, w - 24, h - 24, dark, (h - 24) / 2)
    s.rect(12, 14, w - 24, h - 32, s.vgrad([dark, fill, light], 14, h - 18), (h - 32) / 2)
    # The track's inner shadow along its top, so it reads as a groove.
    s.rect(30, 18, w - 60, 10, "#000000", 5, ' opacity="0.12"')
    # On: a tick mark in the free half; off: a ring.
    if on:
        s.stroke("M44 62L58 76L82 48", "#ffffff", 12)
    else:
        s.circle(w - 62, 60, 16, "none", ' stroke="#ffffff" stroke-width="9" opacity="0.9"')
    cx = w - 60 if on else 60
    s.circle(cx, 62, 50, "#000000", ' opacity="0.18"')
    s.circle(cx, 58, 50, CARD_OUTLINE)
    s.circle(cx, 58, 43, s.vgrad(["#ffffff", COLOURS["cream"][0], CARD_SHADE], 15, 101))
    shine(s, cx - 16, 38, 14, 8, -30, 0.9)
    return s, None


def frame(w, h, r, face, edge_colour, border):
    """A rounded field: a darker outline, a face, and a soft inner shadow along the top."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, edge_colour, r)
    s.rect(7, 7, w - 14, h - 14, "#ecd3a6", r - 7)
    s.rect(7, 14, w - 14, h - 21, face, r - 7)
    return s, border


def dropdown_frame():
    return frame(240, 140, 46, "#ffffff", CARD_OUTLINE, [56, 56, 56, 56])


def input_frame():
    return frame(240, 240, 40, "#fffdf7", CARD_OUTLINE, [56, 56, 56, 56])


def list_frame():
    """The open list: a cream card with a deeper outline than the pop-up, so it reads above it."""
    w = h = 200
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#c98a4a", 40)
    s.rect(7, 7, w - 14, h - 14, COLOURS["cream"][0], 34)
    return s, [56, 56, 56, 56]


def row_chosen():
    """The band behind the chosen option in the open list."""
    gold = COLOURS["gold"]
    s = Svg(200, 100)
    s.rect(0, 0, 200, 100, gold[3], 36, ' opacity="0.9"')
    s.rect(5, 5, 190, 90, s.vgrad([gold[1], gold[0]], 5, 95), 31)
    return s, [44, 44, 44, 44]


def arrow():
    """The dropdown's button: a blue circle with a white chevron pointing down."""
    s = Svg(ICON, ICON)
    blue = COLOURS["blue"]
    s.circle(64, 66, 58, blue[3])
    s.circle(64, 62, 52, glossy(s, "blue", 10, 114))
    s.stroke("M40 54L64 78L88 54", "#ffffff", 18)
    shine(s, 44, 34, 14, 7, -30, 0.6)
    return s, None


def music():
    s = Svg(ICON, ICON)
    purple = COLOURS["purple"]
    o = outlined(purple[3], LINE)
    s.path("M46 30L104 16V84", "none", ' stroke="%s" stroke-width="26" stroke-linejoin="round"' % purple[3])
    s.path("M46 30L104 16V84", "none", ' stroke="%s" stroke-width="10" stroke-linejoin="round"' % purple[0])
    s.path("M46 30V96", "none", ' stroke="%s" stroke-width="26"' % purple[3])
    s.path("M46 30V96", "none", ' stroke="%s" stroke-width="10"' % purple[0])
    s.ellipse(34, 98, 22, 17, glossy(s, "purple", 80, 116), o)
    s.ellipse(92, 86, 22, 17, glossy(s, "purple", 68, 104), o)
    shine(s, 28, 92, 7, 4, -30, 0.8)
    shine(s, 86, 80, 7, 4, -30, 0.8)
    return s, None


def sound():
    s = Svg(ICON, ICON)
    orange = COLOURS["orange"]
    s.path("M16 48H38L66 24V104L38 80H16Z", glossy(s, "orange", 24, 104), outlined(orange[3], LINE))
    for r, w in ((22, 11), (40, 11)):
        d = "M%s %sA%s %s 0 0 1 %s %s" % (n(74), n(64 - r), n(r), n(r), n(74), n(64 + r))
        s.stroke(d, orange[3], w + 10)
        s.stroke(d, orange[0], w)
    shine(s, 28, 54, 7, 4, -30, 0.8)
    return s, None


def vibrate():
    s = Svg(ICON, ICON)
    blue = COLOURS["blue"]
    s.rect(40, 14, 48, 100, glossy(s, "blue", 14, 114), 12, outlined(blue[3], LINE))
    s.rect(50, 28, 28, 62, "#dff1ff", 5)
    s.circle(64, 101, 5, "#ffffff")
    for x, sign in ((22, 1), (106, -1)):
        d = "M%s 40L%s 52L%s 64L%s 76L%s 88" % (n(x), n(x - 8 * sign), n(x), n(x - 8 * sign), n(x))
        s.stroke(d, blue[3], 14)
        s.stroke(d, blue[1], 5)
    return s, None


def globe():
    s = Svg(ICON, ICON)
    blue, green = COLOURS["blue"], COLOURS["green"]
    s.circle(64, 64, 52, glossy(s, "blue", 12, 116), outlined(blue[3], LINE))
    s.path("M34 34C46 30 56 38 54 48C52 58 40 56 36 66C32 74 24 70 20 60C18 48 24 38 34 34Z", green[0],
           outlined(green[3], 4))
    s.path("M74 74C84 70 98 74 100 84C98 96 86 104 76 102C70 94 66 80 74 74Z", green[0], outlined(green[3], 4))
    s.path("M70 22C80 20 94 26 98 36C90 40 80 36 72 32Z", green[0], outlined(green[3], 4))
    shine(s, 44, 30, 14, 7, -30, 0.6)
    return s, None


def pencil():
    s = Svg(ICON, ICON)
    gold, red = COLOURS["gold"], COLOURS["red"]
    s.add('<g transform="rotate(45 64 64)">')
    s.rect(50, 8, 28, 20, glossy(s, "red", 8, 28), 8, outlined(red[3], LINE - 2))
    s.rect(50, 26, 28, 66, glossy(s, "gold", 26, 92), 3, outlined(gold[3], LINE - 2))
    s.poly([(50, 92), (78, 92), (64, 120)], "#f6d2a0", outlined("#c98a4a", LINE - 2))
    s.poly([(59, 110), (69, 110), (64, 120)], INK)
    s.add("</g>")
    return s, None


SETTING = {
    "switchOn": lambda: switch(True),
    "switchOff": lambda: switch(False),
    "dropdownFrame": dropdown_frame,
    "dropdownArrow": arrow,
    "listFrame": list_frame,
    "rowChosen": row_chosen,
    "inputFrame": input_frame,
    "iconMusic": music,
    "iconSound": sound,
    "iconVibrate": vibrate,
    "iconLanguage": globe,
    "iconPencil": pencil,
}
