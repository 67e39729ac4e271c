"""Writes the service worker that keeps the site for play without a network:
python3 scripts/web-offline.py SITE TEMPLATE  writes SITE/sw.js from TEMPLATE with every file
of SITE and its SHA-256 (the worker keeps a copy only if it is the file it was built with) and
the site's version, made from them and the worker: a new build is a new worker, and a new
worker a new copy."""
import hashlib
import json
import os
import sys

WORKER = "sw.js"


def main():
    site, template = sys.argv[1], sys.argv[2]
    files = {}
    for f in sorted(os.listdir(site)):
        path = os.path.join(site, f)
        if f == WORKER or f.endswith(".gz") or not os.path.isfile(path):  # .gz: a server's packed copies
            continue
        with open(path, "rb") as stream:
            files[f] = hashlib.sha256(stream.read()).hexdigest()
    with open(template, encoding="utf-8") as stream:
        text = stream.read()
    # The worker's own text too: a worker of the same version is the same worker, never a new copy.
    version = hashlib.sha256(json.dumps([files, text], sort_keys=True).encode()).hexdigest()[:16]
    site_line = "const kSite = " + json.dumps({"version": version, "files": files}, indent=1) + ";"
    if "const kSite = null;" not in text:
        sys.exit(f"web-offline: {template} has no 'const kSite = null;' to fill in")
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as stream:
        stream.write(text.replace("const kSite = null;", site_line))
    print(f"{len(files)} files kept offline, version {version}")


if __name__ == "__main__":
    main()
