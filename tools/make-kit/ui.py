"""Sliced frames of Atlas/UIMain: panels, bars, candy buttons, ribbons, the stage-list frame.

Each returns (Svg, border) with border [left, bottom, right, top] in view-box pixels, or None for a
picture drawn at its own proportions.
"""
from kit import CARD_OUTLINE, CARD_SHADE, COLOURS, HUD, Svg, n, outlined


def candy(name, w=400, h=150, r=54, edge=8, lip=14):
    """A candy button: outline, a darker lip below, a glossy face and a light band along the top."""
    fill, light, dark, outline = COLOURS[name]
    s = Svg(w, h)
    s.rect(0, 0, w, h, outline, r)
    s.rect(edge, edge, w - 2 * edge, h - 2 * edge, dark, r - edge)
    s.rect(edge, edge, w - 2 * edge, h - 2 * edge - lip, s.vgrad([light, fill, fill], edge, h - edge - lip),
           r - edge)
    s.rect(r * 0.55, edge + 8, w - r * 1.1, 24, "#ffffff", 12, ' opacity="0.4"')
    s.circle(r * 0.55 + 4, edge + 42, 6, "#ffffff", ' opacity="0.55"')
    return s, [60, 60, 60, 60]


def round_button(name):
    fill, light, dark, outline = COLOURS[name]
    s = Svg(150, 150)
    s.circle(75, 75, 74, outline)
    s.circle(75, 75, 66, dark)
    s.circle(75, 70, 61, s.vgrad([light, fill, fill], 9, 131))
    s.ellipse(75, 30, 34, 11, "#ffffff", ' opacity="0.45"')
    return s, None


def panel():
    """The cream card: rounded 48, an 8 px outline and a slightly deeper bottom edge."""
    w = h = 200
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#d9a460", 48)
    s.rect(0, 0, w, h - 6, CARD_OUTLINE, 48)
    s.rect(8, 8, w - 16, h - 22, CARD_SHADE, 40)
    s.rect(8, 8, w - 16, h - 30, COLOURS["cream"][0], 40)
    s.rect(40, 16, w - 80, 10, "#ffffff", 5, ' opacity="0.7"')
    return s, [64, 64, 64, 64]


def panel_inner():
    """The inner well: the card's shade, darker along its top edge as if set into the card."""
    w = h = 120
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#e8cc9c", 32)
    s.rect(0, 5, w, h - 5, CARD_SHADE, 32)
    s.rect(3, h - 14, w - 6, 10, "#fbefd8", 5, ' opacity="0.8"')
    return s, [40, 40, 40, 40]


def top_bar():
    w, h = 200, 120
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#1c4257", 36, ' opacity="0.85"')
    s.rect(0, 0, w, h - 8, HUD, 36, ' opacity="0.85"')
    s.rect(30, 8, w - 60, 8, "#ffffff", 4, ' opacity="0.14"')
    return s, [40, 40, 40, 40]


def ribbon(band, tail, w, h, tail_w, band_h, border, stripe=None):
    """A banner: a glossy band with notched tails folded behind its ends."""
    bfill, blight, bdark, bout = COLOURS[band]
    tfill, tlight, tdark, tout = COLOURS[tail]
    s = Svg(w, h)
    drop = h - band_h       # how far the tails hang below the band
    ty0 = drop + 6
    for side in (0, 1):
        def X(x):
            return x if side == 0 else w - x
        tail_pts = [(X(4), ty0), (X(tail_w + 24), ty0), (X(tail_w + 24), h - 4), (X(4), h - 4),
                    (X(tail_w * 0.42), (ty0 + h - 4) / 2)]
        s.poly(tail_pts, tfill, outlined(tout, 8))
        s.poly([(X(tail_w * 0.2), ty0 + 10), (X(tail_w + 10), ty0 + 10), (X(tail_w + 10), ty0 + 22),
                (X(tail_w * 0.3), ty0 + 22)], tlight, ' opacity="0.5"')
        # The fold where the tail goes behind the band.
        s.poly([(X(tail_w + 4), band_h - 6), (X(tail_w + 28), band_h - 6), (X(tail_w + 28), h - 4)], tdark,
               outlined(tout, 8))
    bx = tail_w + 4
    s.rect(bx, 4, w - 2 * bx, band_h - 8, bout, 24, outlined(bout, 8))
    s.rect(bx + 4, 8, w - 2 * bx - 8, band_h - 16, bdark, 20)
    s.rect(bx + 4, 8, w - 2 * bx - 8, band_h - 28, s.vgrad([blight, bfill, bfill], 8, band_h - 20), 20)
    if stripe:
        sf = COLOURS[stripe]
        s.rect(bx + 4, 16, w - 2 * bx - 8, 7, sf[0], 0, ' opacity="0.95"')
        s.rect(bx + 4, band_h - 30, w - 2 * bx - 8, 7, sf[0], 0, ' opacity="0.95"')
    s.rect(bx + 26, 12, w - 2 * bx - 52, 12 if stripe else 16, "#ffffff", 6, ' opacity="0.4"')
    return s, border


def header():
    return ribbon("ribbon", "ribbon", 480, 150, 32, 124, [60, 60, 60, 60])


def title_banner():
    return ribbon("red", "red", 640, 210, 64, 176, [100, 80, 100, 86], stripe="gold")


def ribbon_win():
    return ribbon("green", "gold", 560, 150, 48, 124, [84, 56, 84, 64], stripe="gold")


def ribbon_fail():
    return ribbon("red", "grey", 560, 150, 48, 124, [84, 56, 84, 64])


def badge():
    fill, light, dark, outline = COLOURS["red"]
    s = Svg(64, 64)
    s.circle(32, 32, 31, outline)
    s.circle(32, 32, 27, "#ffffff")
    s.circle(32, 32, 22, s.vgrad([light, fill, dark], 10, 54))
    s.ellipse(26, 20, 9, 5, "#ffffff", ' opacity="0.6" transform="rotate(-30 26 20)"')
    return s, None


def level_frame(locked):
    """The stage-list cell's frame: a thick rounded ring with a clear centre, laid over the thumbnail
    (the thumbnail inset by 12 so its corners stay under the ring)."""
    name = "grey" if locked else "gold"
    fill, light, dark, outline = COLOURS[name]
    w, h = 180, 210
    s = Svg(w, h)
    ring = 22
    outer = "M0 34A34 34 0 0 1 34 0H%s A34 34 0 0 1 %s 34V%s A34 34 0 0 1 %s %sH34A34 34 0 0 1 0 %sZ" % (
        n(w - 34), n(w), n(h - 34), n(w - 34), n(h), n(h - 34))
    inner = "M%s %sA14 14 0 0 1 %s %sH%s A14 14 0 0 1 %s %sV%s A14 14 0 0 1 %s %sH%s A14 14 0 0 1 %s %sZ" % (
        ring, ring + 14, ring + 14, ring, w - ring - 14, w - ring, ring + 14, h - ring - 14, w - ring - 14,
        h - ring, ring + 14, ring, h - ring - 14)
    s.path(outer + inner, outline, ' fill-rule="evenodd"')
    o2 = "M5 36A31 31 0 0 1 36 5H%s A31 31 0 0 1 %s 36V%s A31 31 0 0 1 %s %sH36A31 31 0 0 1 5 %sZ" % (
        n(w - 36), n(w - 5), n(h - 36), n(w - 36), n(h - 5), n(h - 36))
    i2 = "M%s %sA11 11 0 0 1 %s %sH%s A11 11 0 0 1 %s %sV%s A11 11 0 0 1 %s %sH%s A11 11 0 0 1 %s %sZ" % (
        ring - 3, ring + 14, ring + 11, ring - 3, w - ring - 11, w - ring + 3, ring + 14, h - ring - 14,
        w - ring - 11, h - ring + 3, ring + 11, ring - 3, h - ring - 14)
    s.path(o2 + i2, s.vgrad([light, fill, dark], 0, h), ' fill-rule="evenodd"')
    s.rect(34, 8, w - 68, 6, "#ffffff", 3, ' opacity="0.6"')
    return s, [36, 36, 36, 36]


def chip():
    """A plain white rounded shape to tint: swatches, bars, tags."""
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, "#ffffff", 24)
    return s, [28, 28, 28, 28]


FRAMES = {
    "panel": panel, "panelInner": panel_inner, "header": header, "topBar": top_bar,
    "btnGreen": lambda: candy("green"), "btnOrange": lambda: candy("orange"), "btnBlue": lambda: candy("blue"),
    "btnPurple": lambda: candy("purple"), "btnRed": lambda: candy("red"), "btnGrey": lambda: candy("grey"),
    "btnRound": lambda: round_button("cream"), "btnRoundGreen": lambda: round_button("green"),
    "btnRoundOrange": lambda: round_button("orange"), "badge": badge,
    "levelFrame": lambda: level_frame(False), "levelFrameLocked": lambda: level_frame(True),
    "titleBanner": title_banner, "chip": chip,
}
