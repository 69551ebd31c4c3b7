"""A small sampler for the emoji SVGs: how light a picture is, and how much of its box it fills.

It flattens each shape to polygons and samples a grid in painter's order, which is close enough to
pick pictures that stand out from a backdrop (the fairness test measures the real pixels).
"""
import math
import re

GRID = 16
NUM = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
CMD = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
TAG = re.compile(r"<(/?)(\w+)([^>]*?)(/?)>")
ATTR = re.compile(r'([\w-]+)="([^"]*)"')


def srgb_to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (srgb_to_linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def parse_color(text, gradients):
    text = text.strip()
    if text.startswith("url(#"):
        return gradients.get(text[5:-1])
    if text.startswith("#"):
        h = text[1:]
        if len(h) == 3:
            h = "".join(ch * 2 for ch in h)
        return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))
    if text in ("white",):
        return (255, 255, 255)
    if text in ("black",):
        return (0, 0, 0)
    return None


def bezier(p0, p1, p2, p3, n=6):
    out = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def path_polys(d):
    tokens = CMD.findall(d)
    polys, cur = [], []
    x = y = sx = sy = 0.0
    last_ctrl = None
    cmd = None
    i = 0

    def nums(k):
        nonlocal i
        vals = [float(t) for t in tokens[i:i + k]]
        i += k
        return vals

    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                if cur:
                    polys.append(cur)
                cur = []
                x, y = sx, sy
                last_ctrl = None
                continue
        elif cmd is None:
            break
        rel = cmd.islower()
        c = cmd.upper()
        try:
            if c == "M":
                a, b = nums(2)
                if rel:
                    a, b = x + a, y + b
                if cur:
                    polys.append(cur)
                x, y = sx, sy = a, b
                cur = [(x, y)]
                cmd = "l" if rel else "L"
                last_ctrl = None
            elif c == "L":
                a, b = nums(2)
                x, y = (x + a, y + b) if rel else (a, b)
                cur.append((x, y))
                last_ctrl = None
            elif c == "H":
                (a,) = nums(1)
                x = x + a if rel else a
                cur.append((x, y))
                last_ctrl = None
            elif c == "V":
                (b,) = nums(1)
                y = y + b if rel else b
                cur.append((x, y))
                last_ctrl = None
            elif c in "CS":
                if c == "C":
                    v = nums(6)
                    p1 = (x + v[0], y + v[1]) if rel else (v[0], v[1])
                    rest = v[2:]
                else:
                    rest = nums(4)
                    p1 = (2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)
                p2 = (x + rest[0], y + rest[1]) if rel else (rest[0], rest[1])
                p3 = (x + rest[2], y + rest[3]) if rel else (rest[2], rest[3])
                cur.extend(bezier((x, y), p1, p2, p3))
                last_ctrl = p2
                x, y = p3
            elif c in "QT":
                if c == "Q":
                    v = nums(4)
                    q = (x + v[0], y + v[1]) if rel else (v[0], v[1])
                    e = (x + v[2], y + v[3]) if rel else (v[2], v[3])
                else:
                    v = nums(2)
                    q = (2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)
                    e = (x + v[0], y + v[1]) if rel else (v[0], v[1])
                p1 = (x + 2 / 3 * (q[0] - x), y + 2 / 3 * (q[1] - y))
                p2 = (e[0] + 2 / 3 * (q[0] - e[0]), e[1] + 2 / 3 * (q[1] - e[1]))
                cur.extend(bezier((x, y), p1, p2, e))
                last_ctrl = q
                x, y = e
            elif c == "A":
                v = nums(7)
                e = (x + v[5], y + v[6]) if rel else (v[5], v[6])
                # A bulge toward the arc's side is enough for sampling.
                mx, my = (x + e[0]) / 2, (y + e[1]) / 2
                dx, dy = e[0] - x, e[1] - y
                length = math.hypot(dx, dy) or 1
                r = min(v[0], v[1], length)
                side = 1 if v[4] else -1
                bulge = r * 0.5 * (1.6 if v[3] else 0.6)
                cur.append((mx - dy / length * bulge * side, my + dx / length * bulge * side))
                cur.append(e)
                x, y = e
                last_ctrl = None
            else:
                i += 1
        except (ValueError, IndexError, TypeError):
            break
    if cur:
        polys.append(cur)
    return polys


def ellipse_poly(cx, cy, rx, ry, n=24):
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n)) for k in range(n)]


def winding(polys, px, py):
    w = 0
    for poly in polys:
        n = len(poly)
        for k in range(n):
            x0, y0 = poly[k]
            x1, y1 = poly[(k + 1) % n]
            if y0 <= py < y1 or y1 <= py < y0:
                xi = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
                if xi > px:
                    w += 1 if y1 > y0 else -1
    return w


def apply_matrix(polys, m):
    a, b, c, d, e, f = m
    return [[(a * x + c * y + e, b * x + d * y + f) for x, y in p] for p in polys]


def parse_transform(text):
    m = re.match(r"\s*(\w+)\(([^)]*)\)", text or "")
    if not m:
        return None
    v = [float(t) for t in NUM.findall(m.group(2))]
    if m.group(1) == "matrix" and len(v) == 6:
        return tuple(v)
    if m.group(1) == "rotate" and v:
        a = math.radians(v[0])
        cx, cy = (v[1], v[2]) if len(v) >= 3 else (0, 0)
        ca, sa = math.cos(a), math.sin(a)
        return (ca, sa, -sa, ca, cx - ca * cx + sa * cy, cy - sa * cx - ca * cy)
    return None


def measure(body):
    """[relative luminance of the drawn pixels, fraction of the 32 x 32 box they fill]"""
    gradients = {}
    for gm in re.finditer(r'<(linear|radial)Gradient[^>]*id="([^"]+)"(.*?)</\1Gradient>', body, re.S):
        stops = [parse_color(s, {}) for s in re.findall(r'stop-color="([^"]+)"', gm.group(3))]
        stops = [s for s in stops if s]
        if stops:
            gradients[gm.group(2)] = tuple(sum(s[k] for s in stops) / len(stops) for k in range(3))
    shapes = []  # (polys, rgb, evenodd)
    fill_stack = [None]
    for m in TAG.finditer(body):
        closing, tag, attrs, selfclose = m.groups()
        if tag in ("defs", "linearGradient", "radialGradient", "stop"):
            continue
        if closing:
            if tag == "g" and len(fill_stack) > 1:
                fill_stack.pop()
            continue
        a = dict(ATTR.findall(attrs))
        fill = a.get("fill", fill_stack[-1])
        if tag == "g":
            if not selfclose:
                fill_stack.append(fill)
            continue
        if fill in (None, "none"):
            if fill is None:
                fill = "#000000"
            else:
                continue
        rgb = parse_color(fill, gradients)
        if rgb is None:
            continue
        if tag == "path":
            polys = path_polys(a.get("d", ""))
        elif tag == "circle":
            r = float(a.get("r", 0))
            polys = [ellipse_poly(float(a.get("cx", 0)), float(a.get("cy", 0)), r, r)]
        elif tag == "ellipse":
            polys = [ellipse_poly(float(a.get("cx", 0)), float(a.get("cy", 0)), float(a.get("rx", 0)),
                                  float(a.get("ry", 0)))]
        elif tag == "rect":
            x0, y0 = float(a.get("x", 0)), float(a.get("y", 0))
            w, h = float(a.get("width", 0)), float(a.get("height", 0))
            polys = [[(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]]
        else:
            continue
        m2 = parse_transform(a.get("transform"))
        if m2:
            polys = apply_matrix(polys, m2)
        shapes.append((polys, rgb, a.get("fill-rule") == "evenodd"))
    total, count = 0.0, 0
    step = 32 / GRID
    for gy in range(GRID):
        for gx in range(GRID):
            px, py = (gx + 0.5) * step, (gy + 0.5) * step
            colour = None
            for polys, rgb, evenodd in shapes:
                w = winding(polys, px, py)
                if (w % 2 if evenodd else w) != 0:
                    colour = rgb
            if colour is not None:
                total += luminance(colour)
                count += 1
    if count == 0:
        return [0.5, 0.0]
    return [round(total / count, 3), round(count / (GRID * GRID), 3)]
