"""What makes an item hard or easy to find: how much of it the pieces drawn over it hide, which
pieces around it look like it, and a findability score from size, cover, contrast, lookalikes and
crowding.

Objects are dicts with the picture's name "pic", centre "x", "y" (y up), side "s", rotation "rot"
in degrees (counter-clockwise) and "flip". Each picture's measure (emoji-luma.json) is
[luminance, share of its box inked, mean colour, 16 x 16 coverage grid as hex digits].
"""
import colorsys
import math

from painter import hex_rgb, lstar, luminance

MASK = 16
NEAR = 2.2  # "around an item": within this many item sides of its centre
GROW = 0.3  # what surrounds an item: its box grown by this share of its side on every side


class Measures:
    def __init__(self, table):
        self.table = table
        self.masks = {}

    def lum(self, pic):
        return self.table[pic][0]

    def ink(self, pic):
        return self.table[pic][1]

    def colour(self, pic):
        return self.table[pic][2]

    def mask(self, pic):
        if pic not in self.masks:
            text = self.table[pic][3]
            self.masks[pic] = [int(ch, 16) / 15.0 for ch in text]
        return self.masks[pic]

    def alpha_at(self, o, x, y):
        """The picture's coverage at picture point (x, y), its rotation and mirroring applied."""
        a = math.radians(o["rot"])
        ca, sa = math.cos(a), math.sin(a)
        dx, dy = x - o["x"], y - o["y"]
        lx, ly = dx * ca + dy * sa, -dx * sa + dy * ca
        if o.get("flip"):
            lx = -lx
        u, v = lx / o["s"] + 0.5, 0.5 - ly / o["s"]
        if not (0 <= u < 1 and 0 <= v < 1):
            return 0.0
        return self.mask(o["pic"])[int(v * MASK) * MASK + int(u * MASK)]

    def family(self, pic):
        """A colour family: a hue sector for coloured pictures, grey shades for the rest."""
        r, g, b = (c / 255.0 for c in hex_rgb(self.colour(pic)))
        h, s, v = colorsys.rgb_to_hsv(r, g, b)
        if s < 0.22 or v < 0.18:
            return ("grey", int(lstar(self.lum(pic)) // 25))
        return ("hue", h * 360)

    def same_family(self, a, b):
        fa, fb = self.family(a), self.family(b)
        if fa[0] != fb[0]:
            return False
        if fa[0] == "grey":
            return fa[1] == fb[1]
        d = abs(fa[1] - fb[1]) % 360
        return min(d, 360 - d) <= 28

    def same_outline(self, a, b):
        """Overlap of the two grids' ink against their union (1: the same silhouette)."""
        ma, mb = self.mask(a), self.mask(b)
        inter = sum(min(p, q) for p, q in zip(ma, mb))
        union = sum(max(p, q) for p, q in zip(ma, mb))
        return union > 0 and inter / union >= 0.72

    def looks_like(self, a, b):
        return a != b and (self.same_family(a, b) or self.same_outline(a, b))


def box(o):
    r = o["s"] * (abs(math.cos(math.radians(o["rot"]))) + abs(math.sin(math.radians(o["rot"])))) / 2
    return o["x"] - r, o["y"] - r, o["x"] + r, o["y"] + r


def touches(a, b):
    pa, pb = box(a), box(b)
    return pa[0] < pb[2] and pb[0] < pa[2] and pa[1] < pb[3] and pb[1] < pa[3]


def covered(m, item, front, steps=24):
    """Share of the item's ink that the pieces in `front` (drawn over it) hide."""
    front = [f for f in front if touches(f, item)]
    if not front:
        return 0.0
    ink = hidden = 0.0
    x0, y0, x1, y1 = box(item)
    for j in range(steps):
        y = y0 + (j + 0.5) * (y1 - y0) / steps
        for i in range(steps):
            x = x0 + (i + 0.5) * (x1 - x0) / steps
            a = m.alpha_at(item, x, y)
            if a <= 0:
                continue
            open_ = 1.0
            for f in front:
                open_ *= 1 - m.alpha_at(f, x, y)
            ink += a
            hidden += a * (1 - open_)
    return hidden / ink if ink else 0.0


def lightness(m, pic, tint=None):
    """L* of a picture's ink, tinted as it is drawn (the tint multiplies its colour)."""
    return lstar(m.lum(pic) * (luminance(hex_rgb(tint)) if tint else 1.0))


def surroundings(canvas, o):
    """L* of what surrounds an object on the picture drawn without the items: the mean luminance
    over its box (turned as it lies) grown by GROW of its side on every side. The fairness test
    measures the drawn board by this same definition."""
    x0, y0, x1, y1 = box(o)
    g = GROW * o["s"]
    return lstar(canvas.mean_lum(x0 - g, y0 - g, x1 + g, y1 + g))


def near(item, pieces, factor=NEAR):
    r = item["s"] * factor
    return [p for p in pieces if math.hypot(p["x"] - item["x"], p["y"] - item["y"]) <= r + p["s"] / 2]


def median(values):
    v = sorted(values)
    if not v:
        return 0.0
    k = len(v) // 2
    return v[k] if len(v) % 2 else (v[k - 1] + v[k]) / 2


def findability(m, item, clutter, cover, contrast, screen_w=1080):
    """A score from 0 (very hard) to 1 (obvious) with the measures it is made of."""
    around = near(item, clutter)
    med = median([p["s"] for p in around]) or item["s"]
    looks = [p for p in around if m.looks_like(item["pic"], p["pic"])]
    r = item["s"] * NEAR
    density = min(1.0, sum(p["s"] ** 2 * m.ink(p["pic"]) for p in around) / (math.pi * r * r))
    size_screen = item["s"] / screen_w
    size_rel = item["s"] / med
    parts = {
        "size": min(1.0, size_screen / 0.14),
        "size_vs_neighbours": min(1.0, size_rel / 1.3),
        "uncovered": max(0.0, 1 - cover / 0.45),
        "contrast": min(1.0, contrast / 40.0),
        "no_lookalikes": 1 / (1 + len(looks)),
        "open_space": 1 - density,
    }
    weights = {"size": 0.22, "size_vs_neighbours": 0.14, "uncovered": 0.22, "contrast": 0.18,
               "no_lookalikes": 0.12, "open_space": 0.12}
    score = sum(parts[k] * w for k, w in weights.items())
    return {
        "score": round(score, 3),
        "size_px": round(item["s"], 1),
        "size_vs_screen": round(size_screen, 3),
        "size_vs_median_neighbour": round(size_rel, 2),
        "covered": round(cover, 3),
        "contrast_lstar": round(contrast, 1),
        "lookalikes_near": len(looks),
        "clutter_density": round(density, 2),
    }


def lab(rgb):
    """CIE L*a*b* of an sRGB colour (0..255 channels), D65."""
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def colour_contrast(m, item, clutter):
    """Distance in L*a*b* between the item's mean colour and that of the pieces around it."""
    around = near(item, clutter)
    if not around:
        return 100.0
    weight = [p["s"] ** 2 * m.ink(p["pic"]) for p in around]
    cols = [lab(hex_rgb(m.colour(p["pic"]))) for p in around]
    mean = [sum(w * c[k] for w, c in zip(weight, cols)) / sum(weight) for k in range(3)]
    own = lab(hex_rgb(m.colour(item["pic"])))
    return math.dist(own, mean)
