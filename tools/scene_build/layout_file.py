"""Reading the game scene's layout (layout/NAME.json): where things go and what they look like.

Each file is an object of sections. A key starting with "#" is a note for whoever edits the
file, dropped when it is read; a row may carry one too. The reader stops at a file that is
not the sections its builder expects, naming the file and what is wrong, since nothing can
be built from it.
"""
import dataclasses
import json
import os
import sys


class LayoutError(Exception):
    pass


def _no_repeats(pairs):
    keys = [k for k, _ in pairs]
    repeated = sorted({k for k in keys if keys.count(k) > 1})
    if repeated:
        raise LayoutError("%s written more than once" % ", ".join(repeated))
    return dict(pairs)


def drop_notes(value):
    if isinstance(value, dict):
        return {k: drop_notes(v) for k, v in value.items() if not k.startswith("#")}
    if isinstance(value, list):
        return [drop_notes(v) for v in value]
    return value


def parse_layout(text, sections):
    """The sections of one layout file's text; LayoutError when it is not exactly those."""
    try:
        found = json.loads(text, object_pairs_hook=_no_repeats)
    except ValueError as e:
        raise LayoutError("not valid JSON: %s" % e) from None
    if not isinstance(found, dict):
        raise LayoutError("not an object of sections")
    found = drop_notes(found)
    unknown = [s for s in found if s not in sections]
    missing = [s for s in sections if s not in found]
    if unknown:
        raise LayoutError("unknown section %s (a layout file holds %s)" % (", ".join(unknown), ", ".join(sections)))
    if missing:
        raise LayoutError("no section %s" % ", ".join(missing))
    return found


def read_layout(tool, folder, name, sections):
    path = os.path.join(folder, name + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            return parse_layout(f.read(), sections)
    except OSError as e:
        sys.exit("%s: cannot read the layout %s: %s" % (tool, path, e.strerror))
    except LayoutError as e:
        sys.exit("%s: layout %s: %s" % (tool, path, e))


def rows(where, make, entries):
    """Each row of a section (a list, or an object of named rows) made into its record, a
    dataclass; LayoutError naming the row whose fields are not the record's."""
    names = {f.name for f in dataclasses.fields(make)}
    needed = [f.name for f in dataclasses.fields(make)
              if f.default is dataclasses.MISSING and f.default_factory is dataclasses.MISSING]
    named = entries.items() if isinstance(entries, dict) else enumerate(entries)
    out = {}
    for key, entry in named:
        unknown = [k for k in entry if k not in names]
        missing = [k for k in needed if k not in entry]
        if unknown or missing:
            raise LayoutError("%s[%s]: %s" % (where, key, "; ".join(
                ["unknown field " + ", ".join(unknown)] * bool(unknown) + ["no field " + ", ".join(missing)] * bool(missing))))
        out[key] = make(**entry)
    return out if isinstance(entries, dict) else list(out.values())


def merged(where, groups):
    """The groups of a section as one table; LayoutError for a key two groups give."""
    out = {}
    for group, table in groups.items():
        twice = sorted(set(out) & set(table))
        if twice:
            raise LayoutError("%s.%s gives %s again" % (where, group, ", ".join(twice)))
        out.update(table)
    return out
