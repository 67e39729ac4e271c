"""Splits the browser's game data in two: python3 scripts/web-data-split.py DATA FIRST TITLE GAME.

The first scene (FIRST, the title) is all a new player waits for; the other scenes' pictures
and sounds come while the title plays. TITLE becomes a folder of links to what the first
scene needs: every file it names, and every file outside art/ and sounds/ (faces, texts,
settings) but the other scenes. GAME becomes one file of the rest, for the page's loader
(app/web/game_data.js): a line of JSON, {"files": [[PATH, START, END], ...]} with offsets
after that line, then the files' bytes."""
import json
import os
import pathlib
import shutil
import sys

LEFT_OUT = ('prepared',)  # the desktop's rasterised pictures: the browser draws its own


def named_in(value, into):
    if isinstance(value, str):
        into.add(value)
    elif isinstance(value, dict):
        for v in value.values():
            named_in(v, into)
    elif isinstance(value, list):
        for v in value:
            named_in(v, into)
    return into


def first_scene_needs(rel, first, names):
    top = rel.parts[0]
    if top == 'scenes':
        return rel.stem == first
    if top == 'art':
        return rel.as_posix() in names
    if top == 'sounds':
        return rel.stem in names  # a clip is named without its folder and extension
    return True


def main(argv):
    if len(argv) != 5:
        sys.exit('usage: web-data-split.py DATA FIRST TITLE GAME')
    data, first, title, game = pathlib.Path(argv[1]), argv[2], pathlib.Path(argv[3]), pathlib.Path(argv[4])
    names = named_in(json.loads((data / 'scenes' / (first + '.json')).read_text(encoding='utf-8')), set())
    shutil.rmtree(title, ignore_errors=True)
    later = []
    for path in sorted(p for p in data.rglob('*') if p.is_file()):
        rel = path.relative_to(data)
        if rel.parts[0] in LEFT_OUT:
            continue
        if first_scene_needs(rel, first, names):
            (title / rel).parent.mkdir(parents=True, exist_ok=True)
            os.link(path, title / rel)
        else:
            later.append((rel, path.read_bytes()))
    index, at = [], 0
    for rel, body in later:
        index.append([rel.as_posix(), at, at + len(body)])
        at += len(body)
    with open(game, 'wb') as out:
        out.write(json.dumps({'files': index}, separators=(',', ':')).encode() + b'\n')
        for _, body in later:
            out.write(body)


if __name__ == '__main__':
    main(sys.argv)
