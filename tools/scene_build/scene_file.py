"""Writing a built scene file, and checking a committed one against its sources.

Both builders end in finish(): it writes the scene, or with --check compares the
committed file with the one just built and names what differs.

The file is written to read well in a diff: each scene object on a line of its
own with its components, its children below it one level in. A behaviour whose
fields would make the line long gets a line of its own, and so does each of its
long fields.
"""
import functools
import json
import os
import sys

WIDTH = 160  # lines longer than this are broken at behaviours and fields


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _items(lines, indent, braces):
    """A list or object with one entry a line at the given indent, closed at the end of the last."""
    return braces[0] + "\n" + ",\n".join(indent + line for line in lines) + braces[1]


def _behaviour(b, indent):
    line = _inline(b)
    if len(indent) + len(line) <= WIDTH or not isinstance(b.get("fields"), dict):
        return line
    head = ", ".join("%s: %s" % (_inline(k), _inline(v)) for k, v in b.items() if k != "fields")
    fields = ["%s: %s" % (_inline(k), _inline(v)) for k, v in b["fields"].items()]
    return "{" + head + ", \"fields\": " + _items(fields, indent + " ", "{}") + "}"


def _object(o, indent):
    """One scene object starting at indent: its children one a line, one space further in."""
    parts = []
    for key, value in o.items():
        if key == "children" and value:
            inner = indent + " "
            parts.append("\"children\": " + _items([_object(c, inner) for c in value], inner, "[]"))
        elif key == "behaviours" and len(indent) + len(_inline(o)) > WIDTH:
            inner = indent + " "
            parts.append("\"behaviours\": " + _items([_behaviour(b, inner) for b in value], inner, "[]"))
        else:
            parts.append("%s: %s" % (_inline(key), _inline(value)))
    return "{" + ", ".join(parts) + "}"


def dumps(scene):
    """The scene as text: top-level keys one a line, the objects one a line, nested by children."""
    parts = []
    for key, value in scene.items():
        if key == "objects":
            parts.append("\"objects\": " + _items([_object(o, " ") for o in value], " ", "[]"))
        else:
            parts.append("%s: %s" % (_inline(key), _inline(value)))
    return "{" + ",\n".join(parts) + "}\n"


def _label(value, index):
    if isinstance(value, dict) and isinstance(value.get("name"), str):
        return "[%d %s]" % (index, value["name"])
    return "[%d]" % index


def differences(old, new, path="", out=None, limit=20):
    """Where the committed scene (old) and the rebuilt one (new) differ, named by object names."""
    out = [] if out is None else out
    if len(out) >= limit:
        return out
    if isinstance(old, dict) and isinstance(new, dict):
        for key in list(old) + [k for k in new if k not in old]:
            if key not in new:
                out.append("%s.%s: only in the committed file" % (path, key))
            elif key not in old:
                out.append("%s.%s: new in the rebuilt scene: %s" % (path, key, _inline(new[key])[:120]))
            else:
                differences(old[key], new[key], "%s.%s" % (path, key), out, limit)
    elif isinstance(old, list) and isinstance(new, list):
        names = lambda xs: [x.get("name") for x in xs if isinstance(x, dict)]
        if len(old) != len(new):
            gone = [n for n in names(old) if n not in names(new)]
            added = [n for n in names(new) if n not in names(old)]
            out.append("%s: %d entries committed, %d rebuilt%s%s" % (
                path, len(old), len(new), "; only committed: " + ", ".join(map(str, gone)) if gone else "",
                "; only rebuilt: " + ", ".join(map(str, added)) if added else ""))
        for i, (a, b) in enumerate(zip(old, new)):
            differences(a, b, path + _label(a, i), out, limit)
    elif old != new or type(old) is not type(new):
        out.append("%s: committed %s, rebuilt %s" % (path, _inline(old)[:120], _inline(new)[:120]))
    return out[:limit]


def tables_path(root):
    """The game's tables (tools/scene_tables): --tables FILE, WARDROBE_SCENE_TABLES, or the build's."""
    args = sys.argv[1:]
    if "--tables" in args and args.index("--tables") + 1 < len(args):
        return args[args.index("--tables") + 1]
    return os.environ.get("WARDROBE_SCENE_TABLES", os.path.join(root, "build", "scene_tables.json"))


def load_tables(tool, root):
    path = tables_path(root)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        sys.exit("%s: cannot read the game's tables %s (%s): build the game first" % (tool, path, e.strerror))
    except ValueError as e:
        sys.exit("%s: the game's tables %s are not valid JSON: %s" % (tool, path, e))


class Lazy:
    """A value made on its first use. The builders' tables, and what they take from them, load when
    a build needs them: the builders import without the tables (tests and other scripts do)."""

    def __init__(self, make):
        self._make = make

    @functools.cached_property
    def value(self):
        return self._make()

    def __getattr__(self, name):  # get, items, ... of the value
        return getattr(self.value, name)

    def __getitem__(self, key):
        return self.value[key]

    def __iter__(self):
        return iter(self.value)

    def __contains__(self, key):
        return key in self.value

    def __len__(self):
        return len(self.value)


def finish(tool, scene, out, root, problems):
    """Writes the scene to out, or with --check fails when out is not what the sources build."""
    if problems:
        for p in problems:
            print("%s: %s" % (tool, p), file=sys.stderr)
        return 1
    text = dumps(scene)
    shown = os.path.relpath(out, root)
    if "--check" in sys.argv[1:]:
        try:
            with open(out, encoding="utf-8") as f:
                committed = f.read()
        except OSError as e:
            print("%s: cannot read %s: %s" % (tool, shown, e.strerror), file=sys.stderr)
            return 1
        if committed == text:
            print("%s is up to date" % shown)
            return 0
        try:
            found = differences(json.loads(committed), scene)
        except ValueError as e:
            found = ["it is not valid JSON: %s" % e]
        if not found:
            found = ["the same scene, written differently"]
        print("%s is stale (run python3 tools/scene_build/%s.py):" % (shown, tool), file=sys.stderr)
        for d in found:
            print("  " + d, file=sys.stderr)
        return 1
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote " + shown)
    return 0
