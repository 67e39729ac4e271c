"""Gives every file of the site a name that changes with its content, so a browser or a host
may keep it for good: python3 scripts/web-names.py SITE KEPT...
renames SITE/NAME.EXT to SITE/NAME.HASH.EXT and writes the new names into the pages, scripts
and manifests that mention the old ones. The KEPT files (the page's address, the worker, the
manifest) keep their names. A file is named after the files it mentions are, so a change to
one renames all that lead to it."""
import hashlib
import os
import re
import sys

TEXT = (".html", ".js", ".css", ".json", ".webmanifest")
HASH_LENGTH = 10


def hashed_name(name, content):
    stem, dot, ext = name.rpartition(".")
    digest = hashlib.sha256(content).hexdigest()[:HASH_LENGTH]
    return f"{stem}.{digest}.{ext}" if dot else f"{name}.{digest}"


def mention_pattern(names):
    # The whole name as it stands in a string or a path: "x.js", 'x.js', /x.js, x.js?v, never y-x.js.
    alternatives = "|".join(re.escape(n) for n in sorted(names, key=len, reverse=True))
    return re.compile(rf"(?<![A-Za-z0-9_.\-])({alternatives})(?![A-Za-z0-9_\-]|\.[A-Za-z0-9])")


def main():
    site, kept = sys.argv[1], set(sys.argv[2:])
    files = sorted(f for f in os.listdir(site) if os.path.isfile(os.path.join(site, f)))
    content = {}
    for f in files:
        with open(os.path.join(site, f), "rb") as stream:
            content[f] = stream.read()
    movable = [f for f in files if f not in kept]
    if not movable:
        return
    pattern = mention_pattern(movable)
    mentions = {f: set() for f in files}
    for f in files:
        if f.endswith(TEXT):
            found = pattern.findall(content[f].decode("utf-8", "surrogateescape"))
            mentions[f] = set(found) - {f}
        elif f.endswith(".wasm"):
            # Compiled code cannot take a longer name: what the game fetches must be named by a script.
            found = pattern.findall(content[f].decode("latin-1"))
            if found:
                sys.exit(f"web-names: {f} names {', '.join(sorted(set(found)))}; name them in the page's scripts instead")

    renamed = {}
    pending = list(files)
    while pending:
        ready = [f for f in pending if all(m in renamed for m in mentions[f])]
        if not ready:
            sys.exit("web-names: these files mention each other: " + ", ".join(pending))
        for f in ready:
            data = content[f]
            if mentions[f]:
                text = pattern.sub(lambda m: renamed.get(m.group(1), m.group(1)), data.decode("utf-8", "surrogateescape"))
                data = text.encode("utf-8", "surrogateescape")
            name = f if f in kept else hashed_name(f, data)
            with open(os.path.join(site, name + ".tmp"), "wb") as stream:
                stream.write(data)
            os.replace(os.path.join(site, name + ".tmp"), os.path.join(site, name))
            if name != f:
                os.remove(os.path.join(site, f))
            renamed[f] = name
        pending = [f for f in pending if f not in renamed]


if __name__ == "__main__":
    main()
