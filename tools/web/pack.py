"""Packs the page's files into content packages: each package is one .data file (the files one after
another) and the manifest packages.json lists every package's files with their place in it. The
page loads a package before the game starts ("first", the default), in the background once it
draws (--background, in the order given here) or only when a screen asks for it (--asked; first
too when the player's language is one of its --locales): see engine/platform/web/content.js.

    python3 pack.py OUT PACKAGE=SOURCE@DEST[,SOURCE@DEST...] ... [--background PACKAGE ...]
        [--asked PACKAGE ...] [--locales PACKAGE=LANG,LANG ...]

A SOURCE folder is packed whole, less what another package claims under it (the longest claim wins).
"""
import argparse
import json
import os
import sys


def walk(source):
    if os.path.isfile(source):
        yield source, ""
        return
    for folder, dirs, files in os.walk(source):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(folder, name)
            yield full, os.path.relpath(full, source)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("packages", nargs="+", help="NAME=SOURCE@DEST[,SOURCE@DEST...]")
    parser.add_argument("--background", nargs="*", default=[], help="packages loaded after the game draws")
    parser.add_argument("--asked", nargs="*", default=[], help="packages loaded when a screen asks")
    parser.add_argument("--locales", nargs="*", default=[], help="PACKAGE=LANG,LANG: asked packages "
                        "loaded first for players of those languages")
    args = parser.parse_args()
    locales = {}
    for spec in args.locales:
        name, _, languages = spec.partition("=")
        locales[name] = [lang for lang in languages.split(",") if lang]

    claims = []  # (dest, package)
    for spec in args.packages:
        name, _, pairs = spec.partition("=")
        for pair in pairs.split(","):
            source, _, dest = pair.partition("@")
            if not os.path.exists(source):
                print(f"pack.py: {source} does not exist", file=sys.stderr)
                return 1
            claims.append((source, dest.rstrip("/"), name))

    def owner(dest):
        best, best_len = None, -1
        for _, claim, name in claims:
            if (dest == claim or dest.startswith(claim + "/")) and len(claim) > best_len:
                best, best_len = name, len(claim)
        return best

    order = []
    for _, _, name in claims:
        if name not in order:
            order.append(name)
    for name in args.background + args.asked + list(locales):
        if name not in order:
            print(f"pack.py: no package {name}", file=sys.stderr)
            return 1
    # The manifest lists the first packages, then the background ones in their order, then the rest.
    rank = {name: i for i, name in enumerate(args.background)}
    order.sort(key=lambda name: (name in args.asked, rank.get(name, -1)))
    files = {name: [] for name in order}
    seen = set()
    for source, dest, name in claims:
        for full, rel in walk(source):
            target = dest if not rel else dest + "/" + rel.replace(os.sep, "/")
            if owner(target) != name or target in seen:
                continue
            seen.add(target)
            files[name].append((target, full))

    os.makedirs(args.out, exist_ok=True)
    manifest = {"packages": []}
    for name in order:
        entries = []
        at = 0
        with open(os.path.join(args.out, name + ".data"), "wb") as data:
            for target, full in files[name]:
                with open(full, "rb") as f:
                    body = f.read()
                data.write(body)
                entries.append([target, at, at + len(body)])
                at += len(body)
        load = "asked" if name in args.asked else "background" if name in rank else "first"
        package = {"name": name, "file": name + ".data", "bytes": at, "load": load, "files": entries}
        if name in locales:
            package["locales"] = locales[name]
        manifest["packages"].append(package)
        print(f"[web] package {name} ({load}): {len(entries)} files, {at} bytes", file=sys.stderr)
    with open(os.path.join(args.out, "packages.json"), "w") as f:
        json.dump(manifest, f, separators=(",", ":"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
