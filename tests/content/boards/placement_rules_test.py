#!/usr/bin/env python3
"""The board generator's placement rules, on the layouts it makes for real boards: what hangs from
a rail or a board is what can hang there, a room's floor holds only what lies on a floor, the
seabed holds no fish, things on a shelf stand on it with their ink, no picture nor kind of thing
is repeated far more often than the others, outdoor boards fill their sky, trees and ledges, not only the ground,
with their items too, nothing tied on or perching lies on the ground, and small creatures are small."""
import importlib.machinery
import importlib.util
import math
import os
import sys
import unittest
from collections import Counter

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "make-boards")
sys.path.insert(0, TOOL)
loader = importlib.machinery.SourceFileLoader("make_boards", os.path.join(TOOL, "make-boards"))
spec = importlib.util.spec_from_loader("make_boards", loader)
mb = importlib.util.module_from_spec(spec)
loader.exec_module(mb)
import themes  # noqa: E402

# Boards by theme: the wardrobes, offices, labs, toy and music rooms, and the seabeds.
WARDROBES, OFFICES, LABS, TOYS, MUSIC, SEAS = (31, 28), (47, 30), (14, 27), (1, 35), (17, 38), (29, 20)
LIBRARIES = (43, 10)
KITCHENS, BAKERIES, WORKSHOPS = (19, 3, 37), (12, 40), (67, 52)
# Outdoor boards of every outdoor theme, early and late in the level order.
OUTDOORS = (56, 33, 41, 36, 42, 39, 49, 22, 50, 68, 44, 9, 15, 51, 16, 53, 21, 8, 11, 54, 13, 26, 46, 34)
LAYOUTS = {}


def layout(board):
    if board not in LAYOUTS:
        LAYOUTS[board] = mb.layout(board)
    return LAYOUTS[board]


def pieces(board):
    lay = layout(board)
    return lay["below"] + lay["above"] + lay["items"]


class PlacementRules(unittest.TestCase):
    def test_what_hangs_is_what_can_hang_there(self):
        for board in WARDROBES + LABS + TOYS + MUSIC + OFFICES:
            for o in pieces(board):
                zone = o["zone"]
                what = zone[6] if zone[0] == "rail" else zone[7] if zone[0] == "hang" and len(zone) > 7 else None
                if what:
                    self.assertIn(o["pic"], themes.HANG[what], "board %d: %s hangs on the %s" % (board, o["pic"], what))
        on_rails = {o["pic"] for b in WARDROBES for o in pieces(b) if o["zone"][0] == "rail"}
        self.assertNotIn("watch", on_rails)
        self.assertTrue(on_rails, "the wardrobes' rails hold nothing")

    def test_a_rooms_floor_holds_what_lies_on_a_floor(self):
        for board, kind in [(b, "office") for b in OFFICES] + [(b, "lab") for b in LABS] + \
                [(b, "wardrobe") for b in WARDROBES] + [(b, "music") for b in MUSIC] + \
                [(b, "kitchen") for b in KITCHENS] + [(b, "bakery") for b in BAKERIES]:
            floor = [o["pic"] for o in pieces(board) if o["zone"][0] == "area"]
            for pic in floor:
                self.assertIn(pic, themes.FLOOR[kind], "board %d: %s on the %s floor" % (board, pic, kind))

    def test_fish_swim_and_never_lie_on_the_seabed(self):
        for board in SEAS:
            for o in pieces(board):
                if o["zone"][0] == "area":
                    self.assertNotIn(o["pic"], themes.OPEN_WATER, "board %d: %s on the seabed" % (board, o["pic"]))

    def test_things_on_a_shelf_stand_on_it_with_their_ink(self):
        for board in LABS + TOYS + MUSIC + OFFICES:
            for o in pieces(board):
                if o["zone"][0] != "shelf":
                    continue
                below, _ = mb.ink_margins(o["pic"])
                ink_bottom = o["y"] - o["s"] / 2 + below * o["s"]
                # Turned a little, a picture's lowest ink moves by up to half its side times the sine.
                slack = 3 + o["s"] / 2 * abs(math.sin(math.radians(o["rot"])))
                self.assertLess(abs(ink_bottom - o["zone"][3]), slack,
                                "board %d: %s stands %.1f px off its shelf" % (board, o["pic"], ink_bottom - o["zone"][3]))

    def test_no_picture_repeats_far_more_than_the_others(self):
        for board in LABS + TOYS + MUSIC + OFFICES + WARDROBES:
            lay = layout(board)
            count = Counter(o["pic"] for o in lay["below"] + lay["above"])
            mean = sum(count.values()) / len(count)
            # The cap is 1.5 times a picture's share; pieces laid over items to hide them come on top.
            most, times = count.most_common(1)[0]
            self.assertLessEqual(times, math.ceil(1.5 * mean) + 2,
                                 "board %d: %s shows %d times (%.1f on average)" % (board, most, times, mean))

    def test_one_place_in_a_room_repeats_no_picture_over_and_over(self):
        # A rail, a shelf or a pegboard with few pictures it may hold takes fewer pieces: the
        # wardrobe's top with five umbrellas, the workshop's pegboard with seven hooks. A piece laid
        # over an item to hide it may make a fourth.
        for board in WARDROBES + WORKSHOPS + KITCHENS + BAKERIES + LABS + OFFICES + TOYS + MUSIC + LIBRARIES:
            lay = layout(board)
            here = Counter((str(o["zone"][:5] + o["zone"][6:]), o["pic"]) for o in lay["below"] + lay["above"])
            (zone, pic), times = here.most_common(1)[0]
            self.assertLessEqual(times, 4, "board %d: %s shows %d times on one %s" % (board, pic, times, zone))

    def test_no_kind_of_thing_repeats_far_more_than_the_others(self):
        # Bags, shoes, hats or the books count as one kind each, whichever of their pictures shows.
        for board in WARDROBES + LABS + TOYS + MUSIC + OFFICES + LIBRARIES:
            lay = layout(board)
            count = Counter(themes.kind_of(o["pic"]) for o in lay["below"] + lay["above"])
            mean = sum(count.values()) / len(count)
            most, times = count.most_common(1)[0]
            self.assertLessEqual(times, math.ceil(1.5 * mean) + 2,
                                 "board %d: the kind of %s shows %d times (%.1f on average)" % (board, most, times, mean))

    def test_outdoor_boards_fill_their_upper_part_with_what_can_be_there(self):
        top = mb.H * 0.75  # y counts up from the bottom: the picture's top quarter
        for board in OUTDOORS:
            lay = layout(board)
            clutter = lay["below"] + lay["above"]
            high = [o for o in clutter if o["y"] > top]
            self.assertGreaterEqual(len(high), max(3, 0.04 * len(clutter)),
                                    "board %d (%s): %d of %d pieces in the top quarter"
                                    % (board, lay["theme"], len(high), len(clutter)))
            # Not a heap on the ground under an empty sky: a quarter of the pieces in the top half.
            upper = [o for o in clutter if o["y"] > mb.H / 2]
            self.assertGreaterEqual(len(upper), 0.25 * len(clutter),
                                    "board %d (%s): %d of %d pieces in the top half"
                                    % (board, lay["theme"], len(upper), len(clutter)))
            # Up there a thing flies, lives in a tree's leaves, hangs from a line or sits on a ledge.
            for o in high + [o for o in lay["items"] if o["y"] > top]:
                zone = o["zone"]
                if zone[0] == "float":
                    self.assertIn(o["pic"], themes.FLYERS, "board %d: %s in the sky" % (board, o["pic"]))
                elif zone[0] == "hang" or zone[0] == "rail":
                    self.assertIn(o["pic"], themes.HANG[zone[-1]], "board %d: %s on the %s" % (board, o["pic"], zone[-1]))
                elif zone[0] == "shelf" and len(zone) > 6:
                    self.assertIn(o["pic"], themes.SIT[zone[6]], "board %d: %s on a %s" % (board, o["pic"], zone[6]))
                else:
                    self.assertIn(zone[0], ("shelf", "area"), "board %d: %s in a %s" % (board, o["pic"], zone[0]))

    def test_stars_and_boats_stay_off_the_ground(self):
        for board in OUTDOORS:
            lay = layout(board)
            for o in pieces(board):
                if o["zone"][0] in ("area", "shelf"):
                    self.assertNotIn(o["pic"], themes.ALOFT | themes.BOATS,
                                     "board %d (%s): %s on the %s" % (board, lay["theme"], o["pic"], o["zone"][0]))

    def test_what_is_tied_on_or_perches_never_lies_on_the_ground(self):
        # A bow or a lantern in the circus's sawdust, an owl or a new-year bamboo in the snow.
        cases = [((16, 53), {"ribbon", "red-paper-lantern", "balloon"}),
                 ((15, 51), {"owl", "pine-decoration", "bell"})]
        for boards, aloft in cases:
            for board in boards:
                for o in pieces(board):
                    zone = o["zone"]
                    if zone[0] == "area" or (zone[0] == "shelf" and zone[-1] == "ground"):
                        self.assertNotIn(o["pic"], aloft, "board %d: %s on the %s" % (board, o["pic"], zone[0]))

    def test_small_creatures_are_small_beside_what_is_around_them(self):
        # A bee beside a hen, an ant beside a sandwich: smaller than the median thing near it.
        small = {"honeybee", "ant", "lady-beetle", "bug", "worm", "beetle", "snail"}
        for board in OUTDOORS:
            lay = layout(board)
            clutter = lay["below"] + lay["above"]
            for o in clutter:
                if o["pic"] not in small:
                    continue
                around = [p["s"] for p in mb.hiding.near(o, clutter) if p["pic"] not in small]
                if around:
                    self.assertLess(o["s"], mb.hiding.median(around),
                                    "board %d: a %s of %.0f px among things of %.0f px"
                                    % (board, o["pic"], o["s"], mb.hiding.median(around)))

    def test_outdoor_items_are_not_all_on_the_ground(self):
        # Items spread over the picture's height as the clutter does: some hang, fly or sit up there.
        for board in OUTDOORS:
            lay = layout(board)
            upper = [o["pic"] for o in lay["items"] if o["y"] > mb.H / 2]
            self.assertGreaterEqual(len(upper), 2, "board %d (%s): items in the top half: %s"
                                    % (board, lay["theme"], upper))


if __name__ == "__main__":
    unittest.main()
