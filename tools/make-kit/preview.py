"""The kit's preview prefabs (content/Prefabs/Kit): every picture, the palette, the button states
and the type sizes on one 1080 x 1920 screen (`--show Prefabs/Kit/UIKit`); the icons at 100 and
60 px on the three backgrounds they meet (UIKitIcons); the home picture as a home screen would use it
(UIKitHome)."""
from kit import BACKDROP, COLOURS, INK, CARD_OUTLINE, CARD_SHADE, HUD

WHITE = "#ffffffff"
INKC = INK + "ff"
PRESSED = "#c8c8c8ff"     # Selectable's default pressed tint (0.784)
DISABLED = "#c8c8c880"    # ... and its disabled tint

PALETTE = [
    ("ink", INK), ("cream", COLOURS["cream"][0]), ("outline", CARD_OUTLINE), ("shade", CARD_SHADE),
    ("ribbon", COLOURS["ribbon"][0]), ("HUD", HUD), ("page", BACKDROP),
    ("green", COLOURS["green"][0]), ("orange", COLOURS["orange"][0]), ("blue", COLOURS["blue"][0]),
    ("purple", COLOURS["purple"][0]), ("red", COLOURS["red"][0]), ("gold", COLOURS["gold"][0]),
    ("grey", COLOURS["grey"][0]),
]


def box(name, x, y, w, h, components=(), children=(), **extra):
    """An object with its top-left corner at (x, y) of its parent, y down."""
    o = {"name": name, "anchor": "top-left", "pos": [x, -y], "size": [w, h]}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, sliced=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(t, size, color=WHITE, bold=False, align="MiddleCenter", best=True, wrap=True):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color}
    if not wrap:
        c["wrap"] = False
    if bold:
        c["bold"] = True
    if best:
        c.update({"bestFit": True, "minSize": 34})
    return c


def label(name, t, size, color=WHITE, bold=False, align="MiddleCenter", offsets=(20, 10, 20, 14)):
    """A one-line label filling its parent: it shrinks (down to 34) rather than break a word."""
    return {"name": name, "anchor": "stretch", "offsets": list(offsets),
            "components": [text(t, size, color, bold, align, wrap=False)]}


def button(name, x, y, w, h, sprite, caption, color=None, icon=None, size=56):
    kids = []
    if icon:
        kids.append(box("imgIcon", 22, (h - 84) / 2 - 4, 84, 84, [image("Atlas/UIMain/" + icon)]))
        kids.append(label("Text", caption, size, bold=True, offsets=(110, 12, 20, 18)))
    else:
        kids.append(label("Text", caption, size, bold=True, offsets=(24, 12, 24, 18)))
    return box(name, x, y, w, h, [image("Atlas/UIMain/" + sprite, color, True)], kids)


def round_button(name, x, y, base, icon, badge=None):
    kids = [box("imgIcon", 25, 22, 100, 100, [image("Atlas/UIMain/" + icon)])]
    if badge:
        kids.append(box("imgBadge", 104, -8, 56, 56, [image("Atlas/UIMain/badge")],
                        [label("txtCount", badge, 36, bold=True, offsets=(0, 4, 0, 2))]))
    return box(name, x, y, 150, 150, [image("Atlas/UIMain/" + base)], kids)


def heading(name, x, y, w, t):
    return box(name, x, y, w, 50, [text(t, 40, "#fff4dcff", True, "MiddleLeft", False)])


def kit_prefab(atlases, sliced):
    kids = []
    # Title.
    kids.append(box("imgTitle", 170, 14, 740, 176, [image("Atlas/UIMain/titleBanner", sliced=True)],
                    [label("txtTitle", "QuirkQuest UI kit", 72, bold=True, offsets=(110, 60, 110, 20))]))
    # Palette.
    sw = []
    for i, (nm, col) in enumerate(PALETTE):
        x, y = 24 + (i % 7) * 148, 198 + (i // 7) * 92
        sw.append(box("sw_" + nm, x, y, 136, 52, [image("Atlas/UIMain/chip", col + "ff", True)]))
        sw.append(box("txt_" + nm, x - 6, y + 50, 148, 38, [text(nm, 34, "#fff4dcff", False, "MiddleCenter", False)]))
    kids.append(box("Palette", 0, 0, 1080, 400, children=sw))

    # A pop-up as screens build it: panel, ribbon, inner well, stars, buttons, close.
    popup = box("BG", 20, 420, 560, 624, [image("Atlas/UIMain/panel", sliced=True)], [
        box("imgHeader", 50, -26, 400, 130, [image("Atlas/UIMain/header", sliced=True)],
            [label("txtTitle", "Level 12", 60, bold=True, offsets=(64, 40, 64, 12))]),
        box("imgStar1", 84, 122, 120, 120, [image("Atlas/UIMain/iconStar")]),
        box("imgStar2", 220, 100, 120, 120, [image("Atlas/UIMain/iconStar")]),
        box("imgStar3", 356, 122, 120, 120, [image("Atlas/UIMain/iconStarEmpty")]),
        box("imgWell", 36, 250, 488, 200, [image("Atlas/UIMain/panelInner", sliced=True)], [
            box("txtBody", 20, 14, 448, 110, [text("Found 9 of 9 items!", 48, INKC)]),
            box("txtSmall", 20, 120, 448, 60, [text("Best time 1:42", 40, "#8a6a4aff")]),
        ]),
        button("btnNext", 36, 462, 230, 130, "btnGreen", "Next"),
        button("btnAd", 284, 462, 240, 130, "btnOrange", "Free", icon="iconAd", size=48),
        round_button("btnClose", 446, -46, "btnRound", "iconClose"),
    ])
    kids.append(popup)

    # Button states, each as it looks.
    states = [("btnNormal", "btnGreen", None, "Normal"), ("btnPressed", "btnGreen", PRESSED, "Pressed"),
              ("btnDisabled", "btnGrey", None, "Disabled"), ("btnDisabledTint", "btnGreen", DISABLED, "Dim tint")]
    col = [heading("txtStates", 620, 402, 440, "Button states")]
    for i, (nm, sp, c, cap) in enumerate(states):
        col.append(button(nm, 620, 456 + i * 148, 440, 132, sp, cap, c))
    kids.append(box("States", 0, 0, 1080, 1100, children=col))

    # Every button colour.
    row = []
    for i, (nm, cap) in enumerate([("Green", "Play"), ("Orange", "Bonus"), ("Blue", "Stages"),
                                   ("Purple", "VIP"), ("Red", "Quit"), ("Grey", "Later")]):
        row.append(button("btn" + nm, 20 + i * 175, 1062, 165, 110, "btn" + nm, cap, size=40))
    kids.append(box("Colours", 0, 0, 1080, 1200, children=row))

    # Round buttons and the stage-list cells.
    rb = []
    for i, (nm, base, ic, badge) in enumerate([("btnHome", "btnRound", "iconHome", None),
                                               ("btnSettings", "btnRound", "iconSettings", None),
                                               ("btnShop", "btnRound", "iconShop", None),
                                               ("btnPlay", "btnRoundGreen", "iconNext", None),
                                               ("btnHint", "btnRoundOrange", "iconHint", "3")]):
        rb.append(round_button(nm, 20 + i * 158, 1192, base, ic, badge))
    for i, (frame, thumb, locked) in enumerate([("levelFrame", "1.1", False), ("levelFrameLocked", "1.2", True)]):
        cell = box("cell%d" % (i + 1), 808 + i * 132, 1180, 122, 150, [], [
            box("imgThumb", 8, 8, 106, 134, [image("Atlas/StageList/" + thumb)]),
            box("imgFrame", 0, 0, 122, 150, [image("Atlas/UIMain/" + frame, sliced=True)]),
            box("imgLock", 27, 40, 68, 68, [image("Atlas/UIMain/iconLock")]) if locked else
            box("imgPlate", 31, 100, 60, 40, [image("Atlas/UIMain/chip", HUD + "d9", True)],
                [label("txtLevel", "1", 36, bold=True, offsets=(4, 2, 4, 2))]),
        ])
        rb.append(cell)
    kids.append(box("Rounds", 0, 0, 1080, 1400, children=rb))

    # Every icon on the HUD bar, with the coin's nine frames.
    names = [k for k in atlases["UIMain"] if k.startswith("icon")]
    strip = []
    for i, nm in enumerate(names):
        x, y = 18 + (i % 12) * 84, 14 + (i // 12) * 84
        strip.append(box(nm, x, y, 76, 76, [image("Atlas/UIMain/" + nm)]))
    for i in range(9):
        strip.append(box("coin%d" % (i + 1), 18 + i * 84, 14 + 2 * 84, 76, 76, [image("Atlas/AniCoin/%d" % (i + 1))]))
    kids.append(box("Icons", 12, 1360, 1056, 276, [image("Atlas/UIMain/topBar", sliced=True)], strip))

    # Result and tutorial art.
    art = [
        box("imgRays", 0, 1636, 290, 290, [image("Atlas/Level/rays")]),
        box("imgTrophy", 70, 1706, 150, 150, [image("Atlas/Level/trophy")]),
        box("imgWin", 290, 1646, 400, 130, [image("Atlas/Level/ribbonWin", sliced=True)],
            [label("txtWin", "You win!", 48, bold=True, offsets=(60, 30, 60, 12))]),
        box("imgFail", 290, 1784, 400, 130, [image("Atlas/Level/ribbonFail", sliced=True)],
            [label("txtFail", "Time's up", 48, bold=True, offsets=(60, 30, 60, 12))]),
        box("imgBroken", 700, 1650, 120, 120, [image("Atlas/Level/heartBroken")]),
        box("imgConfetti1", 700, 1790, 50, 50, [image("Atlas/Level/confetti1")]),
        box("imgConfetti2", 700, 1850, 50, 50, [image("Atlas/Level/confetti2")]),
        box("imgConfetti3", 756, 1790, 50, 50, [image("Atlas/Level/confetti3")]),
        box("imgArrow", 760, 1846, 50, 62, [image("Atlas/Guide/arrow")]),
        box("imgGlow", 810, 1720, 190, 190, [image("Atlas/Level/spotGlow")]),
        box("imgHand1", 840, 1770, 110, 132, [image("Atlas/Guide/hand1")]),
        box("imgHand2", 956, 1770, 110, 132, [image("Atlas/Guide/hand2")]),
        box("imgBubble", 830, 1636, 236, 120, [image("Atlas/Guide/bubble", sliced=True)],
            [label("txtBubble", "Tap here!", 40, INKC, True, offsets=(20, 30, 20, 14))]),
    ]
    kids.append(box("Art", 0, 0, 1080, 1920, children=art))

    return {"name": "UIKit", "anchor": "stretch", "components": [image(color=BACKDROP + "ff")], "children": kids}


def icons_prefab(atlases):
    """Every icon at 100 px on a card, at 60 px on the HUD bar and on the page, and on round bases."""
    names = [k for k in atlases["UIMain"] if k.startswith("icon")]
    kids = []
    card = []
    for i, nm in enumerate(names):
        card.append(box(nm, 30 + (i % 8) * 124, 30 + (i // 8) * 124, 100, 100, [image("Atlas/UIMain/" + nm)]))
    kids.append(box("Card", 20, 20, 1040, 420, [image("Atlas/UIMain/panel", sliced=True)], card))
    bar = []
    for i, nm in enumerate(names):
        bar.append(box(nm, 24 + (i % 12) * 84, 20 + (i // 12) * 80, 60, 60, [image("Atlas/UIMain/" + nm)]))
    kids.append(box("Bar", 20, 460, 1040, 190, [image("Atlas/UIMain/topBar", sliced=True)], bar))
    for i, nm in enumerate(names):
        kids.append(box("p_" + nm, 44 + (i % 12) * 84, 680 + (i // 12) * 80, 60, 60, [image("Atlas/UIMain/" + nm)]))
    bases = ["btnRound", "btnRoundGreen", "btnRoundOrange"]
    for i, nm in enumerate(names):
        kids.append(round_button("r_" + nm, 20 + (i % 6) * 176, 880 + (i // 6) * 170, bases[i % 3], nm))
    for i, (frame, thumb, locked) in enumerate([("levelFrame", "1.1", False), ("levelFrameLocked", "1.2", True)]):
        kids.append(box("cell%d" % (i + 1), 20 + i * 300, 1570, 280, 338, [], [
            box("imgThumb", 12, 12, 256, 314, [image("Atlas/StageList/" + thumb)]),
            box("imgFrame", 0, 0, 280, 338, [image("Atlas/UIMain/" + frame, sliced=True)]),
            box("imgLock", 80, 110, 120, 120, [image("Atlas/UIMain/iconLock")]) if locked else
            box("imgPlate", 80, 256, 120, 64, [image("Atlas/UIMain/chip", HUD + "d9", True)],
                [label("txtLevel", "12", 52, bold=True, offsets=(8, 4, 8, 4))]),
        ]))
    kids.append(box("imgBadge", 640, 1600, 64, 64, [image("Atlas/UIMain/badge")],
                    [label("txtCount", "9", 40, bold=True, offsets=(0, 4, 0, 2))]))
    kids.append(box("imgHand1", 740, 1600, 160, 192, [image("Atlas/Guide/hand1")]))
    kids.append(box("imgHand2", 900, 1600, 160, 192, [image("Atlas/Guide/hand2")]))
    return {"name": "UIKitIcons", "anchor": "stretch", "components": [image(color=BACKDROP + "ff")],
            "children": kids}


def home_prefab():
    """The home picture under a title and a play button, as the home screen will stack them."""
    return {"name": "UIKitHome", "anchor": "stretch", "components": [image("Atlas/UIMain/bgHome")], "children": [
        box("imgTitle", 140, 90, 800, 220, [image("Atlas/UIMain/titleBanner", sliced=True)],
            [label("txtTitle", "QuirkQuest", 72, bold=True, offsets=(110, 70, 110, 26))]),
        button("btnStart", 290, 1420, 500, 170, "btnGreen", "Play"),
        round_button("btnSettings", 30, 40, "btnRound", "iconSettings"),
        round_button("btnShop", 900, 40, "btnRound", "iconShop"),
        box("Coins", 320, 1250, 440, 110, [image("Atlas/UIMain/topBar", sliced=True)], [
            box("imgCoin", 14, 10, 90, 90, [image("Atlas/UIMain/iconCoin")]),
            box("txtCoins", 120, 10, 300, 90, [text("1,250", 52, WHITE, True, "MiddleLeft", False)]),
        ]),
    ]}
