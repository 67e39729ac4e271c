#!/usr/bin/env python3
"""Cuts the two shipped faces down to the characters the game can show.

subset_fonts.py DATA SRC LATIN JAPANESE OUTDIR writes OUTDIR/latin.ttf and
OUTDIR/japanese.ttf: each face keeps, of what it has, every character of the
texts (DATA's strings and scenes), of the words written into the code (SRC),
and of printable ASCII (numbers, counters, names typed in scenarios). The faces
are chosen glyph by glyph, the Latin one first, so both keep the same set: a
character either face drew before, the same face draws now. A tenth of the
Japanese face's size; the desktop game and the browser ship the cut faces.
Needs fontTools (Debian: python3-fonttools).
"""
import json
import logging
import pathlib
import sys

from fontTools import subset


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)


def characters(data, src):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in sorted(data.glob('strings/*.json')) + sorted(data.glob('scenes/*.json')) + [data / 'settings.json']:
        if f.exists():
            for s in strings_in(json.loads(f.read_text(encoding='utf-8'))):
                chars.update(s)
    for f in sorted(src.rglob('*')):
        if f.suffix in ('.cpp', '.hpp'):
            chars.update(c for c in f.read_text(encoding='utf-8') if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable() or c == '\u3000'}


def cut(face, out, chars):
    options = subset.Options()
    options.layout_features = ['*']  # kerning and the forms the texts may ask for
    options.name_IDs = ['*']  # the licence and copyright names travel with the face
    options.notdef_outline = True
    options.glyph_names = False
    font = subset.load_font(str(face), options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    tmp = out.with_suffix('.tmp')
    subset.save_font(font, str(tmp), options)
    tmp.replace(out)


def main(argv):
    if len(argv) != 6:
        sys.exit('usage: subset_fonts.py DATA SRC LATIN JAPANESE OUTDIR')
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # a table it drops is no news
    data, src, latin, japanese, outdir = (pathlib.Path(a) for a in argv[1:])
    chars = characters(data, src)
    outdir.mkdir(parents=True, exist_ok=True)
    cut(latin, outdir / 'latin.ttf', chars)
    cut(japanese, outdir / 'japanese.ttf', chars)


if __name__ == '__main__':
    main(sys.argv)
