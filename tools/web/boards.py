"""Prints the content packages of the boards for pack.py: one package a board (its prefab and its
art folder) for every board but those of the first levels, which stay in the first package.

    python3 boards.py CONTENT LEVEL_TABLE FIRST_LEVELS

LEVEL_TABLE is the game's default level order (game/tables/FindItemsConfig.cpp: the board numbers
of levels 1, 2, 3 ...). Prints the package arguments a line each, the boards of later levels in
their level order first (the background loads them in that order), then boards in no level.
"""
import os
import re
import sys


def level_order(table):
    with open(table, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"boards\[\]\s*=\s*\{([^}]*)\}", text)
    if not found:
        return None
    return [int(float(n)) for n in re.findall(r"[0-9.]+", found.group(1))]


def main():
    content, table, first_levels = sys.argv[1], sys.argv[2], int(sys.argv[3])
    prefabs = os.path.join(content, "Prefabs", "FindItems")
    boards = []
    for name in sorted(os.listdir(prefabs)):
        found = re.fullmatch(r"UIFindItemsLevel(\d+)\.json", name)
        if found:
            boards.append(int(found.group(1)))
    order = level_order(table)
    if order is None:
        # Every board stays in the first package: slower to start, never wrong.
        print(f"boards.py: no level order in {table}; every board stays in the first package", file=sys.stderr)
        return 0
    first = set(order[:first_levels])
    later = [b for b in order[first_levels:] if b in boards]
    later += sorted(b for b in boards if b not in first and b not in later)
    for board in later:
        pairs = [f"{prefabs}/UIFindItemsLevel{board}.json@/content/Prefabs/FindItems/UIFindItemsLevel{board}.json"]
        art = os.path.join(content, "Art", "Boards", str(board))
        if os.path.isdir(art):
            pairs.append(f"{art}@/content/Art/Boards/{board}")
        print(f"board-{board}=" + ",".join(pairs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
