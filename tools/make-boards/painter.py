"""An SVG canvas that also keeps a coarse map of what it painted.

Coordinates are the board picture's: x right, y UP from the bottom edge (as the prefab lays items
out); the SVG is written y down. The map lets the board layout choose hidden items that stand out
from what is around them, so it is painted the way the renderer draws the SVG: colours blend in
sRGB, thin rectangles cover the share of a cell they cover, and the lightness of a region is the
mean of its pixels' luminance, as the fairness test measures it on the drawn board.
"""
import math

CELL = 5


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
        # The backdrop as painted, one sRGB colour (0..1 channels) a cell; then, once objects are
        # laid over it, one luminance a cell.
        self.rgb = [[[0.0] * self.gw for _ in range(self.gh)] for _ in range(3)]
        self.backdrop = None
        self.lum = None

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
        """(sRGB colour 0..1, alpha) of a fill at a point, as the renderer draws it."""
        if not isinstance(fill, tuple):
            return _unit(fill), 1.0
        key = fill[1]
        if key[0] == "v":
            stops, y0, y1 = key[1], key[2], key[3]
            t = 0 if y1 == y0 else max(0.0, min(1.0, (y - y0) / (y1 - y0)))
            pos = t * (len(stops) - 1)
            i = min(int(pos), len(stops) - 2)
            return _unit(mix(stops[i], stops[i + 1], pos - i)), 1.0
        _, inner, outer, cx, cy, r = key
        d = min(1.0, math.hypot(x - cx, y - cy) / r) if r else 1.0
        return _unit(mix(inner, outer, d)), 1 - d

    def _paint(self, inside, bbox, fill, opacity, exact=False):
        """Blends a shape into the map: at each cell's centre, or for an upright rectangle
        (exact) by the share of each cell it covers, so a thin shelf edge counts as thin."""
        if self.backdrop is not None:
            raise RuntimeError("painting after objects were laid over the backdrop")
        x0, y0, x1, y1 = bbox
        # The opacity as the file writes it, rounded: 0.25 is drawn as 0.2.
        opacity = min(1.0, float(n(opacity)))
        # Solid fills and vertical gradients have one colour a row.
        by_row = not isinstance(fill, tuple) or fill[1][0] == "v"
        red, green, blue = self.rgb
        for gy in range(max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)):
            py = (gy + 0.5) * CELL
            if exact:
                cov_y = (min(y1, (gy + 1) * CELL) - max(y0, gy * CELL)) / CELL
                if cov_y <= 0:
                    continue
            row = self._colour_at(fill, 0, py) if by_row else None
            lr, lg, lb = red[gy], green[gy], blue[gy]
            for gx in range(max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)):
                px = (gx + 0.5) * CELL
                if exact:
                    cov = cov_y * (min(x1, (gx + 1) * CELL) - max(x0, gx * CELL)) / CELL
                    if cov <= 0:
                        continue
                elif inside(px, py):
                    cov = 1.0
                else:
                    continue
                col, a = row or self._colour_at(fill, px, py)
                a *= opacity * cov
                lr[gx] += (col[0] - lr[gx]) * a
                lg[gx] += (col[1] - lg[gx]) * a
                lb[gx] += (col[2] - lb[gx]) * a

    # -- shapes ----------------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, opacity=1.0, rx=0):
        """x, y: the bottom-left corner."""
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        r = ' rx="%s"' % n(rx) if rx else ""
        self.parts.append('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>'
                          % (n(x), n(self.h - y - h), n(w), n(h), r, self._fill_attr(fill), op))
        self._paint(None, (x, y, x + w, y + h), fill, opacity, exact=True)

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
        self._paint(lambda px, py: _in_poly(pts, px, py), (min(xs), min(ys), max(xs), max(ys)), fill, opacity)

    def line(self, x0, y0, x1, y1, colour, width, opacity=1.0):
        """A stroke with round caps; in the map, the rectangle it sweeps (a thin one by the share
        of each cell it covers)."""
        op = ' opacity="%s"' % n(opacity) if opacity < 1 else ""
        self.parts.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
                          % (n(x0), n(self.h - y0), n(x1), n(self.h - y1), colour, n(width), op))
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            return
        r = width / 2
        if x0 == x1 or y0 == y1:
            self._paint(None, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r), colour,
                        opacity, exact=True)
            return
        nx, ny = -(y1 - y0) / length * r, (x1 - x0) / length * r
        pts = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self._paint(lambda px, py: _in_poly(pts, px, py), (min(xs), min(ys), max(xs), max(ys)), colour, opacity)

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h))
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return head + defs + "\n" + "\n".join(self.parts) + "\n</svg>\n"

    # -- the lightness map -----------------------------------------------------------------------
    def lay_objects(self):
        """Ends the backdrop: from here the map is one luminance a cell, and objects are laid
        over it (splat_shape). Calling it again takes the objects away."""
        if self.backdrop is None:
            red, green, blue = self.rgb
            self.backdrop = [[luminance_unit(red[gy][gx], green[gy][gx], blue[gy][gx]) for gx in range(self.gw)]
                             for gy in range(self.gh)]
        self.lum = [row[:] for row in self.backdrop]
        self.sums = None

    def splat_shape(self, box, alpha_at, lum):
        """An object of luminance lum whose coverage at a point is alpha_at(x, y)."""
        if self.lum is None:
            self.lay_objects()
        x0, y0, x1, y1 = box
        for gy in range(max(0, int(y0 // CELL)), min(self.gh, int(y1 // CELL) + 1)):
            line = self.lum[gy]
            for gx in range(max(0, int(x0 // CELL)), min(self.gw, int(x1 // CELL) + 1)):
                a = alpha_at((gx + 0.5) * CELL, (gy + 0.5) * CELL)
                if a > 0:
                    line[gx] = line[gx] * (1 - a) + lum * a
        self.sums = None

    def freeze(self):
        """Sums for fast means; call once nothing more is laid over the map."""
        if self.lum is None:
            self.lay_objects()
        self.sums = [[0.0] * (self.gw + 1) for _ in range(self.gh + 1)]
        for gy in range(self.gh):
            row = 0.0
            for gx in range(self.gw):
                row += self.lum[gy][gx]
                self.sums[gy + 1][gx + 1] = self.sums[gy][gx + 1] + row

    def _integral(self, x, y):
        """The map's integral over [0, x] x [0, y] in cells (the sums, interpolated: exact for a
        map that is constant in each cell)."""
        gx, gy = min(self.gw - 1, int(x)), min(self.gh - 1, int(y))
        fx, fy = x - gx, y - gy
        s = self.sums
        return (s[gy][gx] * (1 - fx) * (1 - fy) + s[gy][gx + 1] * fx * (1 - fy) +
                s[gy + 1][gx] * (1 - fx) * fy + s[gy + 1][gx + 1] * fx * fy)

    def mean_lum(self, x0, y0, x1, y1):
        """Mean luminance over a rectangle, clipped to the picture (0.5 when nothing is left)."""
        if not getattr(self, "sums", None):
            self.freeze()
        x0, x1 = max(0.0, x0) / CELL, min(float(self.w), x1) / CELL
        y0, y1 = max(0.0, y0) / CELL, min(float(self.h), y1) / CELL
        x1, y1 = min(x1, self.gw), min(y1, self.gh)
        if x1 <= x0 or y1 <= y0:
            return 0.5
        total = self._integral(x1, y1) - self._integral(x0, y1) - self._integral(x1, y0) + self._integral(x0, y0)
        return total / ((x1 - x0) * (y1 - y0))


def _unit(colour):
    return tuple(v / 255.0 for v in hex_rgb(colour))


def luminance_unit(r, g, b):
    """Relative luminance of an sRGB colour with 0..1 channels."""
    def lin(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def _in_poly(pts, px, py):
    c = False
    for i in range(len(pts)):
        xa, ya = pts[i]
        xb, yb = pts[i - 1]
        if (ya > py) != (yb > py) and px < xa + (py - ya) * (xb - xa) / (yb - ya):
            c = not c
    return c


def lstar(y):
    return 116 * y ** (1 / 3) - 16 if y > 0.008856 else 903.3 * y
