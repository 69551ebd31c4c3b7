"""The game's look in one place: the palette and the drawing helpers every kit picture uses.

Pictures are plain SVG the engine's rasteriser draws: paths, circles, ellipses, rects and linear or
radial gradients only (no <use>, clip paths, masks, filters or text). Numbers are rounded so every
run writes the same bytes.
"""
import math

# name: (fill, light top, dark lip, outline)
COLOURS = {
    "green": ("#56c93f", "#8fe36a", "#43ad2f", "#2f8a22"),
    "orange": ("#ffab2e", "#ffd064", "#ec9016", "#c9740b"),
    "blue": ("#3fa5f5", "#7fcaff", "#2c8ce0", "#1f6fb8"),
    "purple": ("#9a6cf2", "#c0a0ff", "#8055de", "#6540b5"),
    "red": ("#ff5064", "#ff8c99", "#e63a50", "#b8283a"),
    "gold": ("#ffc83a", "#ffe480", "#f0ac1c", "#c98a10"),
    "grey": ("#c4c0b8", "#e0ddd6", "#aca79e", "#8f8a80"),
    "ribbon": ("#ff8a3d", "#ffb070", "#ec7128", "#c85a1a"),
    "cream": ("#fff4dc", "#fffaf0", "#f6e2bd", "#d9a460"),
    "pink": ("#ff9cb0", "#ffc4d0", "#f27d96", "#c8506a"),
}
INK = "#4a2f1b"
CARD_OUTLINE = "#e3b77a"
CARD_SHADE = "#f6e2bd"
HUD = "#2d5f7a"
BACKDROP = "#1f4f6b"
WHITE = "#ffffff"

ICON = 128   # icons' view box side
LINE = 9     # icons' outline width (about 7 px at 100 px, 4 px at 60 px)


def n(v):
    r = round(v, 1)
    return str(int(r)) if r == int(r) else repr(r)


def pts(points):
    return " ".join("%s,%s" % (n(x), n(y)) for x, y in points)


class Svg:
    """One picture: gradients in defs, shapes in drawing order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []

    def add(self, text):
        self.body.append(text)

    def vgrad(self, stops, y0, y1, x0=0, x1=0):
        """A linear gradient from (x0, y0) to (x1, y1); stops: colours or (offset, colour, opacity)."""
        gid = "g%d" % len(self.defs)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" '
                         'y2="%s">%s</linearGradient>' % (gid, n(x0), n(y0), n(x1), n(y1), _stops(stops)))
        return "url(#%s)" % gid

    def rgrad(self, stops, cx, cy, r):
        gid = "g%d" % len(self.defs)
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s'
                         '</radialGradient>' % (gid, n(cx), n(cy), n(r), _stops(stops)))
        return "url(#%s)" % gid

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n' % (
            n(self.w), n(self.h), n(self.w), n(self.h))
        defs = "<defs>%s</defs>\n" % "".join(self.defs) if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    # -- shapes ---------------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, rx=0, extra=""):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>' % (
            n(x), n(y), n(w), n(h), n(min(rx, w / 2, h / 2)), fill, extra))

    def circle(self, cx, cy, r, fill, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (n(cx), n(cy), n(r), fill, extra))

    def ellipse(self, cx, cy, rx, ry, fill, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
            n(cx), n(cy), n(rx), n(ry), fill, extra))

    def path(self, d, fill, extra=""):
        self.add('<path d="%s" fill="%s"%s/>' % (d, fill, extra))

    def poly(self, points, fill, extra=""):
        self.add('<polygon points="%s" fill="%s"%s/>' % (pts(points), fill, extra))

    def stroke(self, d, colour, width, extra=""):
        """An open path drawn as a round-capped line."""
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                 'stroke-linejoin="round"%s/>' % (d, colour, n(width), extra))


def _stops(stops):
    out = []
    for i, s in enumerate(stops):
        if isinstance(s, str):
            s = (i / max(1, len(stops) - 1), s, 1)
        off, col, op = s
        o = "" if op == 1 else ' stop-opacity="%s"' % n(op)
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (n(off) if off in (0, 1) else "%.2f" % off, col, o))
    return "".join(out)


def outlined(colour, width=LINE):
    return ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (colour, n(width))


def glossy(svg, name, y0, y1):
    """The face gradient of a colour: light at y0 to the fill at two thirds down to y1."""
    fill, light, lip, _ = COLOURS[name]
    return svg.vgrad([(0, light, 1), (0.55, fill, 1), (1, lip, 1)], y0, y1)


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    out = []
    for i in range(count * 2):
        a = math.radians(turn + i * 180 / count)
        r = outer if i % 2 == 0 else inner
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


HEART = ("M64 114C48 102 12 78 12 46C12 28 25 16 41 16C51 16 59 21 64 30C69 21 77 16 87 16C103 16 116 28 "
         "116 46C116 78 80 102 64 114Z")


def shine(svg, cx, cy, rx, ry, angle=-30, opacity=0.7):
    """The white gloss spot at a shape's upper left."""
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="%s" transform="rotate(%s %s %s)"/>'
            % (n(cx), n(cy), n(rx), n(ry), n(opacity), n(angle), n(cx), n(cy)))


class Glyph:
    """A thick rounded symbol (a cross, an arrow, a tick): every part's outline is drawn first, then
    every part's fill on top, so joined parts read as one shape with one outline."""

    def __init__(self, svg, colour, width=22, edge=7):
        self.svg, self.colour, self.width, self.edge = svg, colour, width, edge
        self.lines, self.polys = [], []

    def line(self, d):
        self.lines.append(d)
        return self

    def polygon(self, points):
        self.polys.append(points)
        return self

    def draw(self, highlight=True):
        fill, light, _, outline = COLOURS[self.colour]
        w, e = self.width, self.edge
        for d in self.lines:
            self.svg.stroke(d, outline, w + 2 * e)
        for p in self.polys:
            self.svg.poly(p, outline, outlined(outline, 2 * e))
        for d in self.lines:
            self.svg.stroke(d, fill, w)
        for p in self.polys:
            self.svg.poly(p, fill, ' stroke="%s" stroke-width="1" stroke-linejoin="round"' % fill)
        if highlight:
            for d in self.lines:
                self.svg.stroke(d, light, w * 0.3, ' transform="translate(0 %s)"' % n(-w * 0.22))
