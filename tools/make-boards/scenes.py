"""Backdrop painters: each paints a scene's background with depth and says where things can lie.

A painter returns zones: ("shelf", x0, x1, y, maxh, weight[, what]) for a surface things stand on
(with a name from themes.SIT, a ledge that takes only what sits there: a fence's top, a far mesa;
outdoors "ground", a stand that takes what the ground takes),
("area", x0, y0, x1, y1, weight, front_scale, back_scale) for ground or floor where things lie
strewn (smaller further back), ("float", x0, y0, x1, y1, weight, scale) for sky or water where things
hang or swim, ("hang", ...) the same for a wall of hooks, ("water", ...) for a sea's surface, and
("rail", x0, x1, y, maxh, weight, what) for a rail or an edge things hang from. A "rail" and a "hang"
zone may name what hangs there (a set in themes.HANG: clothes on a wardrobe's rail, tools on a
pegboard, papers on a pinboard); without a name, the pictures in themes.HANGERS. A room's floor
("area" with a ninth member, the room's furniture) takes only what themes.FLOOR lists for it;
outdoors the ninth member "ground" keeps what is only seen aloft and boats off it.
"""
import math

from painter import mix, shade

W, H = 1080, 1300


def wave(rng, x0, x1, base, amp, step=20, phases=3):
    ph = [rng.uniform(0, 6.28) for _ in range(phases)]
    fr = [rng.uniform(0.004, 0.012) * (k + 1) for k in range(phases)]
    pts = []
    x = x0
    while x <= x1 + 0.1:
        y = base + sum(amp / (k + 1) * math.sin(fr[k] * x + ph[k]) for k in range(phases))
        pts.append((x, y))
        x += step
    return pts


def sky(c, top, bottom, y0=0):
    # The whole picture, so nothing is left unpainted where the ground dips below the horizon.
    c.rect(0, 0, W, H, c.vgrad([bottom, top], y0, H))


def gulls(c, rng, y0, y1, count):
    for _ in range(count):
        x, y, w = rng.uniform(60, W - 60), rng.uniform(y0, y1), rng.uniform(14, 26)
        c.line(x - w, y + w * 0.4, x, y, "#4a4a5a", 3, 0.8)
        c.line(x, y, x + w, y + w * 0.4, "#4a4a5a", 3, 0.8)


def rock(c, x, y, w, h, colour):
    c.ellipse(x, y - h * 0.15, w * 1.05, h * 0.3, "#000000", 0.15)
    c.poly([(x - w, y), (x - w * 0.8, y + h * 0.6), (x - w * 0.2, y + h), (x + w * 0.5, y + h * 0.85), (x + w, y + h * 0.2),
            (x + w * 0.9, y)], colour)
    c.poly([(x - w * 0.7, y + h * 0.55), (x - w * 0.2, y + h * 0.92), (x + w * 0.3, y + h * 0.8), (x - w * 0.1, y + h * 0.5)],
           shade(colour, 1.2), 0.8)


def sun(c, x, y, r, colour="#fff2b0"):
    c.ellipse(x, y, r * 3, r * 3, c.rgrad(colour, colour, x, y, r * 3), 0.6)
    c.ellipse(x, y, r, r, colour)


def cloud(c, rng, x, y, s, colour="#ffffff", opacity=0.85):
    for k in range(5):
        c.ellipse(x + (k - 2) * 28 * s + rng.uniform(-6, 6), y + rng.uniform(0, 22) * s * (1 - abs(k - 2) / 3),
                  rng.uniform(34, 48) * s, rng.uniform(24, 34) * s, colour, opacity)


def hills(c, rng, base, amp, colour, step=24):
    pts = wave(rng, -20, W + 20, base, amp, step)
    c.poly([(-20, 0)] + pts + [(W + 20, 0)], colour)
    return pts


def conifer(c, x, y, h, colour, snow=None):
    w = h * 0.42
    c.rect(x - w * 0.08, y - h * 0.05, w * 0.16, h * 0.2, shade(colour, 0.55))
    for k in range(3):
        by = y + h * (0.12 + k * 0.25)
        ww = w * (1 - k * 0.25)
        c.poly([(x - ww, by), (x + ww, by), (x, by + h * 0.42)], shade(colour, 1 + k * 0.06))
        if snow:
            c.poly([(x - ww * 0.35, by + h * 0.28), (x + ww * 0.35, by + h * 0.28), (x, by + h * 0.42)], snow)


def leafy(c, rng, x, y, h, colour):
    c.rect(x - h * 0.05, y, h * 0.1, h * 0.5, shade(colour, 0.5))
    for k in range(6):
        c.ellipse(x + rng.uniform(-0.28, 0.28) * h, y + h * rng.uniform(0.5, 0.85), h * rng.uniform(0.18, 0.26),
                  h * rng.uniform(0.16, 0.22), shade(colour, rng.uniform(0.9, 1.15)))


def canopy(x0, y0, x1, y1, weight, scale=0.7):
    """A tree's leaves as a zone: what lives or grows in a tree sits among them."""
    return ("hang", max(20, x0), y0, min(W - 20, x1), min(H - 30, y1), weight, scale, "canopy")


def fruit_tree(c, rng, x, y, h, colour):
    """A broad tree standing at y; returns its canopy zone."""
    c.rect(x - h * 0.06, y, h * 0.12, h * 0.62, "#7a5032")
    for k in range(8):
        c.ellipse(x + rng.uniform(-0.3, 0.3) * h, y + h * rng.uniform(0.62, 0.92), h * rng.uniform(0.2, 0.26),
                  h * rng.uniform(0.16, 0.2), shade(colour, rng.uniform(0.88, 1.15)))
    return canopy(x - h * 0.4, y + h * 0.5, x + h * 0.4, y + h * 1.02, 1.0, 0.9)


def palm(c, x, y, h, lean, colour="#3f8a3a"):
    """A palm leaning by lean px at its top; returns its crown as a zone."""
    tx, ty = x + lean, y + h
    for k in range(10):
        t0, t1 = k / 10, (k + 1) / 10
        c.line(x + lean * t0 * t0, y + h * t0, x + lean * t1 * t1, y + h * t1, "#9a6a3a", 22 - k, 1)
    for a in (15, 50, 90, 130, 165, 200, 340):
        r = math.radians(a)
        ex, ey = tx + math.cos(r) * h * 0.45, ty + math.sin(r) * h * 0.22 - 20
        c.poly([(tx, ty), (ex, ey), (tx + (ex - tx) * 0.5, ty + (ey - ty) * 0.5 + 26)], shade(colour, 1 + a / 900))
    c.ellipse(tx, ty - 10, 30, 22, "#6a4a22")
    return canopy(tx - h * 0.32, ty - h * 0.12, tx + h * 0.32, ty + h * 0.18, 0.9, 0.6)


def bush(c, rng, x, y, r, colour):
    c.ellipse(x, y - r * 0.1, r * 1.3, r * 0.35, "#000000", 0.12)
    for k in range(5):
        c.ellipse(x + (k - 2) * r * 0.42, y + r * (0.35 + 0.25 * (1 - abs(k - 2) / 2)), r * 0.55, r * 0.5,
                  shade(colour, rng.uniform(0.88, 1.12)))


def tufts(c, rng, x0, y0, x1, y1, colour, count):
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        h = rng.uniform(14, 26) * (1.2 - 0.5 * (y - y0) / max(1, y1 - y0))
        for k in (-1, 0, 1):
            c.line(x, y, x + k * h * 0.45, y + h * (1 - abs(k) * 0.25), colour, 3, 0.7)


def blooms(c, rng, cx, cy, rx, ry, count, colours):
    for _ in range(count):
        a, r = rng.uniform(0, 6.28), rng.uniform(0, 0.9)
        x, y = cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r
        col = rng.choice(colours)
        c.line(x, y - 26, x, y, "#3f7a2a", 3)
        for k in range(5):
            b = k * 1.2566
            c.ellipse(x + math.cos(b) * 7, y + math.sin(b) * 7, 6, 6, col)
        c.ellipse(x, y, 4, 4, "#ffd84a")


def planks(c, y0, y1, colour, count=9):
    """A wooden floor seen in perspective: boards converge toward a far point."""
    c.rect(0, y0, W, y1 - y0, c.vgrad([shade(colour, 0.82), shade(colour, 1.08)], y0, y1))
    vx = W / 2
    for k in range(-count, count + 1):
        xb = vx + k * (W / count) * 0.9
        xt = vx + k * (W / count) * 0.45
        c.line(xb, y0, xt, y1, shade(colour, 0.7), 3, 0.6)
    y = y1
    gap = 34
    while y > y0:
        y -= gap
        gap *= 1.12
        c.line(0, y, W, y, shade(colour, 0.75), 2, 0.35)


def tiles(c, x0, y0, x1, y1, colour, size=60, grout="#ffffff"):
    c.rect(x0, y0, x1 - x0, y1 - y0, colour)
    x = x0
    while x <= x1:
        c.line(x, y0, x, y1, grout, 2, 0.55)
        x += size
    y = y0
    while y <= y1:
        c.line(x0, y, x1, y, grout, 2, 0.55)
        y += size


def room_floor(c, fy, p, tiled):
    """A room's floor up to fy, tiled or of planks, and the skirting board along its back."""
    if tiled:
        tiles(c, 0, 0, W, fy, shade(p[2], 1.15), 90, shade(p[2], 0.8))
        c.rect(0, 0, W, fy, c.vgrad(["#000000", "#000000"], 0, fy), 0.08)
    else:
        planks(c, 0, fy, p[2])
    c.rect(0, fy - 6, W, 26, shade(p[3], 0.9))
    c.rect(0, fy - 8, W, 6, "#000000", 0.2)


def stripes(c, y0, y1, a, b, width=54):
    c.rect(0, y0, W, y1 - y0, a)
    x = 0
    while x < W:
        c.rect(x, y0, width / 2, y1 - y0, b, 0.5)
        x += width


def window(c, rng, x, y, w, h, frame, night=False, curtain=None):
    c.rect(x - 14, y - 14, w + 28, h + 28, shade(frame, 0.8), rx=6)
    top, bot = ("#1a2350", "#3d4a8a") if night else ("#6fb8ec", "#d9eef9")
    c.rect(x, y, w, h, c.vgrad([bot, top], y, y + h))
    if night:
        c.ellipse(x + w * 0.7, y + h * 0.72, 26, 26, "#f6eec0")
        for _ in range(8):
            c.ellipse(x + rng.uniform(8, w - 8), y + rng.uniform(h * 0.3, h - 8), 2.5, 2.5, "#ffffff")
    else:
        cloud(c, rng, x + w * 0.35, y + h * 0.7, 0.45)
        c.poly([(x, y), (x, y + h * 0.25), (x + w * 0.4, y + h * 0.4), (x + w, y + h * 0.22), (x + w, y)], "#8cc46a")
    c.rect(x + w / 2 - 5, y, 10, h, frame)
    c.rect(x, y + h / 2 - 5, w, 10, frame)
    c.rect(x - 24, y - 22, w + 48, 16, shade(frame, 0.7), rx=4)
    if curtain:
        c.poly([(x - 40, y - 30), (x - 40, y + h + 40), (x + w * 0.28, y + h + 40), (x + 4, y + h * 0.5),
                (x + w * 0.12, y - 30)], curtain)
        c.poly([(x + w + 40, y - 30), (x + w + 40, y + h + 40), (x + w * 0.72, y + h + 40), (x + w - 4, y + h * 0.5),
                (x + w * 0.88, y - 30)], curtain)
        c.rect(x - 56, y + h + 36, w + 112, 12, shade(curtain, 0.6), rx=6)


def shelf(c, x0, x1, y, colour, depth=22):
    c.rect(x0, y - depth, x1 - x0, depth, shade(colour, 0.75))
    c.rect(x0 - 6, y - 6, x1 - x0 + 12, 12, colour, rx=3)
    c.rect(x0, y - depth - 10, x1 - x0, 10, "#000000", 0.12)
    for bx in (x0 + 30, x1 - 40):
        c.poly([(bx, y - 6), (bx + 10, y - 6), (bx + 10, y - 46), (bx, y - 40)], shade(colour, 0.6))


def frame_picture(c, rng, x, y, w, h, frame, art):
    c.rect(x - 10, y - 10, w + 20, h + 20, frame, rx=4)
    c.rect(x, y, w, h, c.vgrad([art[0], art[1]], y, y + h))
    c.poly([(x, y), (x + w * 0.45, y + h * 0.6), (x + w * 0.7, y + h * 0.3), (x + w, y + h * 0.5), (x + w, y)],
           art[2])
    c.ellipse(x + w * rng.uniform(0.2, 0.8), y + h * 0.78, w * 0.08, w * 0.08, "#fff4c0")


def table(c, x0, x1, y, colour, legs=True, front=70):
    c.rect(x0, y - front, x1 - x0, front, c.vgrad([shade(colour, 0.65), shade(colour, 0.85)], y - front, y))
    c.rect(x0 - 10, y - 8, x1 - x0 + 20, 16, shade(colour, 1.08), rx=4)
    if legs:
        for lx in (x0 + 20, x1 - 44):
            c.rect(lx, y - front - 150, 24, 150, shade(colour, 0.6))


def rug(c, cx, cy, rx, ry, a, b):
    c.ellipse(cx, cy - 6, rx, ry, "#000000", 0.15)
    c.ellipse(cx, cy, rx, ry, a)
    c.ellipse(cx, cy, rx * 0.8, ry * 0.8, b)
    c.ellipse(cx, cy, rx * 0.6, ry * 0.6, a)


# -- indoor -------------------------------------------------------------------------------------

def room(c, rng, theme, variant):
    p = theme["palette"]
    kind = theme.get("furniture", "plain")
    floor_y = rng.uniform(330, 400)
    wall_a, wall_b = p[0], p[1]
    night = kind == "haunted"
    zones = []
    # Walls.
    if kind in ("kitchen", "bakery", "lab"):
        c.rect(0, floor_y, W, H - floor_y, c.vgrad([wall_b, wall_a], floor_y, H))
        tiles(c, 0, floor_y, W, floor_y + 380, mix(wall_a, "#ffffff", 0.12), 54, shade(wall_b, 0.85))
    elif kind in ("toys", "wardrobe", "music"):
        stripes(c, floor_y, H, wall_a, shade(wall_b, 1.0 if kind != "music" else 0.8), 70 if variant % 2 else 46)
        c.rect(0, floor_y, W, H - floor_y, c.vgrad(["#000000", "#000000"], floor_y, H), 0.06)
    elif kind == "library":
        c.rect(0, floor_y, W, H - floor_y, c.vgrad([shade(wall_b, 0.8), wall_a], floor_y, H))
        for x in range(0, W, 120):
            c.rect(x + 6, floor_y + 20, 108, H - floor_y - 40, shade(wall_a, 1.08), 0.5, rx=4)
    elif kind == "workshop":
        c.rect(0, floor_y, W, H - floor_y, c.vgrad([shade(wall_b, 0.85), wall_a], floor_y, H))
        for x in range(0, W, 90):
            c.line(x, floor_y, x, H, shade(wall_b, 0.8), 3, 0.5)
        pb = (150, floor_y + 420, 780, 330)
        c.rect(pb[0], pb[1], pb[2], pb[3], "#c89a64", rx=6)
        for gx in range(int(pb[0]) + 20, int(pb[0] + pb[2]) - 10, 30):
            for gy in range(int(pb[1]) + 20, int(pb[1] + pb[3]) - 10, 30):
                c.ellipse(gx, gy, 3, 3, "#7a5a3a", 0.7)
    elif kind == "haunted":
        c.rect(0, floor_y, W, H - floor_y, c.vgrad([shade(wall_b, 0.7), wall_a], floor_y, H))
        y = floor_y
        row = 0
        while y < H:
            off = 40 if row % 2 else 0
            for x in range(-off, W, 110):
                c.rect(x + 3, y + 3, 104, 48, shade(wall_a, rng.uniform(0.9, 1.25)), 0.6, rx=3)
            y += 54
            row += 1
    else:  # office and the rest
        c.rect(0, floor_y, W, H - floor_y, c.vgrad([wall_b, wall_a], floor_y, H))
    if kind in STUDIOS:
        return studio(c, rng, theme, variant, kind, floor_y)
    # Window or wall decoration.
    wx = rng.choice([110, 620]) if kind not in ("library", "workshop") else 700
    if kind in ("kitchen", "toys", "office", "lab", "haunted", "bakery", "music"):
        window(c, rng, wx, floor_y + 520, 300, 280, "#f4efe6" if not night else "#5a4a60", night,
               curtain=None if kind in ("lab", "office") else shade(p[4], 0.95))
        # Things stand on the sill.
        zones.append(("shelf", wx - 14, wx + 314, floor_y + 514, 150 if kind in ("kitchen", "bakery") else 120, 0.5))
    # The wall beside the window, for shelves.
    free = (570, 1030) if wx < 500 else (50, 510)
    if kind == "music":
        frame_picture(c, rng, free[0] + 130, floor_y + 900, 200, 130, shade(p[3], 0.9), ["#f2d9a8", "#8ecae6", "#5a8a4a"])
    # Skirting board and floor.
    room_floor(c, floor_y, p, kind in ("kitchen", "lab", "bakery"))
    # Furniture.
    wood = p[3]
    if kind == "library":
        for k, (x0, x1) in enumerate([(30, 520), (560, 1050)]):
            c.rect(x0 - 16, floor_y, x1 - x0 + 32, 840, shade(wood, 0.7), rx=4)
            c.rect(x0, floor_y + 10, x1 - x0, 820, shade(wood, 0.45))
            for s in range(4):
                sy = floor_y + 40 + s * 200
                # Book spines fill the back of each shelf, the pictures stand in front of them.
                bx = x0 + 4
                while bx < x1 - 20:
                    bw = rng.uniform(16, 30)
                    bh = rng.uniform(110, 170)
                    col = rng.choice(["#8a3a2a", "#2a5a8a", "#3a7a4a", "#c89a3a", "#6a3a6a", "#d8c8a0", "#4a4a4a"])
                    if rng.random() < 0.85:
                        c.rect(bx, sy, bw - 2, bh, col, 0.85)
                        c.rect(bx + 3, sy + bh * 0.7, bw - 8, 8, "#e8d8a0", 0.5)
                    bx += bw
                shelf(c, x0, x1, sy, shade(wood, 1.1), 12)
                zones.append(("shelf", x0 + 10, x1 - 10, sy + 6, 175, 1.0))
        zones.append(("area", 20, 20, W - 20, floor_y - 30, 0.4, 1.0, 0.75))
    elif kind == "wardrobe":
        c.rect(40, floor_y, 1000, 860, shade(wood, 0.85), rx=8)
        c.rect(60, floor_y + 20, 960, 820, shade(wood, 0.55))
        c.rect(70, floor_y + 700, 940, 14, "#c8c8d0", rx=7)
        for s in (floor_y + 40, floor_y + 225, floor_y + 410):
            shelf(c, 60, 1020, s, shade(wood, 1.1), 14)
            zones.append(("shelf", 80, 1000, s + 6, 165, 1.0))
        # Clothes hang from the rail, above the shelves; hats and bags are put away on top.
        zones.append(("rail", 90, 990, floor_y + 707, 200, 1.4, "clothes"))
        if H - floor_y - 870 >= 70:
            zones.append(("shelf", 70, 1010, floor_y + 860, H - floor_y - 870, 0.5, "put-away"))
        zones.append(("area", 20, 20, W - 20, floor_y - 30, 0.3, 1.0, 0.75, kind))
    else:
        # Wall shelves and a table or counter.
        shelves = []
        if kind in ("kitchen", "bakery"):
            counter_y = floor_y + 260
            c.rect(0, floor_y, W, counter_y - floor_y, c.vgrad([shade(wood, 0.7), shade(wood, 0.9)], floor_y, counter_y))
            for x in range(0, W, 270):
                c.rect(x + 14, floor_y + 20, 242, counter_y - floor_y - 50, shade(wood, 1.05), rx=6)
                c.rect(x + 120, counter_y - 70, 30, 10, "#d8d0c0", rx=4)
            c.rect(0, counter_y - 10, W, 24, shade(p[4], 0.9) if kind == "kitchen" else "#f0e8e0", rx=3)
            zones.append(("shelf", 20, W - 20, counter_y + 10, 220, 2.4))
            shelves = [(free[0], free[1], floor_y + 560), (free[0] + 40, free[1] - 40, floor_y + 790)]
        elif kind in ("workshop", "lab", "office"):
            ty = floor_y + 230 if kind != "office" else floor_y + 200
            table(c, 30, W - 30, ty, wood if kind != "lab" else "#8d9aa6", legs=False, front=ty - floor_y)
            if kind == "lab":
                for x in range(60, W - 60, 240):
                    c.rect(x, floor_y + 20, 200, ty - floor_y - 60, "#7d8a96", rx=6)
            zones.append(("shelf", 40, W - 40, ty + 8, 230, 2.6))
            shelves = [(free[0], free[1], floor_y + 540), (free[0] + 30, free[1] - 30, floor_y + 780)]
            if kind == "workshop":
                shelves = [(60, 1020, floor_y + 790)]
                zones.append(("hang", 180, floor_y + 440, 900, floor_y + 730, 1.4, 0.75, "tools"))
        elif kind in ("toys", "music", "haunted"):
            rug(c, W / 2, floor_y * 0.45, 420, 120, shade(p[4], 0.9), shade(p[4], 1.25))
            if kind == "haunted":
                # A fireplace with a mantel.
                fx = 620 if wx < 500 else 80
                c.rect(fx, floor_y, 380, 330, "#4a3f3a", rx=4)
                c.rect(fx + 60, floor_y, 260, 220, "#1a1212")
                c.ellipse(fx + 190, floor_y + 50, 90, 60, c.rgrad("#ff9a3a", "#ff5a1a", fx + 190, floor_y + 50, 110))
                c.rect(fx - 20, floor_y + 330, 420, 26, "#6a5a50", rx=4)
                zones.append(("shelf", fx, fx + 380, floor_y + 356, 170, 1.0))
                shelves = [(fx + 20, fx + 360, floor_y + 600), (fx + 40, fx + 340, floor_y + 820)]
                # An old sideboard under the window, a shelf between them: the room's other half
                # holds things too.
                sx = max(40, wx - 40)
                c.rect(sx, floor_y, 380, 230, "#3a2f2a", rx=6)
                for k in range(2):
                    c.rect(sx + 20 + k * 175, floor_y + 20, 165, 180, "#4a3d36", rx=4)
                    c.rect(sx + 90 + k * 175, floor_y + 110, 24, 10, "#8a7a60", rx=4)
                c.rect(sx - 10, floor_y + 226, 400, 18, "#5a4a42", rx=4)
                zones.append(("shelf", sx, sx + 380, floor_y + 244, 190, 1.0))
                shelves.append((sx + 10, sx + 370, floor_y + 450))
            else:
                bx = 620 if wx < 500 else 60
                c.rect(bx, floor_y, 400, 560, shade(wood, 0.9), rx=6)
                c.rect(bx + 16, floor_y + 16, 368, 528, shade(wood, 0.55))
                for s in (floor_y + 30, floor_y + 210, floor_y + 390):
                    shelf(c, bx + 16, bx + 384, s, shade(wood, 1.15), 10)
                    zones.append(("shelf", bx + 26, bx + 374, s + 6, 165, 1.0))
                shelves = [(bx + 10, bx + 390, floor_y + 790)]
                # A low chest under the window.
                cx0 = max(40, wx - 40)
                c.rect(cx0, floor_y, 380, 200, shade(p[4], 0.8), rx=8)
                c.rect(cx0 + 20, floor_y + 20, 340, 150, shade(p[4], 0.95), rx=6)
                c.rect(cx0 - 8, floor_y + 192, 396, 18, shade(p[4], 0.7), rx=6)
                zones.append(("shelf", cx0 + 10, cx0 + 370, floor_y + 210, 150, 0.9))
        for x0, x1, sy in shelves:
            shelf(c, x0, x1, sy, shade(wood, 1.1))
            zones.append(("shelf", x0 + 10, x1 - 10, sy + 6, min(190, H - sy - 40), 1.0))
        if kind in ("kitchen", "bakery"):
            # Hooks under the lower wall shelf: spoons, knives, mugs and strings of garlic in a
            # kitchen, pretzels, bagels and mugs in a bakery.
            x0, x1, sy = shelves[0]
            hooks(c, x0 + 20, x1 - 20, sy - 34, wood, 80)
            zones.append(("rail", x0 + 30, x1 - 30, sy - 38, 130, 0.8, kind))
            # A second rail on the tiles under the window, so the wall between the counter and
            # the sill holds things too.
            hooks(c, wx + 10, wx + 290, floor_y + 480, wood, 80)
            zones.append(("rail", wx + 20, wx + 280, floor_y + 476, 110, 0.6, kind))
        # Things belong on the furniture: the floor takes a few, not the room's heap.
        zones.append(("area", 20, 20, W - 20, floor_y - 30, 0.4, 1.0, 0.72, kind))
    if kind in ("kitchen", "bakery"):
        # What stands on the floor stays there: no bucket on the counter.
        zones = [z + (kind,) if z[0] == "shelf" and len(z) == 6 else z for z in zones]
    # Soft light from the top and a vignette at the corners.
    c.rect(0, 0, W, H, c.rgrad("#fff8e0", "#fff8e0", W * 0.5, H * 0.85, 700), 0.25 if not night else 0.08)
    c.rect(0, 0, W, 160, c.vgrad(["#000000", "#000000"], 0, 160), 0.08)
    return zones


# Rooms built as a wall of storage over a bench or desk: every height of the picture holds things.
STUDIOS = ("lab", "office", "toys", "music")


def hooks(c, x0, x1, y, colour, step=90):
    """A rail with pegs, drawn at y; things hang below it."""
    c.rect(x0 - 10, y - 4, x1 - x0 + 20, 14, shade(colour, 0.8), rx=5)
    x = x0 + step / 2
    while x < x1:
        c.rect(x - 4, y - 14, 8, 18, shade(colour, 0.55), rx=3)
        x += step


def pinboard(c, x0, y0, x1, y1, frame):
    c.rect(x0 - 12, y0 - 12, x1 - x0 + 24, y1 - y0 + 24, shade(frame, 0.75), rx=6)
    c.rect(x0, y0, x1 - x0, y1 - y0, "#c8965a")
    for k in range(40):
        c.ellipse(x0 + (k * 37) % (x1 - x0), y0 + (k * 53) % (y1 - y0), 3, 3, "#a87a44", 0.6)


def cabinet_front(c, x0, x1, y0, y1, colour, doors, cubby=None):
    """The front of a bench, desk or chest from the floor to its top: doors, and an open cubby
    (x0, x1) whose floor is a surface."""
    c.rect(x0, y0, x1 - x0, y1 - y0, c.vgrad([shade(colour, 0.7), shade(colour, 0.88)], y0, y1))
    w = (x1 - x0) / doors
    for k in range(doors):
        dx = x0 + k * w
        if cubby and dx + w / 2 > cubby[0] and dx + w / 2 < cubby[1]:
            continue
        c.rect(dx + 12, y0 + 16, w - 24, y1 - y0 - 40, shade(colour, 0.98), rx=6)
        c.rect(dx + w / 2 - 20, y1 - 46, 40, 9, "#d8d0c0", rx=4)
    if cubby:
        c.rect(cubby[0], y0 + 16, cubby[1] - cubby[0], y1 - y0 - 40, shade(colour, 0.35), rx=4)
        c.rect(cubby[0] - 4, y0 + 10, cubby[1] - cubby[0] + 8, 10, shade(colour, 1.1), rx=3)


def piano(c, x0, x1, y0, top, colour):
    c.rect(x0, y0, x1 - x0, top - y0, c.vgrad([shade(colour, 0.6), shade(colour, 0.9)], y0, top), rx=6)
    ky = y0 + (top - y0) * 0.55
    c.rect(x0 + 20, ky - 40, x1 - x0 - 40, 40, "#f8f4ea")
    kw = (x1 - x0 - 40) / 22
    for k in range(22):
        c.line(x0 + 20 + k * kw, ky - 40, x0 + 20 + k * kw, ky, "#8a8070", 2)
        if k % 7 not in (2, 6):
            c.rect(x0 + 20 + (k + 0.65) * kw, ky - 24, kw * 0.6, 24, "#1a1418")
    c.rect(x0 - 10, top - 10, x1 - x0 + 20, 18, shade(colour, 1.1), rx=4)
    for lx in (x0 + 20, x1 - 44):
        c.rect(lx, 0 if y0 < 40 else y0 - 40, 24, 40, shade(colour, 0.5))


def poster(c, rng, x, y, w, h, frame, kind):
    """Something flat on the wall, in the room's trade: a chart, a plan, a poster."""
    c.rect(x - 8, y - 8, w + 16, h + 16, frame, rx=4)
    c.rect(x, y, w, h, "#f6f1e4")
    if kind == "lab":  # a table of elements
        cw, ch = w / 9, h / 6
        for j in range(6):
            for i in range(9):
                if j < 4 and 1 <= i <= 6 and j != 3:
                    continue
                c.rect(x + i * cw + 2, y + j * ch + 2, cw - 4, ch - 4,
                       ["#8ecae6", "#f4a261", "#90be6d", "#e9c46a", "#cdb4db"][(i + j) % 5])
    elif kind == "office":  # a chart going up
        pts = [(x + w * (0.1 + 0.8 * k / 5), y + h * (0.2 + 0.6 * rng.uniform(k / 6, (k + 1) / 6))) for k in range(6)]
        for k in range(5):
            c.line(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], "#2a6fbf", 5)
    else:
        c.rect(x, y, w, h, c.vgrad(["#f2d9a8", "#8ecae6"], y, y + h))
        c.ellipse(x + w / 2, y + h * 0.55, w * 0.22, w * 0.22, shade(rng.choice(["#d8423a", "#3a8ad8", "#f0c05a"]), 1.0))


def studio(c, rng, theme, variant, kind, fy):
    p = theme["palette"]
    night = False
    wood = p[3]
    left = rng.random() < 0.5  # the window's side; the storage wall takes the other
    wx = 90 if left else W - 390
    free = (W - 500, W - 30) if left else (30, 500)
    zones = []
    # The floor.
    room_floor(c, fy, p, kind == "lab")
    if kind in ("toys", "music"):
        rug(c, W / 2, fy * 0.42, 400, 100, shade(p[4], 0.9), shade(p[4], 1.25))

    # The window, its sill holding things.
    window(c, rng, wx, fy + 520, 300, 270, "#f4efe6", night,
           curtain=None if kind in ("lab", "office") else shade(p[4], 0.95))
    zones.append(("shelf", wx - 14, wx + 314, fy + 514, 120, 0.6))

    # The bench, desk, piano or chest along the wall, its top a long surface.
    ty = fy + 230
    if kind == "lab":
        top_col = "#8d9aa6"
        cub = (W / 2 - 150, W / 2 + 150)
        cabinet_front(c, 30, W - 30, fy, ty, top_col, 4, cub)
        c.rect(20, ty - 8, W - 40, 18, shade(top_col, 1.15), rx=4)
        zones.append(("shelf", 40, W - 40, ty + 10, 230, 2.2))
        zones.append(("shelf", cub[0] + 10, cub[1] - 10, fy + 26, ty - fy - 70, 0.5))
    elif kind == "office":
        dx1 = W - 330 if left else W - 40
        dx0 = 40 if left else 330
        cabinet_front(c, dx0, dx1, fy, ty, wood, 3, (dx0 + (dx1 - dx0) / 3, dx0 + 2 * (dx1 - dx0) / 3))
        c.rect(dx0 - 10, ty - 8, dx1 - dx0 + 20, 18, shade(wood, 1.1), rx=4)
        zones.append(("shelf", dx0 + 10, dx1 - 10, ty + 10, 230, 1.8))
        cx = dx1 + 30 if left else 40
        c.rect(cx, fy, 250, 330, "#8a949e", rx=6)
        for k in range(3):
            c.rect(cx + 16, fy + 16 + k * 104, 218, 90, "#9aa4ae", rx=4)
            c.rect(cx + 100, fy + 52 + k * 104, 50, 12, "#d8dde2", rx=5)
        zones.append(("shelf", cx + 10, cx + 240, fy + 336, 150, 0.6))
        zones.append(("shelf", dx0 + (dx1 - dx0) / 3 + 10, dx0 + 2 * (dx1 - dx0) / 3 - 10, fy + 26, ty - fy - 70, 0.4))
    elif kind == "music":
        px0, px1 = (60, 700) if left else (380, W - 60)
        piano(c, px0, px1, fy - 20, ty + 40, shade(wood, 0.8))
        zones.append(("shelf", px0 + 10, px1 - 10, ty + 48, 220, 1.6))
        rx0 = px1 + 30 if left else 40
        c.rect(rx0, fy, 300, 200, shade(wood, 1.05), rx=6)
        c.rect(rx0 + 14, fy + 14, 272, 160, shade(wood, 0.45), rx=4)
        c.rect(rx0 - 8, fy + 196, 316, 16, shade(wood, 1.2), rx=4)
        zones.append(("shelf", rx0 + 20, rx0 + 280, fy + 212, 160, 0.6))
        zones.append(("shelf", rx0 + 20, rx0 + 280, fy + 20, 140, 0.4))
    else:  # toys: a chest under the window and a low play table
        cx0 = max(40, wx - 40)
        c.rect(cx0, fy, 380, 200, shade(p[4], 0.8), rx=8)
        c.rect(cx0 + 20, fy + 20, 340, 150, shade(p[4], 0.95), rx=6)
        c.rect(cx0 - 8, fy + 192, 396, 18, shade(p[4], 0.7), rx=6)
        zones.append(("shelf", cx0 + 10, cx0 + 370, fy + 210, 170, 0.9))
        ty = fy + 200

    # The storage wall: shelves up the free side, a rail or board beside the window.
    sx0, sx1 = free
    if kind == "toys":
        # A tall open bookcase of cubbies.
        c.rect(sx0, fy, sx1 - sx0, 760, shade(wood, 0.9), rx=6)
        c.rect(sx0 + 16, fy + 16, sx1 - sx0 - 32, 728, shade(wood, 0.55))
        for s in (fy + 30, fy + 210, fy + 390, fy + 570):
            shelf(c, sx0 + 16, sx1 - 16, s, shade(wood, 1.15), 10)
            zones.append(("shelf", sx0 + 26, sx1 - 26, s + 6, 165, 1.0))
        c.rect(sx0 - 10, fy + 756, sx1 - sx0 + 20, 16, shade(wood, 1.1), rx=4)
        zones.append(("shelf", sx0 + 10, sx1 - 10, fy + 772, min(150, H - fy - 812), 0.6))
        # Bunting of hooks for what hangs: kites and balloons float on strings.
        hooks(c, wx - 20, wx + 320, fy + 470, wood)
        zones.append(("rail", wx, wx + 300, fy + 466, 170, 0.6, "toys"))
    else:
        rows = (fy + 430, fy + 620, fy + 810)
        if kind == "office":
            pinboard(c, sx0 + 20, ty + 60, sx1 - 20, ty + 300, wood)
            zones.append(("hang", sx0 + 30, ty + 70, sx1 - 30, ty + 290, 1.0, 0.8, "pinboard"))
            rows = (fy + 600, fy + 790)
        elif kind == "music":
            hooks(c, sx0 + 20, sx1 - 20, fy + 520, wood, 110)
            zones.append(("rail", sx0 + 30, sx1 - 30, fy + 516, 240, 1.0, "instruments"))
            rows = (fy + 600, fy + 790)
        for sy in rows:
            shelf(c, sx0, sx1, sy, shade(wood if kind != "lab" else "#8d9aa6", 1.1))
            zones.append(("shelf", sx0 + 10, sx1 - 10, sy + 6, min(180, H - sy - 40), 1.0))
        # Under the window: hooks in the lab (coats, goggles), a chart in the office, a frame elsewhere.
        if kind == "lab":
            hooks(c, wx - 20, wx + 320, fy + 470, "#8d9aa6")
            zones.append(("rail", wx, wx + 300, fy + 466, 180, 0.7, "lab"))
            poster(c, rng, sx0 + 60, fy + 300, 150, 100, "#5d6670", "lab")
        elif kind == "office":
            poster(c, rng, wx + 40, fy + 300, 220, 150, "#5d6670", "office")
        else:
            frame_picture(c, rng, wx + 60, fy + 330, 180, 120, shade(p[3], 0.9), ["#f2d9a8", "#8ecae6", "#5a8a4a"])
    # A high shelf over the window, where the wall leaves room for one.
    if H - fy - 900 >= 70:
        shelf(c, wx - 30, wx + 330, fy + 860, shade(wood if kind != "lab" else "#8d9aa6", 1.1))
        zones.append(("shelf", wx - 20, wx + 320, fy + 866, min(160, H - fy - 900), 0.5))

    # The floor takes a few things, not the room's heap.
    zones.append(("area", 20, 20, W - 20, fy - 40, 0.3, 1.0, 0.75, kind))
    c.rect(0, 0, W, H, c.rgrad("#fff8e0", "#fff8e0", W * 0.5, H * 0.85, 700), 0.25)
    c.rect(0, 0, W, 160, c.vgrad(["#000000", "#000000"], 0, 160), 0.08)
    return [z for z in zones if (z[0] not in ("shelf", "rail") or z[4] >= 60)]


# -- outdoor ------------------------------------------------------------------------------------

def outdoor_base(c, rng, p, horizon, far=True):
    sky(c, p[0], p[1], horizon - 40)
    sun(c, rng.uniform(140, 940), rng.uniform(H - 260, H - 140), 44)
    for _ in range(rng.randint(2, 4)):
        cloud(c, rng, rng.uniform(80, 1000), rng.uniform(horizon + 200, H - 60), rng.uniform(0.8, 1.4))
    if far:
        hills(c, rng, horizon + 60, 40, mix(p[3], p[1], 0.6))
        hills(c, rng, horizon + 20, 28, mix(p[3], p[1], 0.35))


def garden(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(880, 930)
    outdoor_base(c, rng, p, horizon)
    c.rect(0, 0, W, horizon, c.vgrad([shade(p[2], 0.85), shade(p[2], 1.1)], 0, horizon))
    # A shed and a fence across the back.
    sx = rng.choice([80, 700])
    c.rect(sx, horizon - 20, 300, 240, "#b07a4a", rx=4)
    c.poly([(sx - 20, horizon + 220), (sx + 320, horizon + 220), (sx + 150, horizon + 330)], "#8a3a2a")
    c.rect(sx + 110, horizon - 20, 80, 150, "#6a4a2a")
    for x in range(0, W, 46):
        c.poly([(x, horizon - 60), (x + 34, horizon - 60), (x + 34, horizon + 70), (x + 17, horizon + 90),
                (x, horizon + 70)], "#f4efe2")
    c.rect(0, horizon - 10, W, 12, "#d8d0c0")
    c.rect(0, horizon + 40, W, 12, "#d8d0c0")
    # Hedges along the fence, a tree, flower beds and a stone path.
    for x in range(-20, W + 60, 150):
        if abs(x - sx - 150) > 170:
            bush(c, rng, x + rng.uniform(-20, 20), horizon - 70, rng.uniform(60, 80), shade(p[3], 1.05))
    tx = 980 if sx < 500 else 100
    fence = (400, 940) if sx < 500 else (140, 680)
    c.rect(tx - 16, horizon - 90, 32, 260, "#7a5032")
    for k in range(7):
        c.ellipse(tx + rng.uniform(-90, 90), horizon + 200 + rng.uniform(-40, 80), rng.uniform(70, 100),
                  rng.uniform(60, 80), shade(p[3], rng.uniform(0.9, 1.2)))
    tufts(c, rng, 0, 20, W, horizon - 80, shade(p[2], 1.25), 60)
    for k in range(2):
        by = horizon - 230 - k * 240
        bx = W * (0.28 + 0.45 * (k % 2))
        c.ellipse(bx, by, 300, 70, "#6a4a32")
        c.ellipse(bx, by + 8, 290, 60, "#7d5a3c")
        blooms(c, rng, bx, by + 20, 260, 40, 16, ["#f25a8a", "#ffffff", "#f2a03a", "#b05ad8"])
    px = W * 0.5
    for k in range(9):
        y = 40 + k * 70
        c.ellipse(px + math.sin(k * 0.8) * 120, y, 70 - k * 4, 24 - k, "#c8c0b0")
    zones = [("area", 20, 20, W - 20, horizon - 70, 4.0, 1.0, 0.62, "ground"),
             ("float", 40, horizon + 120, W - 40, H - 80, 1.4, 0.8),
             canopy(tx - 150, horizon + 150, tx + 150, horizon + 290, 1.0),
             ("shelf", fence[0], fence[1], horizon + 72, 110, 0.8, "perch")]
    return zones


def forest(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(900, 950)
    sky(c, p[0], p[1], horizon - 40)
    sun(c, rng.uniform(200, 880), H - 200, 40, "#fff6d0")
    for layer in range(3):
        col = mix(p[3], p[1], 0.65 - layer * 0.28)
        base = horizon + 60 - layer * 70
        c.rect(0, 0, W, base, col)
        x = rng.uniform(-40, 20)
        while x < W + 40:
            h = rng.uniform(260, 420) * (1 + layer * 0.25)
            if rng.random() < 0.6:
                conifer(c, x, base - 20, h, col)
            else:
                leafy(c, rng, x, base - 20, h, shade(col, 1.05))
            x += rng.uniform(70, 140) * (1 + layer * 0.4)
    c.rect(0, 0, W, horizon - 150, c.vgrad([shade(p[2], 0.75), shade(p[2], 1.0)], 0, horizon - 150))
    tufts(c, rng, 0, 20, W, horizon - 170, shade(p[2], 1.3), 60)
    for _ in range(4):
        bush(c, rng, rng.uniform(0, W), rng.uniform(horizon - 260, horizon - 180), rng.uniform(50, 70), shade(p[3], 1.2))
    # A path, a log and a few stones.
    c.poly([(380, 0), (700, 0), (560, horizon - 150), (520, horizon - 150)], "#b89a6a", 0.8)
    c.rect(80, 240, 300, 60, "#7a5032", rx=28)
    c.ellipse(380, 270, 20, 30, "#c8a070")
    for _ in range(6):
        c.ellipse(rng.uniform(40, 1040), rng.uniform(30, horizon - 200), rng.uniform(20, 40), rng.uniform(12, 22),
                  "#8a8a80")
    # The woods behind rise to the top of the picture: their leaves hold what lives in trees.
    return [("area", 20, 20, W - 20, horizon - 170, 4.0, 1.0, 0.62, "ground"),
            ("shelf", 90, 370, 300, 150, 0.5),
            canopy(20, horizon + 20, W - 20, H - 60, 3.0, 0.65)]


def beach(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(900, 950)
    sky(c, p[0], p[1], horizon)
    sun(c, rng.uniform(140, 940), H - 180, 50)
    for _ in range(3):
        cloud(c, rng, rng.uniform(80, 1000), rng.uniform(horizon + 180, H - 80), rng.uniform(0.7, 1.2))
    sea_y = horizon - 180
    c.rect(0, sea_y, W, horizon - sea_y, c.vgrad([mix(p[3], "#ffffff", 0.3), p[3]], sea_y, horizon))
    for k in range(6):
        y = sea_y + 20 + k * 28
        for x in range(int(rng.uniform(0, 60)), W, 140):
            c.line(x, y, x + 50, y, "#ffffff", 3, 0.5)
    pts = wave(rng, -20, W + 20, sea_y - 10, 14)
    c.poly([(-20, 0)] + pts + [(W + 20, 0)], c.vgrad([shade(p[2], 0.9), shade(p[2], 1.05)], 0, sea_y))
    c.poly([(x, y) for x, y in pts] + [(x, y - 16) for x, y in reversed(pts)], "#ffffff", 0.6)
    for _ in range(5):
        c.ellipse(rng.uniform(40, 1040), rng.uniform(40, sea_y - 100), rng.uniform(60, 140), rng.uniform(10, 20),
                  shade(p[2], 0.88), 0.7)
    # A striped towel, rocks at the water's edge, an island and gulls.
    tx, ty = rng.uniform(80, 620), rng.uniform(120, 300)
    c.rect(tx, ty - 8, 380, 130, "#000000", 0.12, rx=10)
    c.rect(tx, ty, 380, 130, "#f4efe6", rx=10)
    for k in range(5):
        c.rect(tx + 20 + k * 72, ty, 36, 130, "#e85a5a" if rng.random() < 0.5 else "#3a8ad0")
    rx = rng.choice([110, 950])
    rock(c, rx, sea_y - 30, 120, 110, "#8a8078")
    rock(c, rx + (90 if rx < 500 else -90), sea_y - 40, 70, 60, "#9a9088")
    ix = rng.uniform(200, 880)
    c.poly([(ix - 160, horizon), (ix - 60, horizon + 50), (ix + 40, horizon + 40), (ix + 150, horizon)], mix(p[3], p[1], 0.5))
    gulls(c, rng, horizon + 120, H - 120, 5)
    # A palm on the sand away from the rocks, its crown high against the sky.
    crown = palm(c, 880 if rx < 500 else 200, sea_y - 120, 1020 - sea_y + 120, -90 if rx < 500 else 90)
    return [("area", 20, 20, W - 20, sea_y - 40, 4.0, 1.0, 0.62, "ground"),
            ("water", 40, sea_y + 30, W - 40, horizon - 20, 0.25, 0.6),
            ("float", 40, horizon + 120, W - 40, H - 80, 1.4, 0.8), crown]


def market(c, rng, theme, variant):
    p = theme["palette"]
    horizon = 880
    sky(c, p[0], p[1], horizon)
    # Houses behind the stalls.
    x = -20
    while x < W:
        w = rng.uniform(150, 230)
        h = rng.uniform(220, 380)
        col = rng.choice(["#e8c8a0", "#d89a7a", "#c8d0a8", "#e0b070", "#b8c8d8"])
        c.rect(x, horizon - 40, w, h, col)
        c.poly([(x - 10, horizon - 40 + h), (x + w + 10, horizon - 40 + h), (x + w / 2, horizon + h + 30)], "#9a4a3a")
        for wy in range(int(horizon + 20), int(horizon - 40 + h - 40), 90):
            c.rect(x + w * 0.25, wy, w * 0.18, 50, "#5a7a9a")
            c.rect(x + w * 0.58, wy, w * 0.18, 50, "#5a7a9a")
        x += w
    c.rect(0, 0, W, horizon - 40, c.vgrad([shade(p[2], 0.8), shade(p[2], 1.05)], 0, horizon - 40))
    for y in range(10, int(horizon) - 50, 40):
        off = 20 if (y // 40) % 2 else 0
        for x in range(-off, W, 60):
            c.rect(x + 3, y + 3, 54, 34, shade(p[2], rng.uniform(0.92, 1.08)), 0.6, rx=6)
    zones = []
    stalls = [(30, 520), (560, 1050)]
    for k, (x0, x1) in enumerate(stalls):
        top = horizon + 280
        c.rect(x0 + 10, 420, 16, top - 420, "#6a4a32")
        c.rect(x1 - 26, 420, 16, top - 420, "#6a4a32")
        col = p[4] if k == 0 else rng.choice(["#3a8a5a", "#3a6aaa", "#e0a030"])
        sw = (x1 - x0) / 8
        for s in range(8):
            c.poly([(x0 + s * sw, top), (x0 + (s + 1) * sw, top), (x0 + (s + 1) * sw, top - 70), (x0 + s * sw, top - 70)],
                   col if s % 2 == 0 else "#fbf4e8")
            c.ellipse(x0 + (s + 0.5) * sw, top - 70, sw / 2, 18, col if s % 2 == 0 else "#fbf4e8")
        c.poly([(x0 - 10, top), (x1 + 10, top), (x1 - 30, top + 60), (x0 + 30, top + 60)], shade(col, 0.8))
        table(c, x0, x1, 420, "#a0703a", legs=False, front=140)
        for cx in range(int(x0) + 20, int(x1) - 100, 160):
            c.rect(cx, 282, 140, 120, "#c89a5a", rx=4)
            c.line(cx, 340, cx + 140, 340, "#8a6a3a", 3)
        zones.append(("shelf", x0 + 10, x1 - 10, 428, 200, 2.0))
        # Tiers of crates behind the counter, and what hangs from the awning.
        for k2, ty in enumerate((650, 860)):
            tx0, tx1 = x0 + 30 + k2 * 30, x1 - 30 - k2 * 30
            c.rect(tx0, ty - 90, tx1 - tx0, 90, c.vgrad(["#8a5a2a", "#b88a50"], ty - 90, ty), rx=3)
            for cx in range(int(tx0) + 12, int(tx1) - 40, 90):
                c.line(cx, ty - 80, cx, ty - 10, "#7a4a22", 3, 0.6)
            shelf(c, tx0, tx1, ty, "#a0703a", 10)
            zones.append(("shelf", tx0 + 10, tx1 - 10, ty + 6, 170, 1.0))
        zones.append(("rail", x0 + 40, x1 - 40, top - 80, 110, 0.35, "awning"))
    zones.append(("area", 20, 20, W - 20, 250, 1.5, 1.0, 0.85, "ground"))
    return zones


def farm(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(880, 930)
    outdoor_base(c, rng, p, horizon)
    c.rect(0, 0, W, horizon, c.vgrad([shade(p[2], 0.8), shade(p[2], 1.1)], 0, horizon))
    bx = rng.choice([60, 640])
    c.rect(bx, horizon - 30, 380, 300, p[4])
    c.poly([(bx - 30, horizon + 270), (bx + 410, horizon + 270), (bx + 190, horizon + 420)], shade(p[4], 0.7))
    c.rect(bx + 130, horizon - 30, 120, 180, "#f4efe6")
    c.line(bx + 130, horizon - 30, bx + 250, horizon + 150, p[4], 8)
    c.line(bx + 250, horizon - 30, bx + 130, horizon + 150, p[4], 8)
    hx = 600 if bx < 500 else 120
    c.ellipse(hx + 120, horizon + 10, 130, 90, "#e0b850")
    c.ellipse(hx + 120, horizon + 10, 130, 90, c.vgrad(["#b88a30", "#f0d070"], horizon - 80, horizon + 100), 0.7)
    for x in range(0, W, 70):
        c.rect(x, horizon - 120, 14, 110, "#f0e8d8")
    c.rect(0, horizon - 60, W, 12, "#e0d8c8")
    c.rect(0, horizon - 100, W, 12, "#e0d8c8")
    c.rect(0, horizon - 20, W, 12, "#e8e0d0")
    for k in range(6):
        y = horizon - 200 - k * 80
        c.line(0, y, W, y, shade(p[2], 0.8), 8, 0.5)
    tufts(c, rng, 0, 20, W, horizon - 130, shade(p[2], 1.25), 50)
    for x in (40, W - 40):
        bush(c, rng, x, horizon - 150, 70, shade(p[2], 0.8))
    # The barn's hay loft, an apple tree by the fence, and the fence's top rail.
    c.rect(bx + 110, horizon + 160, 160, 104, "#4a2a1a")
    for k in range(4):
        c.ellipse(bx + 130 + k * 40, horizon + 172, 30, 18, shade("#e0b850", 0.8 + k * 0.06))
    c.rect(bx + 100, horizon + 152, 180, 10, "#f4efe6")
    c.rect(bx + 100, horizon + 158, 10, 110, "#f4efe6")
    c.rect(bx + 270, horizon + 158, 10, 110, "#f4efe6")
    tree = fruit_tree(c, rng, 960 if bx < 500 else 540, horizon - 60, 300, shade(p[2], 0.75))
    return [("area", 20, 20, W - 20, horizon - 150, 4.0, 1.0, 0.62, "ground"),
            ("shelf", bx + 114, bx + 266, horizon + 166, 96, 0.7, "loft"),
            ("shelf", 20, W - 20, horizon - 8, 110, 1.0, "perch"), tree,
            ("float", 40, horizon + 150, W - 40, H - 80, 1.2, 0.9)]


def desert(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(900, 960)
    sky(c, p[1], "#fdf0d0", horizon - 40)
    sun(c, rng.uniform(200, 880), H - 220, 70, "#fff0c0")
    # Mesas: far off, their flat tops hold small things.
    mesas = []
    for k in range(2):
        x = rng.uniform(0, 700)
        w = rng.uniform(220, 360)
        h = rng.uniform(140, 240)
        col = mix(p[3], p[1], 0.3 + k * 0.2)
        c.poly([(x, horizon - 30), (x + 40, horizon + h), (x + w - 40, horizon + h), (x + w, horizon - 30)], col)
        c.poly([(x + w * 0.62, horizon - 30), (x + w * 0.62, horizon + h), (x + w - 40, horizon + h), (x + w, horizon - 30)],
               shade(col, 0.85))
        for band in range(3):
            c.rect(x + 20, horizon + h * (0.25 + band * 0.25), w - 40, 6, shade(col, 0.9), 0.6)
        mesas.append(("shelf", x + 50, x + w - 50, horizon + h, 64, 0.6, "mesa"))
    for layer in range(3):
        col = shade(p[2], 1.12 - layer * 0.1)
        pts = wave(rng, -20, W + 20, horizon - 40 - layer * 140, 40)
        c.poly([(-20, 0)] + pts + [(W + 20, 0)], c.vgrad([shade(col, 0.88), col], 0, horizon - layer * 140))
    c.ellipse(rng.choice([200, 880]), 300, 160, 50, "#b08a5a", 0.6)
    # A ruined temple half sunk in the sand: two stone terraces and broken columns, things on them.
    rx0 = rng.choice([30, 540])
    rx1 = rx0 + 510
    stone = mix(p[3], "#d8c0a0", 0.45)
    zones = []
    for k, (y0, y1, inset) in enumerate(((420, 580, 0), (580, 760, 90))):
        x0, x1 = rx0 + inset, rx1 - inset
        c.rect(x0, y0, x1 - x0, y1 - y0, c.vgrad([shade(stone, 0.78), stone], y0, y1))
        for by in range(int(y0) + 40, int(y1), 40):
            c.line(x0, by, x1, by, shade(stone, 0.7), 2, 0.6)
        for bx in range(int(x0) + 60 + k * 30, int(x1), 120):
            c.line(bx, y0, bx, y1, shade(stone, 0.7), 2, 0.5)
        c.rect(x0 - 10, y1 - 8, x1 - x0 + 20, 16, shade(stone, 1.1), rx=3)
        zones.append(("shelf", x0 + 10, x1 - 10, y1 + 8, 170, 1.3 - 0.4 * k))
    for k, cx in enumerate((rx0 + 130, rx1 - 150)):
        h = rng.uniform(120, 260)
        c.rect(cx, 760, 44, h, shade(stone, 1.05))
        c.rect(cx - 8, 760 + h - 6, 60, 14, shade(stone, 0.9), rx=3)
    # Drifts of sand over the temple's foot.
    c.poly([(rx0 - 40, 380), (rx0 + 120, 450), (rx1 - 100, 440), (rx1 + 40, 380)], shade(p[2], 1.04))
    # An oasis palm beside the temple.
    crown = palm(c, rx1 + 150 if rx0 < 500 else rx0 - 150, 560, 470, 60 if rx0 < 500 else -60)
    return zones + mesas + [crown, ("area", 20, 20, W - 20, 400, 2.6, 1.0, 0.75, "ground"),
                            ("area", 20, 400, W - 20, horizon - 120, 1.0, 0.75, 0.6, "ground"),
                            ("float", 40, horizon + 160, W - 40, H - 80, 1.0, 0.7)]


def night(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(560, 620)
    sky(c, p[0], p[1], 0)
    for _ in range(140):
        r = rng.choice([1.5, 2, 2, 3, 4])
        c.ellipse(rng.uniform(0, W), rng.uniform(horizon, H), r, r, "#ffffff", rng.uniform(0.4, 1))
    c.poly([(0, horizon + 420), (W, horizon + 650), (W, horizon + 560), (0, horizon + 300)], "#8a7ad0", 0.12)
    mx, my = rng.uniform(380, 700), H - 230  # between the tower and the tree
    c.ellipse(mx, my, 200, 200, c.rgrad("#fff6d0", "#fff6d0", mx, my, 200), 0.35)
    c.ellipse(mx, my, 62, 62, "#f6eec8")
    for dx, dy, r in ((-18, 12, 12), (20, -16, 9), (8, 22, 6)):
        c.ellipse(mx + dx, my + dy, r, r, "#e2d8b0")
    hills(c, rng, horizon + 60, 50, mix(p[3], p[1], 0.45))
    # A sleeping town on the hills.
    roofs = []
    x = rng.uniform(0, 60)
    while x < W:
        w = rng.uniform(60, 110)
        h = rng.uniform(80, 170)
        c.rect(x, horizon - 20, w, h, shade(p[2], 0.85))
        # Some houses have a flat roof behind a parapet, where cats and owls sit.
        if w > 80 and rng.random() < 0.45:
            c.rect(x - 4, horizon - 20 + h, w + 8, 12, shade(p[2], 0.7))
            roofs.append(("shelf", x + 6, x + w - 6, horizon - 8 + h, 100, 0.3, "roof"))
        else:
            c.poly([(x - 6, horizon - 20 + h), (x + w + 6, horizon - 20 + h), (x + w / 2, horizon + h + 20)],
                   shade(p[2], 0.7))
        if rng.random() < 0.7:
            c.rect(x + w * 0.35, horizon + h * 0.3, w * 0.3, 24, "#ffd870")
        x += w + rng.uniform(10, 60)
    hills(c, rng, horizon - 40, 30, p[3])
    c.rect(0, 0, W, horizon - 60, c.vgrad([shade(p[3], 0.7), p[3]], 0, horizon - 60))
    for _ in range(4):
        conifer(c, rng.uniform(0, W), horizon - 90, rng.uniform(160, 240), mix(p[3], p[1], 0.35))
    # An observatory's tower on one side, away from the moon: its gallery and balcony hold the
    # stargazers' things. On the other side a tall old tree, where owls and bats roost.
    ox = 170 if mx > W / 2 else W - 170
    stone = mix(p[2], "#8a8aa8", 0.3)
    c.rect(ox - 70, horizon - 80, 140, 420, c.vgrad([shade(stone, 0.8), stone], horizon - 80, horizon + 340))
    for k in range(7):
        c.line(ox - 70, horizon - 20 + k * 55, ox + 70, horizon - 20 + k * 55, shade(stone, 0.7), 2, 0.6)
    c.rect(ox - 18, horizon + 60, 36, 60, "#ffd870", rx=14)
    c.rect(ox - 95, horizon + 340, 190, 14, shade(stone, 0.6), rx=3)
    c.ellipse(ox, horizon + 354, 78, 70, shade(stone, 1.15))
    c.rect(ox - 78, horizon + 340, 156, 14, shade(stone, 1.15))
    c.poly([(ox - 10, horizon + 360), (ox + 10, horizon + 360), (ox + 30, horizon + 424), (ox + 8, horizon + 430)],
           "#1a1a2a")
    c.rect(ox - 95, horizon + 190, 50 if ox > W / 2 else 190, 10, shade(stone, 0.6), rx=3)
    roofs.append(("shelf", ox - 88, ox + 88, horizon + 354, 120, 0.6, "roof"))
    tx = W - 200 if ox < W / 2 else 200
    c.rect(tx - 22, horizon - 90, 44, 360, "#1c1c2c")
    for k, (dx, dy) in enumerate(((-130, 330), (120, 380), (-60, 460), (90, 250))):
        c.line(tx, horizon + 120 + k * 40, tx + dx, horizon + dy, "#1c1c2c", 14 - k * 2)
    for _ in range(9):
        c.ellipse(tx + rng.uniform(-150, 150), horizon + rng.uniform(300, 520), rng.uniform(60, 95),
                  rng.uniform(50, 70), mix("#1c2a2c", p[1], rng.uniform(0.05, 0.25)))
    tree = canopy(tx - 170, horizon + 290, tx + 170, horizon + 560, 0.5, 0.7)
    tufts(c, rng, 0, 20, W, horizon - 100, mix(p[3], "#6a7aaa", 0.45), 40)
    # A bench and a path where the stargazers sit.
    bx = rng.uniform(100, 700)
    c.rect(bx, 150, 260, 20, "#5a4030", rx=4)
    c.rect(bx, 200, 260, 14, "#5a4030", rx=4)
    c.rect(bx + 20, 90, 14, 70, "#3a2a20")
    c.rect(bx + 226, 90, 14, 70, "#3a2a20")
    return roofs + [tree, ("float", 30, horizon + 100, W - 30, H - 60, 1.6, 0.95),
                    ("area", 20, 20, W - 20, horizon - 80, 1.6, 1.0, 0.8, "ground"),
                    ("shelf", bx + 10, bx + 250, 214, 120, 0.3)]


def underwater(c, rng, theme, variant):
    p = theme["palette"]
    c.rect(0, 0, W, H, c.vgrad([p[3], p[1], p[0]], 0, H))
    for k in range(5):
        x = rng.uniform(0, W)
        c.poly([(x, H), (x + 90, H), (x + 260, 300), (x + 120, 300)], "#ffffff", 0.07)
    for _ in range(30):
        r = rng.uniform(3, 10)
        c.ellipse(rng.uniform(0, W), rng.uniform(300, H), r, r, "#ffffff", 0.25)
    pts = hills(c, rng, 420, 40, c.vgrad([shade(p[2], 0.7), p[2]], 0, 460))
    for _ in range(5):
        x = rng.uniform(0, W)
        c.ellipse(x, rng.uniform(260, 400), rng.uniform(70, 140), rng.uniform(50, 90), "#4a5a6a")
    for _ in range(10):
        x = rng.uniform(20, W - 20)
        h = rng.uniform(240, 640)
        col = rng.choice(["#2a8a5a", "#3aa06a", "#1f6a4a"])
        sway = rng.uniform(-40, 40)
        c.poly([(x - 14, 380), (x + 14, 380), (x + sway + 6, 380 + h), (x + sway - 6, 380 + h)], col, 0.9)
        for k in range(int(h / 90)):
            ly = 420 + k * 90
            side = 1 if k % 2 else -1
            lx = x + sway * (ly - 380) / h
            c.ellipse(lx + side * 22, ly, 24, 9, col, 0.85)
    # A wreck lying on the seabed, its broken mast still standing; and a reef of rock rising on the
    # other side. Their decks and ledges hold what crawls or lies there.
    zones = []
    wx = rng.choice([40, 560])
    wood = "#4a3a30"
    c.poly([(wx, 390), (wx + 480, 380), (wx + 440, 560), (wx + 60, 600)], wood)
    c.poly([(wx + 60, 600), (wx + 440, 560), (wx + 450, 580), (wx + 60, 620)], shade(wood, 1.3))
    for k in range(5):
        c.line(wx + 20 + k * 10, 420 + k * 36, wx + 460 - k * 6, 410 + k * 32, shade(wood, 0.7), 3, 0.7)
    c.ellipse(wx + 180, 470, 30, 24, "#1a2a30")
    c.ellipse(wx + 320, 460, 30, 24, "#1a2a30")
    zones.append(("shelf", wx + 80, wx + 420, 600, 150, 0.9, "wreck"))
    mx = wx + 250
    c.poly([(mx - 10, 590), (mx + 10, 590), (mx + 70, 1140), (mx + 50, 1142)], shade(wood, 1.1))
    c.poly([(mx - 70, 930), (mx + 150, 960), (mx + 148, 974), (mx - 72, 944)], shade(wood, 1.1))
    c.rect(mx + 10, 1040, 100, 36, shade(wood, 1.2), rx=4)
    zones.append(("shelf", mx + 16, mx + 104, 1076, 90, 0.3, "wreck"))
    zones.append(("rail", mx - 60, mx + 140, 944, 110, 0.3, "rigging"))
    rx = 820 if wx < 500 else 260
    stone = "#3a4a5a"
    c.poly([(rx - 200, 380), (rx - 150, 650), (rx - 170, 700), (rx - 90, 880), (rx + 60, 900), (rx + 150, 700),
            (rx + 130, 640), (rx + 200, 380)], stone)
    for _ in range(14):
        c.ellipse(rx + rng.uniform(-170, 160), rng.uniform(400, 860), rng.uniform(16, 40), rng.uniform(10, 26),
                  shade(stone, rng.uniform(0.8, 1.25)), 0.8)
    for y0, x0, x1 in ((650, rx - 150, rx + 130), (880, rx - 90, rx + 60)):
        c.rect(x0 - 10, y0 - 12, x1 - x0 + 20, 14, shade(stone, 1.35), rx=5)
        # Coral fans grow on the ledge, behind what lies on it.
        for k in range(int((x1 - x0) / 46)):
            fx = x0 + 20 + k * 46 + rng.uniform(-8, 8)
            col = rng.choice(["#e8706a", "#f2a05a", "#c85a9a"])
            for a in (-0.5, 0.0, 0.5):
                c.line(fx, y0, fx + math.sin(a) * 30, y0 + math.cos(a) * 34, col, 5, 0.8)
        zones.append(("shelf", x0, x1, y0, 140, 0.5, "wreck"))
    return zones + [("float", 30, 480, W - 30, H - 60, 2.0, 0.95),
                    ("area", 20, 20, W - 20, 400, 2.6, 1.0, 0.85, "ground")]


def park(c, rng, theme, variant):
    p = theme["palette"]
    field = theme.get("variant") == "field"
    horizon = rng.uniform(880, 930)
    outdoor_base(c, rng, p, horizon)
    trees = []
    for k in range(6):
        x, h = rng.uniform(0, W), rng.uniform(200, 300)
        leafy(c, rng, x, horizon - 30, h, mix(p[3], p[1], 0.2))
        trees.append(canopy(x - 0.3 * h, horizon - 30 + 0.5 * h, x + 0.3 * h, horizon - 30 + 0.95 * h, 0.3, 0.6))
    c.rect(0, 0, W, horizon - 20, c.vgrad([shade(p[2], 0.82), shade(p[2], 1.1)], 0, horizon - 20))
    tufts(c, rng, 0, 20, W, horizon - 40, shade(p[2], 1.25), 50)
    zones = []
    if field:
        for k in range(6):
            c.rect(0, k * 120, W, 60, shade(p[2], 1.1), 0.5)
        c.line(40, horizon - 120, W - 40, horizon - 120, "#ffffff", 8, 0.9)
        c.ellipse(W / 2, 300, 200, 60, "#ffffff", 0.0)
        c.line(W / 2, 30, W / 2, horizon - 120, "#ffffff", 8, 0.9)
        gx = rng.choice([120, 660])
        c.rect(gx, horizon - 120, 300, 12, "#f4f4f4")
        c.rect(gx, horizon - 120, 12, 180, "#f4f4f4")
        c.rect(gx + 288, horizon - 120, 12, 180, "#f4f4f4")
        c.rect(gx, horizon + 48, 300, 12, "#f4f4f4")
        c.rect(gx + 12, horizon - 108, 276, 156, "#ffffff", 0.25)
        # Benches along the side.
        bx = 700 if gx < 500 else 80
        c.rect(bx, 300, 300, 24, "#3a6aaa", rx=4)
        c.rect(bx + 20, 220, 16, 80, "#4a4a4a")
        c.rect(bx + 264, 220, 16, 80, "#4a4a4a")
        zones.append(("shelf", bx + 10, bx + 290, 324, 160, 0.6))
        # The goal's net catches balls; a scoreboard stands behind it.
        zones.append(("hang", gx + 24, horizon - 108, gx + 276, horizon + 40, 0.5, 0.6, "net"))
        for lx in range(int(gx) + 24, int(gx) + 288, 24):
            c.line(lx, horizon - 108, lx, horizon + 48, "#ffffff", 2, 0.4)
        for ly in range(int(horizon) - 96, int(horizon) + 48, 24):
            c.line(gx + 12, ly, gx + 288, ly, "#ffffff", 2, 0.4)
        c.rect(gx + 70, horizon + 60, 12, 160, "#4a4a4a")
        c.rect(gx + 218, horizon + 60, 12, 160, "#4a4a4a")
        c.rect(gx + 40, horizon + 150, 220, 110, "#24303a", rx=6)
        for k in range(2):
            c.rect(gx + 64 + k * 108, horizon + 176, 64, 60, "#3a4a56", rx=4)
            c.rect(gx + 80 + k * 108, horizon + 186, 32, 40, "#f2c14a", 0.9, rx=3)
        zones.append(("shelf", gx + 46, gx + 254, horizon + 262, 100, 0.2, "perch"))
        # Stands along the far side, rows rising to the sky, pennants on a line over them.
        sx0 = 600 if gx < 500 else 40
        sx1 = sx0 + 440
        trees = [t for t in trees if t[3] < sx0 - 20 or t[1] > sx1 + 20]
        for k in range(5):
            y0 = horizon - 100 + k * 70
            c.rect(sx0 + k * 6, y0, sx1 - sx0 - k * 12, 70, shade("#8a96a8", 1.0 - k * 0.05))
            c.rect(sx0 + k * 6, y0 + 58, sx1 - sx0 - k * 12, 12, ["#d8423a", "#3a6aaa", "#f2c14a"][k % 3])
            zones.append(("shelf", sx0 + k * 6 + 10, sx1 - k * 6 - 10, y0 + 70, 100, 0.35, "stands"))
        c.rect(sx0 + 20, horizon + 250, 10, 150, "#4a4a4a")
        c.rect(sx1 - 30, horizon + 250, 10, 150, "#4a4a4a")
        c.line(sx0 + 25, horizon + 390, sx1 - 25, horizon + 390, "#4a4a4a", 3)
        for k in range(10):
            px = sx0 + 40 + k * 38
            c.poly([(px, horizon + 388), (px + 30, horizon + 388), (px + 15, horizon + 350)],
                   ["#d8423a", "#ffffff", "#3a6aaa"][k % 3])
    else:
        bx, by = rng.uniform(120, 420), rng.uniform(200, 320)
        pts = [(bx, by), (bx + 560, by - 40), (bx + 600, by + 240), (bx + 40, by + 270)]
        c.poly(pts, "#f6f0e6")
        for k in range(7):
            t = k / 7
            a = (pts[0][0] + (pts[1][0] - pts[0][0]) * t, pts[0][1] + (pts[1][1] - pts[0][1]) * t)
            b = (pts[3][0] + (pts[2][0] - pts[3][0]) * t, pts[3][1] + (pts[2][1] - pts[3][1]) * t)
            a2 = (pts[0][0] + (pts[1][0] - pts[0][0]) * (t + 0.07), pts[0][1] + (pts[1][1] - pts[0][1]) * (t + 0.07))
            b2 = (pts[3][0] + (pts[2][0] - pts[3][0]) * (t + 0.07), pts[3][1] + (pts[2][1] - pts[3][1]) * (t + 0.07))
            c.poly([a, a2, b2, b], p[4], 0.55)
        for k in range(7):
            t = k / 7
            a = (pts[0][0] + (pts[3][0] - pts[0][0]) * t, pts[0][1] + (pts[3][1] - pts[0][1]) * t)
            b = (pts[1][0] + (pts[2][0] - pts[1][0]) * t, pts[1][1] + (pts[2][1] - pts[1][1]) * t)
            a2 = (pts[0][0] + (pts[3][0] - pts[0][0]) * (t + 0.07), pts[0][1] + (pts[3][1] - pts[0][1]) * (t + 0.07))
            b2 = (pts[1][0] + (pts[2][0] - pts[1][0]) * (t + 0.07), pts[1][1] + (pts[2][1] - pts[1][1]) * (t + 0.07))
            c.poly([a, b, b2, a2], p[4], 0.45)
    return zones + trees + [("area", 20, 20, W - 20, horizon - 60, 4.0, 1.0, 0.62, "ground"),
                            ("float", 40, horizon + 150, W - 40, H - 80, 1.4, 0.8)]


def winter(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(880, 930)
    sky(c, p[0], p[1], horizon - 40)
    for _ in range(60):
        r = rng.uniform(2, 5)
        c.ellipse(rng.uniform(0, W), rng.uniform(horizon, H), r, r, "#ffffff", 0.8)
    hills(c, rng, horizon + 80, 50, "#dfe9f2")
    firs = []
    for _ in range(9):
        x, h = rng.uniform(0, W), rng.uniform(200, 320)
        conifer(c, x, horizon - 10, h, "#2f5a4a", snow="#ffffff")
        firs.append((x, h))
    cx = rng.choice([100, 680])
    # The firs' boughs hold birds and, on a festive board, ornaments; not the firs behind the cabin.
    boughs = [("hang", max(20, x - 0.22 * h), horizon - 10 + 0.22 * h, min(W - 20, x + 0.22 * h),
               horizon - 10 + 0.8 * h, 0.3, 0.6, "fir")
              for x, h in firs if not cx - 0.2 * h < x < cx + 300 + 0.2 * h]
    c.rect(cx, horizon - 40, 300, 220, "#8a5a3a")
    for k in range(6):
        c.line(cx, horizon - 20 + k * 36, cx + 300, horizon - 20 + k * 36, "#6a4a2a", 4)
    c.poly([(cx - 30, horizon + 180), (cx + 330, horizon + 180), (cx + 150, horizon + 310)], "#f4f8fc")
    c.rect(cx + 40, horizon + 40, 70, 60, "#ffd870")
    c.rect(cx + 190, horizon - 40, 70, 130, "#5a3a22")
    pts = wave(rng, -20, W + 20, horizon - 30, 24)
    c.poly([(-20, 0)] + pts + [(W + 20, 0)], c.vgrad(["#c8d8e8", "#f4f8fc"], 0, horizon))
    for _ in range(8):
        c.ellipse(rng.uniform(0, W), rng.uniform(40, horizon - 120), rng.uniform(80, 160), rng.uniform(14, 26),
                  "#b8c8d8", 0.5)
    # A frozen pond.
    c.ellipse(rng.uniform(300, 780), rng.uniform(180, 320), 260, 70, c.vgrad(["#8ab8d8", "#c8e0f0"], 110, 390), 0.9)
    return boughs + [("area", 20, 20, W - 20, horizon - 110, 4.0, 1.0, 0.62, "ground"),
                     ("float", 40, horizon + 160, W - 40, H - 80, 1.4, 0.7)]


def circus(c, rng, theme, variant):
    p = theme["palette"]
    horizon = 620
    sky(c, p[0], p[1], horizon - 40)
    for _ in range(50):
        r = rng.choice([1.5, 2, 3])
        c.ellipse(rng.uniform(0, W), rng.uniform(horizon + 300, H), r, r, "#ffffff", 0.7)
    tx = W / 2 + rng.uniform(-120, 120)
    top = horizon + 560
    # The big top: striped walls, a striped cone of a roof with a scalloped rim.
    wall_top = horizon + 250
    for k in range(10):
        x0 = tx - 420 + k * 84
        c.rect(x0, horizon - 20, 84, wall_top - horizon + 20, p[2] if k % 2 == 0 else p[4])
    c.rect(tx - 420, horizon - 20, 840, wall_top - horizon + 20,
           c.vgrad(["#000000", "#000000"], horizon - 20, wall_top), 0.12)
    c.poly([(tx - 440, horizon + 260), (tx + 440, horizon + 260), (tx, top)], p[2])
    for k in range(9):
        x0 = tx - 440 + k * 98
        c.poly([(x0, horizon + 260), (x0 + 98, horizon + 260), (tx, top)], p[4] if k % 2 else p[2], 0.9)
    for k in range(9):
        c.ellipse(tx - 440 + (k + 0.5) * 98, horizon + 260, 49, 24, p[4] if k % 2 else p[2])
    c.line(tx, top, tx, top + 80, "#dddddd", 6)
    c.poly([(tx, top + 80), (tx + 60, top + 62), (tx, top + 44)], p[3])
    c.poly([(tx - 90, horizon - 20), (tx + 90, horizon - 20), (tx + 60, horizon + 200), (tx - 60, horizon + 200)], "#2a1020")
    for k in range(12):
        x = k * 95
        c.line(x, H - 50, x + 95, H - 50, "#f4e0b0", 3)
        c.poly([(x + 30, H - 50), (x + 60, H - 50), (x + 45, H - 100)], [p[3], p[2], "#3a9ad0"][k % 3])
    c.rect(0, 0, W, horizon - 20, c.vgrad([shade("#c89a5a", 0.7), "#d8b070"], 0, horizon - 20))
    for k in range(6):
        c.line(0, 60 + k * 90, W, 80 + k * 90, "#b08048", 3, 0.5)
    # Stands: two crates.
    zones = []
    for sx in (60, W - 300):
        c.rect(sx, 260, 240, 140, "#a0502a", rx=4)
        c.rect(sx, 390, 240, 16, p[3], rx=3)
        zones.append(("shelf", sx + 10, sx + 230, 406, 170, 0.6, "ground"))
    # Balloons and stars tied on the bunting, masks and drums on the big top's rim; what flies
    # passes in front of the roof's slopes too, where the picture is seen on every screen.
    return zones + [("area", 20, 20, W - 20, horizon - 80, 4.0, 1.0, 0.65, "ground"),
                    ("rail", 30, W - 30, H - 52, 120, 1.2, "bunting"),
                    ("rail", tx - 400, tx + 400, horizon + 236, 130, 1.0, "big-top"),
                    ("float", 40, horizon + 320, tx - 150, H - 200, 0.6, 0.7),
                    ("float", tx + 150, horizon + 320, W - 40, H - 200, 0.6, 0.7)]


def harbour(c, rng, theme, variant):
    p = theme["palette"]
    horizon = rng.uniform(880, 920)
    sky(c, p[0], p[1], horizon)
    sun(c, rng.uniform(200, 880), horizon + 80, 70, "#ffd890")
    for _ in range(3):
        cloud(c, rng, rng.uniform(80, 1000), rng.uniform(horizon + 200, H - 60), 1.1, "#fde8d8", 0.8)
    c.rect(0, 420, W, horizon - 420, c.vgrad([shade(p[3], 0.8), mix(p[3], p[0], 0.35)], 420, horizon))
    for k in range(8):
        y = 440 + k * 42
        for x in range(int(rng.uniform(0, 80)), W, 160):
            c.line(x, y, x + 60, y, "#ffffff", 3, 0.35)
    gulls(c, rng, horizon + 100, H - 80, 7)
    # A lighthouse at the pier's end, its gallery high over the water; a tall ship moored on the
    # other side, things hanging from its yards and a lookout's things in its crow's nest.
    lx = rng.choice([150, 930])
    c.rect(lx - 55, 380, 110, 640, "#f4efe6")
    for k in range(4):
        c.rect(lx - 55, 470 + k * 140, 110, 60, "#c0392b")
    c.rect(lx - 85, 1010, 170, 16, "#3a3a3a", rx=3)
    for k in range(7):
        c.line(lx - 80 + k * 26.5, 1026, lx - 80 + k * 26.5, 1056, "#3a3a3a", 3)
    c.rect(lx - 85, 1052, 170, 6, "#3a3a3a")
    c.rect(lx - 40, 1026, 80, 80, "#fff2b0")
    c.poly([(lx - 55, 1106), (lx + 55, 1106), (lx, 1170)], "#3a3a3a")
    zones = [("shelf", lx - 78, lx + 78, 1026, 110, 0.5, "gallery")]
    sx = 640 if lx < W / 2 else 60
    hull = "#5a3a2a"
    c.poly([(sx - 20, 560), (sx + 400, 560), (sx + 360, 430), (sx + 20, 430)], hull)
    c.rect(sx - 20, 548, 420, 14, "#e0c890")
    for k in range(5):
        c.ellipse(sx + 50 + k * 75, 510, 12, 12, "#2a1a10")
    for k, mast in enumerate((sx + 110, sx + 290)):
        top = 1240 - k * 60
        c.rect(mast - 8, 560, 16, top - 560, "#6a4a2a")
        c.line(sx - 20, 560, mast, top, "#4a3a2a", 2, 0.8)
        c.line(sx + 400, 560, mast, top, "#4a3a2a", 2, 0.8)
        for yard in (820, 1090 - k * 50):
            c.rect(mast - 110, yard - 6, 220, 12, "#6a4a2a", rx=4)
            c.ellipse(mast, yard - 22, 100, 18, "#efe4cc")
            zones.append(("rail", mast - 105, mast + 105, yard - 30, 110, 0.45, "rigging"))
        c.rect(mast - 40, top - 90, 80, 40, "#6a4a2a", rx=4)
        zones.append(("shelf", mast - 36, mast + 36, top - 50, 90, 0.2, "gallery"))
    c.poly([(sx + 290, 1180), (sx + 380, 1160), (sx + 290, 1140)], "#1a1a1a")
    # The pier.
    c.rect(0, 0, W, 440, c.vgrad([shade(p[2], 0.7), shade(p[2], 1.05)], 0, 440))
    for y in range(20, 440, 44):
        c.line(0, y, W, y, shade(p[2], 0.55), 3, 0.7)
    for x in range(60, W, 220):
        c.rect(x, 380, 30, 120, shade(p[2], 0.6), rx=6)
    # Crates stacked on the quay, things on top of them.
    qx = W / 2 - 150 + (80 if lx < W / 2 else -80)
    for k in range(3):
        c.rect(qx + k * 100, 300, 96, 96, "#a8783a", rx=3)
        c.line(qx + k * 100, 300, qx + k * 100 + 96, 396, "#7a5222", 4)
        c.line(qx + k * 100 + 96, 300, qx + k * 100, 396, "#7a5222", 4)
    c.rect(qx + 50, 396, 196, 96, "#b8884a", rx=3)
    zones.append(("shelf", qx + 56, qx + 240, 492, 120, 0.4, "quay"))
    # Boats on the water before the ship, and on the open water between it and the lighthouse.
    wx0, wx1 = (lx + 70, sx - 30) if lx < W / 2 else (sx + 430, lx - 70)
    return zones + [("area", 20, 20, W - 20, 380, 2.2, 1.0, 0.8, "ground"),
                    ("water", 40, 470, W - 40, 540, 0.15, 0.75),
                    ("water", wx0, 580, wx1, horizon - 60, 0.25, 0.75),
                    ("float", 40, horizon + 150, W - 40, H - 80, 0.8, 0.7)]


PAINTERS = {"room": room, "garden": garden, "forest": forest, "beach": beach, "market": market,
            "farm": farm, "desert": desert, "night": night, "underwater": underwater, "park": park,
            "winter": winter, "circus": circus, "harbour": harbour}
