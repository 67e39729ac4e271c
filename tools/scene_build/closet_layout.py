"""The game scene's layout, read from layout/*.json into the records build_closet1 combines.

Each file holds one group of the layout (views.json the views and the ways between them,
marks.json the wide-view marks, ...), its notes beside its rows. Here are only the records a
row makes and how the files' sections become the builder's tables; a row with fields its
record does not have, or without one it needs, stops the build naming the row.
"""
import os
import sys
from dataclasses import dataclass, field

from layout_file import LayoutError, merged, read_layout, rows

TOOL = "build_closet1"
# WARDROBE_SCENE_LAYOUT points elsewhere for trial runs.
FOLDER = os.environ.get("WARDROBE_SCENE_LAYOUT", os.path.join(os.path.dirname(__file__), "layout"))


def _read(name, *sections):
    return read_layout(TOOL, FOLDER, name, sections)


def _made(check):
    try:
        return check()
    except LayoutError as e:
        sys.exit("%s: layout/%s" % (TOOL, e))


@dataclass(frozen=True)
class Arrows:
    left: str
    right: str


@dataclass(frozen=True)
class WideMark:
    name: str
    view: str
    rect: list
    picture: str
    parent: str = None


@dataclass(frozen=True)
class ChainObject:
    name: str
    view: str
    shown: bool
    picture: str
    rect: list


@dataclass(frozen=True)
class Clue:
    name: str
    view: str
    picture: str
    rect: list


@dataclass(frozen=True)
class LooseObject:
    name: str
    rect: list
    picture: str
    control: str


@dataclass(frozen=True)
class Piece:
    puzzle: str
    sensor: str
    home: str


@dataclass(frozen=True)
class Clip:
    """A clip fading in its object's picture, showing children of the object at given times."""
    clip: str
    length: float
    alpha: list
    shows: list = field(default_factory=list)  # [child, time]


@dataclass(frozen=True)
class PartClip:
    clip: str
    length: float
    tracks: list


@dataclass(frozen=True)
class Move:
    clip: str
    length: float
    loop: bool
    property: str
    keys: list
    also: list = ()  # more [property, keys] tracks of the same clip


@dataclass(frozen=True)
class Picture:
    name: str
    picture: str
    shown: bool


@dataclass(frozen=True)
class Steaming:
    clip_object: str
    handler: str


@dataclass(frozen=True)
class ChainCloseup:
    name: str
    picture: str
    close: str


@dataclass(frozen=True)
class LockPlace:
    view: str
    rect: list


def _by_view_and_handler(table):
    """view -> handler -> value, keyed (view, handler)."""
    return {(view, handler): value for view, handlers in table.items() for handler, value in handlers.items()}


def _shaped(moves, shapes):
    """The moves with each shape name replaced by its keys."""
    def keys(where, k):
        if isinstance(k, str) and k not in shapes:
            raise LayoutError("%s: no shape %s (the shapes are %s)" % (where, k, ", ".join(shapes)))
        return shapes[k] if isinstance(k, str) else k
    out = {}
    for name, m in moves.items():
        out[name] = dict(m, keys=keys("motion.json: moves[%s]" % name, m.get("keys")))
        if "also" in m:
            out[name]["also"] = [[p, keys("motion.json: moves[%s]" % name, k)] for p, k in m["also"]]
    return rows("motion.json: moves", Move, out)


_views = _read("views", "order", "childViews", "arrows", "waysBackNotInRoutes", "oneWayViews", "backArt", "backNames",
               "homeWays", "homeBadge", "navigation", "carriers")
VIEWS = _views["order"]
CHILD_VIEWS = _views["childViews"]
ARROWS = _made(lambda: rows("views.json: arrows", Arrows, _views["arrows"]))
WAYS_BACK_NOT_IN_ROUTES = _views["waysBackNotInRoutes"]
ONE_WAY_VIEWS = set(_views["oneWayViews"])
BACK_ART = _views["backArt"]
BACK_NAMES = _views["backNames"]
HOME_WAYS = {tuple(w) for w in _views["homeWays"]}
HOME_BADGE = _views["homeBadge"]["picture"]
HOME_BADGE_SIZE = _views["homeBadge"]["size"]
ARROW_LEFT = _views["navigation"]["arrowLeft"]
ARROW_RIGHT = _views["navigation"]["arrowRight"]
BACK_RECT = _views["navigation"]["back"]
NAV_MARGIN = _views["navigation"]["margin"]
CARRIERS = _views["carriers"]

WIDE_MARKS = _made(lambda: rows("marks.json: wideMarks", WideMark, _read("marks", "wideMarks")["wideMarks"]))

_extras = _read("extras", "hotspots", "extraHotspotNames", "namedHotspots", "hiddenHotspots", "followingHotspots",
                "looseObjects", "chainObjects", "clues", "toys")
EXTRA_HOTSPOTS = _extras["hotspots"]
EXTRA_HOTSPOT_NAMES = _by_view_and_handler(_extras["extraHotspotNames"])
NAMED_HOTSPOTS = _by_view_and_handler(_extras["namedHotspots"])
HIDDEN_HOTSPOTS = set(_extras["hiddenHotspots"])
FOLLOWING_HOTSPOTS = _by_view_and_handler(_extras["followingHotspots"])
LOOSE_OBJECTS = _made(lambda: {v: rows("extras.json: looseObjects." + v, LooseObject, l) for v, l in _extras["looseObjects"].items()})
CHAIN_OBJECTS = _made(lambda: rows("extras.json: chainObjects", ChainObject, _extras["chainObjects"]))
CLUES = _made(lambda: rows("extras.json: clues", Clue, _extras["clues"]))
TOYS = _extras["toys"]

_chains = _read("chains", "controls", "magnified", "blockers", "reparent", "shown", "pieces", "switchStart",
                "slotTags", "slotTagRect")
CONTROLS = _made(lambda: merged("chains.json: controls", _chains["controls"]))
MAGNIFIED = _chains["magnified"]
BLOCKERS = set(_chains["blockers"])
REPARENT = _chains["reparent"]
SHOWN = set(_chains["shown"])
PIECES = _made(lambda: rows("chains.json: pieces", Piece, _chains["pieces"]))
SWITCH_START = _chains["switchStart"]
SLOT_TAGS = _chains["slotTags"]
SLOT_TAG_RECT = _chains["slotTagRect"]

_motion = _read("motion", "shapes", "fades", "partClips", "seeThrough", "moves")
CLIPS = _made(lambda: rows("motion.json: fades", Clip, _motion["fades"]))
PART_CLIPS = _made(lambda: rows("motion.json: partClips", PartClip, _motion["partClips"]))
SEE_THROUGH = set(_motion["seeThrough"])
MOVES = _made(lambda: _shaped(_motion["moves"], _motion["shapes"]))

_closeups = _read("closeups", "dressPictures", "useOnCloseup", "steaming", "chainCloseups", "content", "switchBox",
                  "overlayArt")
DRESS_PICTURES = _made(lambda: {k: rows("closeups.json: dressPictures." + k, Picture, p) for k, p in _closeups["dressPictures"].items()})
USE_ON_CLOSEUP = _closeups["useOnCloseup"]
STEAMING = _made(lambda: rows("closeups.json: steaming", Steaming, _closeups["steaming"]))
CHAIN_CLOSEUPS = _made(lambda: rows("closeups.json: chainCloseups", ChainCloseup, _closeups["chainCloseups"]))
CLOSEUP_CONTENT = _closeups["content"]
SWITCH_HINT = _closeups["switchBox"]["hint"]
SWITCH_LAYERS = _closeups["switchBox"]["layers"]
OVERLAY_ART = _closeups["overlayArt"]

_locks = _read("locks", "places", "plate", "plateFace", "shackle", "shackleRise")
LOCK_PLACES = _made(lambda: rows("locks.json: places", LockPlace, _locks["places"]))
LOCK_PLATE = _locks["plate"]
PLATE_FACE = _locks["plateFace"]
SHACKLE = _locks["shackle"]
SHACKLE_RISE = _locks["shackleRise"]

_screens = _read("screens", "hud", "music", "bannerSpace", "menuKeys", "opening", "ending", "linkNotice", "watches",
                 "advertising")
ENDING = _screens["ending"]
SCREENS = _screens

_panels = _read("panels", "frame", "itemBar", "howto")
VIEW_AREA = _panels["frame"]["viewArea"]
ITEM_BAR = _panels["frame"]["itemBar"]
CARD_RECT = _panels["frame"]["card"]
CLOSE_RECT = _panels["frame"]["closeRect"]
HINT_CONTENT = _panels["frame"]["hintContent"]
SLOT = _panels["itemBar"]["slot"]
BAR_LAYOUT = _panels["itemBar"]["layout"]
HOWTO_GESTURES = _panels["howto"]["gestures"]
HOWTO_TOP = _panels["howto"]["top"]
HOWTO_ROW = _panels["howto"]["rowHeight"]
