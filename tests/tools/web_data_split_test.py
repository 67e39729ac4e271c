#!/usr/bin/env python3
"""What goes into the title's download and what comes after (scripts/web-data-split.py), on a
small data folder: the first scene's named pictures and clips with everything outside art/ and
sounds/ first; the other scenes and their files after, each given back byte for byte."""
import json
import pathlib
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parents[2]

files = {
    'scenes/Title.json': json.dumps({'objects': [{'sprite': 'art/title/logo.svg'}, {'clip': 'Ding'}]}),
    'scenes/Room.json': json.dumps({'objects': [{'sprite': 'art/views/wall.svg'}, {'clip': 'Dong'}]}),
    'art/title/logo.svg': '<svg>logo</svg>',
    'art/views/wall.svg': '<svg>wall</svg>',
    'art/title/unused.svg': '<svg>named by no scene but the room could</svg>',
    'sounds/Ding.ogg': 'OggS ding',
    'sounds/Dong.ogg': 'OggS dong\n\n',
    'fonts/latin.ttf': 'face',
    'strings/en.json': '{"k": "v"}',
    'settings.json': '{}',
    'prepared/index.txt': 'desktop only',
}
first = {'scenes/Title.json', 'art/title/logo.svg', 'sounds/Ding.ogg', 'fonts/latin.ttf', 'strings/en.json',
         'settings.json'}
later = {'scenes/Room.json', 'art/views/wall.svg', 'art/title/unused.svg', 'sounds/Dong.ogg'}

with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    for name, text in files.items():
        (tmp / 'data' / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp / 'data' / name).write_text(text)
    subprocess.run([sys.executable, str(root / 'scripts' / 'web-data-split.py'), str(tmp / 'data'), 'Title',
                    str(tmp / 'title'), str(tmp / 'game.data')], check=True)
    title = {p.relative_to(tmp / 'title').as_posix() for p in (tmp / 'title').rglob('*') if p.is_file()}
    assert title == first, f'the title has {sorted(title)}'
    packed = (tmp / 'game.data').read_bytes()
    head, _, body = packed.partition(b'\n')
    got = {name: body[start:end].decode() for name, start, end in json.loads(head)['files']}
    assert set(got) == later, f'later come {sorted(got)}'
    for name, text in got.items():
        assert text == files[name], f'{name} comes back as {text!r}'
