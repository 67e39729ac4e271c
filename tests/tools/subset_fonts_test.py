#!/usr/bin/env python3
"""The cut faces draw every character of the game's texts with the face the full ones did.

subset_fonts_test.py LATIN JAPANESE BUILT_FONTS: the full faces, then the folder of the cut ones."""
import pathlib
import sys

from fontTools.ttLib import TTFont

here = pathlib.Path(__file__).resolve().parent
root = here.parents[1]
sys.path.insert(0, str(root / 'tools' / 'subset_fonts'))
import subset_fonts  # noqa: E402


def cmap(path):
    return set(TTFont(str(path)).getBestCmap())


def main(argv):
    full_latin, full_ja = cmap(argv[1]), cmap(argv[2])
    cut_latin, cut_ja = cmap(pathlib.Path(argv[3]) / 'latin.ttf'), cmap(pathlib.Path(argv[3]) / 'japanese.ttf')
    chars = subset_fonts.characters(root / 'data', root / 'src')
    # A few the texts hold, so that a reader finding none fails here rather than passing.
    for c in 'A9%…。あ扉×日':
        assert c in chars, f'{c!r} missing from the characters read from the texts'
    faults = []
    for c in sorted(chars):
        before = 'latin' if ord(c) in full_latin else 'japanese' if ord(c) in full_ja else None
        after = 'latin' if ord(c) in cut_latin else 'japanese' if ord(c) in cut_ja else None
        if before != after:
            faults.append(f'U+{ord(c):04X} {c!r}: drawn by {before} before, by {after} cut')
    # Cut means cut: nothing kept beyond the texts' characters.
    extra = (cut_latin | cut_ja) - {ord(c) for c in chars}
    if extra:
        faults.append('kept beyond the texts: ' + ' '.join(f'U+{u:04X}' for u in sorted(extra)[:20]))
    if faults:
        sys.exit('\n'.join(faults))


if __name__ == '__main__':
    main(sys.argv)
