"""An SVG canvas that also keeps a coarse lightness map of what it painted.

Coordinates are the board picture's: x right, y UP from the bottom edge (as the prefab lays items
out); the SVG is written y down. The lightness map lets the board layout choose hidden items that
stand out from what is around them.
"""
import math

CELL = 10


def luminance(rgb):
    """Relative luminance of an sRGB colour (0..255 channels)."""
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    a, b = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(a[k] + (b[k] - a[k]) * t for k in range(3)))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens toward white."""
    if f <= 1:
        return rgb_hex(tuple(v * f for v in hex_rgb(c)))
    return mix(c, "#ffffff", min(1.0, f - 1))


def n(v):
    r = round(v, 1)
    return str(int(r)) if r == int(r) else repr(r)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts = []
        self.defs = []
        self.grads = {}
        self.gw, self.gh = math.ceil(w / CELL), math.ceil(h / CELL)
        self.lum = [[0.5] * self.gw for _ in range(self.gh)]

    # -- gradients -------------------------------------------------------------------------------
    def vgrad(self, stops, y0, y1):
        """A vertical gradient from y0 (first stop) to y1 (last stop), in picture coordinates."""
        key = ("v", tuple(stops), round(y0, 1), round(y1, 1))
        if key not in self.grads:
            gid = "g%d" % len(self.grads)
            self.grads[key] = gid
            st = "".join('<stop offset="%s" stop-color="%s"/>' % (n(i / (len(stops) - 1)), c)
                         for i, c in enumerate(stops))
            self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" '
                             'x2="0" y2="%s">%s</linearGradient>' % (gid, n(self.h - y0), n(self.h - y1), st))
        return ("grad", key, self.grads[key])

    def rgrad(self, inner, outer, cx, cy, r):
        key = ("r", inner, outer, round(cx, 1), round(cy, 1), round(r, 1))
        if key not in self.grads:
            gid = "g%d" % len(self.grads)
            self.grads[key] = gid
            self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
                             '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s" '
                             'stop-opacity="0"/></radialGradient>' % (gid, n(cx), n(self.h - cy), n(r), inner, outer))
        return ("grad", key, self.grads[key])

    def _fill_attr(self, fill):
        if isinstance(fill, tuple):
            return "url(#%s)" % fill[2]
        return fill

    def _colour_at(self, fill, x, y):
        """(luminance, alpha) of a fill at a point, for the lightness map."""
        if not isinstance(fill, tuple):
            return luminance(hex_rgb(fill)), 1.0
        key = fill[1]
        if key[0] == "v":
            stops, y0, y1 = key[1], key[2], key[3]
            t = 0 if y1 == y0 else max(0.0, min(1.0, (y - y0) / (y1 - y0)))
            pos = t * (len(stops) - 1)
            i = min(int(pos), len(stops) - 2)
            c = mix(stops[i], stops[i + 1], pos - i)
            return luminance(hex_rgb(c)), 1.0
        _, inner, outer, cx, cy, r = key
        d = math.hypot(x - cx, y - cy) / r if r else 1
        return luminance(hex_rgb(inner)), max(0.0, 1 - d)

    def _paint(self, inside, bbox, fill, opacity):
        x0, y0, x1, y1 = bbox
        # Solid fills and vertical gradients have one colour a row.
        by_row = not isinstance(fill, tuple) or fill[1][0] == "v"
        for gy in range(max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)):
            py = (gy + 0.5) * CELL
            row = self._colour_at(fill, 0, py) if by_row else None
            line = self.lum[gy]
            for gx in range(max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)):
                px = (gx + 0.5) * CELL
                if inside(px, py):
                    lum, a = row or self._colour_at(fill, px, py)
                    a *= opacity
                    line[gx] = line[gx] * (1 - a) + lum * a

    # -- shapes ----------------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, opacity=1.0, rx=0):
        """x, y: the bottom-left corner."""
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        r = ' rx="%s"' % n(rx) if rx else ""
        self.parts.append('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>'
                          % (n(x), n(self.h - y - h), n(w), n(h), r, self._fill_attr(fill), op))
        self._paint(lambda px, py: x <= px <= x + w and y <= py <= y + h, (x, y, x + w, y + h), fill, opacity)

    def ellipse(self, cx, cy, rx, ry, fill, opacity=1.0):
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        self.parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>'
                          % (n(cx), n(self.h - cy), n(rx), n(ry), self._fill_attr(fill), op))
        self._paint(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1,
                    (cx - rx, cy - ry, cx + rx, cy + ry), fill, opacity)

    def poly(self, pts, fill, opacity=1.0):
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        d = "M" + " ".join("%s %s" % (n(x), n(self.h - y)) for x, y in pts) + "Z"
        self.parts.append('<path d="%s" fill="%s"%s/>' % (d, self._fill_attr(fill), op))
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(px, py):
            c = False
            for i in range(len(pts)):
                xa, ya = pts[i]
                xb, yb = pts[i - 1]
                if (ya > py) != (yb > py) and px < xa + (py - ya) * (xb - xa) / (yb - ya):
                    c = not c
            return c

        self._paint(inside, (min(xs), min(ys), max(xs), max(ys)), fill, opacity)

    def line(self, x0, y0, x1, y1, colour, width, opacity=1.0):
        """A stroke; too thin to matter for the lightness map."""
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        self.parts.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
                          % (n(x0), n(self.h - y0), n(x1), n(self.h - y1), colour, n(width), op))

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h))
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.parts) + "\n</svg>\n"

    # -- the lightness map -----------------------------------------------------------------------
    def splat(self, cx, cy, half, lum, cover):
        """An object of lightness lum covering `cover` of a square of half-size `half`."""
        for gy in range(max(0, int((cy - half) // CELL)), min(self.gh, int((cy + half) // CELL) + 1)):
            for gx in range(max(0, int((cx - half) // CELL)), min(self.gw, int((cx + half) // CELL) + 1)):
                self.lum[gy][gx] = self.lum[gy][gx] * (1 - cover) + lum * cover

    def splat_shape(self, box, alpha_at, lum):
        """An object of lightness lum whose coverage at a point is alpha_at(x, y)."""
        x0, y0, x1, y1 = box
        for gy in range(max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)):
            for gx in range(max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)):
                a = alpha_at((gx + 0.5) * CELL, (gy + 0.5) * CELL)
                if a > 0:
                    self.lum[gy][gx] = self.lum[gy][gx] * (1 - a) + lum * a

    def freeze(self):
        """Sums for fast means; call once nothing more is painted."""
        self.sums = [[0.0] * (self.gw + 1) for _ in range(self.gh + 1)]
        for gy in range(self.gh):
            row = 0.0
            for gx in range(self.gw):
                row += self.lum[gy][gx]
                self.sums[gy + 1][gx + 1] = self.sums[gy][gx + 1] + row

    def mean_lum(self, x0, y0, x1, y1):
        if getattr(self, "sums", None):
            a, b = max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)
            c, d = max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)
            if a >= b or c >= d:
                return 0.5
            s = self.sums
            return (s[d][b] - s[c][b] - s[d][a] + s[c][a]) / ((b - a) * (d - c))
        total, count = 0.0, 0
        for gy in range(max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)):
            for gx in range(max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)):
                total += self.lum[gy][gx]
                count += 1
        return total / count if count else 0.5


def lstar(y):
    return 116 * y ** (1 / 3) - 16 if y > 0.008856 else 903.3 * y
