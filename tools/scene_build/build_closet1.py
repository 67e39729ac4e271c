#!/usr/bin/env python3
"""Writes data/scenes/Closet1.json, the game scene, from the game's own tables,
the layout tables below and the hotspot rectangles drawn with each view's
picture (hotspots/VIEW.json).

The locks, items, cues, routes, overlays, hint pages, placement sensors and the
colouring's crayons and areas are the game's:
the build writes them to build/scene_tables.json (tools/scene_tables), and this
script lays out objects for them. Here is only where things go and what they
look like. Build first, then run it after changing a view, its hotspots, these
tables or the game's:
    cmake --build build && python3 tools/scene_build/build_closet1.py
The output is committed; a test runs this script with --check and fails when the
committed file is not what it writes. --tables FILE reads the tables elsewhere.
"""
import functools
import json
import os
import sys
from dataclasses import dataclass, field

from scene_file import Lazy, finish, load_tables

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# WARDROBE_SCENE_DATA / WARDROBE_SCENE_HOTSPOTS point elsewhere for trial runs.
DATA = os.environ.get("WARDROBE_SCENE_DATA", os.path.join(ROOT, "data"))
HOTSPOTS = os.environ.get("WARDROBE_SCENE_HOTSPOTS", os.path.join(os.path.dirname(__file__), "hotspots"))
M = "Closet1Manager."


TABLES = Lazy(lambda: load_tables("build_closet1", ROOT))
LANGUAGES = Lazy(lambda: TABLES["languages"])

# Every view, in drawing order (later ones on top); the first wall is shown at start.
# The inn's hall comes first, under everything: the way back from it to the
# entrance shows the entrance without hiding the hall.
VIEWS = [
    "Roomunder",
    "Room1", "Room2", "Room3", "Room4",
    "Roomstarwall", "Roomsuitcase", "Roomlastkey", "Roomperf", "Roomcrack",
    "Roomhand", "Roomsocklock", "Roomcardi", "Roomdenim", "Roomdenimup", "Roomcabinet",
    "Roomgown", "Roomblazer", "Roommex", "Roomisland", "Roommarble",
    "Roomfuguta", "Roomtennis", "Roomwater", "Roomwindow", "Roompalms",
    "Roomemb", "Roomclaw", "Roomelectro", "Roombucket", "Roomtripod", "Roomtriup", "Roomembdoor", "Roomcat", "Roomcatup",
    "Roomsuitsticker", "Roomhotelsticker", "Roompocket1", "Roompocket2", "Roompocket3",
    "Roomdesert", "Roomcactus",
    "Roominn", "Roomentrance", "Roomforest", "Roomcouch", "Roomcrayon", "Roombench", "Roommag", "Roombro",
    "Roomvase", "Roomcandle", "Roomcandleup", "Roomhyd", "Roomicecream",
    "Roomdforst", "Roomdforst2", "Roomdinner", "Roomdinnerup", "Roomlastart",
]
# Drawn over the last-key view, as its child, so leaving that view takes it away too.
CHILD_VIEWS = {"Roomlast": "Roomlastkey"}



@dataclass(frozen=True)
class Arrows:
    left: str
    right: str


# The ring of walls: the routes of its left and right arrows.
ARROWS = {
    "Room1": Arrows(left="Pushtoroom4", right="Pushtoroom2"),
    "Room2": Arrows(left="Pushtoroom1", right="Pushtoroom3"),
    "Room3": Arrows(left="Pushtoroom2", right="Pushtoroom4"),
    "Room4": Arrows(left="Pushtoroom3", right="Pushtoroom1"),
}

# The way back out of each close view is found in the game's routes: the route back to a view it is
# entered from (one that a route showing it hides) that gathers the most views (hides the most); a
# child view goes with its parent. Written out here are the views where the routes name no single
# way back: the embroidery world's main view and its door, whose ways to the tripod and to the cat
# gather as many views, and the inn's hall, whose rooms lead into each other.
WAYS_BACK_NOT_IN_ROUTES = {
    # From the embroidery world's main view the way back is towards its door, beside the tripod.
    "Roomemb": "Pushtotripod",
    "Roomembdoor": "Pushtotripod",
    "Roomunder": "Pushtoentrace", "Roomcouch": "Pushtounder", "Roommag": "Pushtocouch",
}


def way_back(view):
    """The route back out of a close view, from the game's routes; None when they name no single one."""
    view = CHILD_VIEWS.get(view, view)
    routes = TABLES["routes"]
    entered_from = {v for r in routes if view in r["shows"] for v in r["hides"]}
    back = [r for r in routes if view in r["hides"] and set(r["shows"]) & entered_from]
    most = max((len(r["hides"]) for r in back), default=0)
    back = [r["handler"] for r in back if len(r["hides"]) == most]
    return back[0] if len(back) == 1 else None


def ways_back():
    close_views = [v for v in VIEWS + list(CHILD_VIEWS) if v not in ARROWS and v not in ONE_WAY_VIEWS]
    found = {v: way_back(v) for v in close_views if v not in WAYS_BACK_NOT_IN_ROUTES}
    for v, h in WAYS_BACK_NOT_IN_ROUTES.items():
        if way_back(v) == h:
            problems.append("the way back out of %s, %s, is the routes' own: leave it out of WAYS_BACK_NOT_IN_ROUTES" % (v, h))
    return {**{v: h for v, h in found.items() if h}, **WAYS_BACK_NOT_IN_ROUTES}


BACK = Lazy(ways_back)

# The way home from each picture world, marked from its main view on: its way back shows where it
# leads, and the hotspots along the way carry the door for a badge instead of the magnifier. The
# desert's pouch is the suitcase's own pocket showing through the photo: it too leads out, to the
# pocket and then back to the suitcase. The deep forest has no way back: it is left through the menu.
BACK_ART = {"Roomemb": "art/ui/back_tripod.svg"}
HOME_WAYS = {("Roomtripod", "Pushtoembdoor"), ("Roomembdoor", "PushBacktocloset"), ("Roomdesert", "Pushpocket1")}
HOME_BADGE = "art/ui/exit.svg"
# The deep forest and its dinner: the game has no way back from them but the menu.
ONE_WAY_VIEWS = {"Roomdforst", "Roomdforst2", "Roomdinner"}
HOME_BADGE_SIZE = 112

@dataclass(frozen=True)
class WideMark:
    """A picture over a wide view (or a close-up card) showing what was done closer in; the game shows
    it while its flag exists or its object is shown (the game's table of wide-view marks). One with a
    parent lies on that object, so it goes where the object goes and is seen only with it."""
    name: str
    view: str
    rect: list
    picture: str
    parent: str = None


WIDE_MARKS = [
    WideMark("wide_suitlatches", "Room1", [470, 1170, 150, 60], "art/objects/wide_suitlatches.svg"),
    WideMark("wide_perflock", "Room1", [650, 446, 80, 80], "art/locks/unlocked.svg"),
    WideMark("wide_lastdoor", "Room1", [762, 560, 160, 780], "art/objects/wide_lastdoor_open.svg"),
    WideMark("wide_sockopen", "Room2", [150, 980, 200, 392], "art/objects/wide_sockopen.svg"),
    WideMark("wide_socklock", "Room2", [306, 1052, 112, 112], "art/locks/unlocked.svg"),
    *[WideMark("wide_drawer%d" % n, "Room3", [578, y - 24, 344, 82], "art/objects/wide_drawer_open.svg")
      for n, y in ((1, 1160), (2, 1222), (3, 1284))],
    WideMark("wide_elebox", "Roomemb", [760, 690, 140, 56], "art/objects/wide_elebox.svg"),
    WideMark("wide_clawlamp", "Roomemb", [224, 540, 160, 160], "art/objects/wide_clawlamp.svg"),
    # shown until the power comes: the claw machine's lights out (its play button's dull face is a chain object)
    WideMark("claw_unpowered", "Roomclaw", [170, 400, 740, 600], "art/objects/claw_unpowered.svg"),
    # The star panel: its bare socket once the plate is off, then swung open once the star is in.
    WideMark("wide_starhole", "Room1", [230, 535, 100, 96], "art/objects/wide_starhole.svg"),
    WideMark("wide_starpanel", "Room1", [60, 330, 350, 560], "art/objects/wide_starpanel.svg"),
    WideMark("wide_waterdoor", "Room4", [520, 1030, 350, 334], "art/objects/wide_waterdoor.svg"),
    # Opened garments and the opened window: their close view's own picture, scaled to the wall.
    WideMark("wide_cardiopen", "Room2", [274, 423, 138, 394], "art/objects/cardi2.svg"),
    WideMark("wide_mexup", "Room3", [580, 508, 200, 274], "art/objects/mex2.svg"),
    WideMark("wide_winopen", "Room4", [540, 327, 360, 194], "art/objects/win2.svg"),
    # The steamed dresses on the rail show their symbols, though too small to read the dots.
    WideMark("wide_pinksteamed", "Roomgown", [578, 680, 50, 150], "art/objects/wide_dress_pink.svg"),
    WideMark("wide_purpsteamed", "Roomgown", [674, 700, 50, 100], "art/objects/wide_dress_purp.svg"),
    WideMark("wide_candle", "Roomcandle", [516, 454, 60, 90], "art/objects/wide_candleflame.svg"),
    WideMark("wide_magcandle", "Roommag", [830, 850, 40, 60], "art/objects/wide_candleflame.svg"),
    WideMark("wide_vasedra1", "Roommag", [440, 1250, 120, 160], "art/objects/wide_vasedrawer_open.svg"),
    WideMark("wide_vasedra2", "Roommag", [560, 1250, 120, 160], "art/objects/wide_vasedrawer_open.svg"),
    WideMark("wide_inndoor", "Roominn", [360, 1008, 130, 270], "art/objects/wide_inndoor_open.svg"),
    # Things put back as they were when their view is left keep a sign of what was done.
    WideMark("wide_lidajar", "Roomsuitcase", [30, 86, 900, 40], "art/objects/wide_lidajar.svg", parent="suitcase1"),
    WideMark("wide_bluedoorajar", "Roomentrance", [0, 0, 200, 200], "art/objects/wide_bluedoor_ajar.svg", parent="bluedoor1"),
    WideMark("wide_pinboxopen", "pinboxBig", [240, 170, 120, 100], "art/objects/wide_pinbox_open.svg", parent="pinbox1"),
    WideMark("wide_elewires", "elelockBig", [140, 382, 620, 384], "art/objects/wide_elewires.svg"),
    WideMark("wide_slotmoon", "Roomclaw", [0, 0, 96, 140], "art/objects/wide_slotmoon.svg", parent="insertAnim"),
]


def with_wide_marks(where, objects):
    """The objects of a view or card with its marks, hidden until the game shows them; not saved: the
    game sets them from what was done."""
    def find(objs, name):
        for o in objs:
            if o["name"] == name:
                return o
            found = find(o.get("children", []), name)
            if found:
                return found
        return None
    for m in WIDE_MARKS:
        if m.view != where:
            continue
        mark = {"name": m.name, "rect": m.rect, "active": False,
                "image": {"picture": picture(m.picture), "blocksPointer": False}}
        holder = find(objects, m.parent) if m.parent else None
        if m.parent and holder is None:
            problems.append("the wide mark %s lies on %s, which %s does not have" % (m.name, m.parent, where))
        elif holder:
            kids = holder.setdefault("children", [])
            badge = next((i for i, c in enumerate(kids) if c["name"].endswith("_badge")), len(kids))
            kids.insert(badge, mark)  # under the holder's magnifier
        else:
            objects.append(mark)
    return objects


# Hotspots over a thing that moves: they go with the picture of each of its places, so the
# magnifier stays on it. (view, handler) -> {object carrying a place: the hotspot's rect on the canvas,
# None for the hotspot file's own rect}.
FOLLOWING_HOTSPOTS = {("Roomcat", "Pushtocatup"): {"catbodymini": None, "catbodymini2": [500, 1120, 450, 340]}}

# Hotspots that are objects the chains name: (view, handler) -> name.
NAMED_HOTSPOTS = {("Room1", "Pushtocrack"): "tocrack"}
EXTRA_HOTSPOT_NAMES = {("Roomcrayon", "Pushsetcrayon"): "setcrayon"}
# Named hotspots that a handler shows later.
HIDDEN_HOTSPOTS = {"tocrack"}

@dataclass(frozen=True)
class ChainObject:
    """An object of a puzzle chain that the views already put back; it gets its picture with its chain."""
    name: str
    view: str
    shown: bool
    picture: str
    rect: list


CHAIN_OBJECTS = [ChainObject("matchmask", "Roompocket1", shown=False, picture="art/clues/wa_clue.svg", rect=[262, 900, 556, 310])]

# The transitions' overlays: picture of each overlay the game's transitions play a clip on.
OVERLAY_ART = {"nightAnim": "overlay_night", "desAnim": "overlay_desert", "innAnim": "overlay_inn",
               "forestAnim": "overlay_forest", "dinnerAnim": "overlay_dinner"}

# The item bar's pictures are art/items/STEM.svg, STEM being the bar icon's name without "_item".
ITEM_ICON_SUFFIX = "_item"


@dataclass(frozen=True)
class Item:
    stem: str
    toggle: str
    icon: str
    closeup: str
    select: str
    open: str


@functools.cache
def items():
    out = []
    for i in TABLES["items"]:
        if not i["icon"].endswith(ITEM_ICON_SUFFIX):
            problems.append("item icon %s does not end in %s: no picture for it" % (i["icon"], ITEM_ICON_SUFFIX))
            continue
        out.append(Item(stem=i["icon"][:-len(ITEM_ICON_SUFFIX)], **i))
    return out


# The close button of each item close-up: the game's special closes, the common one for the rest.
SPECIAL_CLOSE = Lazy(lambda: {c["closeup"]: c["handler"] for c in TABLES["specialCloses"]})


@dataclass(frozen=True)
class Picture:
    name: str
    picture: str
    shown: bool


# The pictures shown inside the dresses' close-ups (the close-ups are the game's).
DRESS_PICTURES = {
    "pnkBig": [Picture("pink1", "art/clues/pink1.svg", True), Picture("pink2", "art/clues/pink2.svg", False)],
    "purpBig": [Picture("purp1", "art/clues/purp1.svg", True), Picture("purp2", "art/clues/purp2.svg", False)],
    "blkBig": [Picture("blk", "art/clues/blk.svg", True)],
    "grnBig": [Picture("grn", "art/clues/grn.svg", True)],
    "flwBig": [Picture("flw", "art/clues/flw.svg", True)],
}

# Items used on another item's close-up: the water on the steamer.
USE_ON_CLOSEUP = {"steamer": "Pushsetwater", "necklace": "Pushnecksq"}


@dataclass(frozen=True)
class Steaming:
    """Steaming a dress: the steam clip's object and the handler pressing the dress calls."""
    clip_object: str
    handler: str


STEAMING = {"pnkBig": Steaming("pinkAnim", "Pushpinkbig1"), "purpBig": Steaming("purpAnim", "Pushpurpbig1")}


@dataclass(frozen=True)
class ChainCloseup:
    name: str
    picture: str
    close: str


CHAIN_CLOSEUPS = [ChainCloseup("letterBig", "art/closeups/letter.svg", "Pushletterclose"),
                  ChainCloseup("emblemBig", "art/closeups/emblem.svg", "Pushemblemclose"),
                  ChainCloseup("denimBig", "art/closeups/denimlabel.svg", "Pushdenimclose"),
                  ChainCloseup("lightBig", "art/closeups/light.svg", "Pushlightupclose"),
                  ChainCloseup("underBig", "art/closeups/under.svg", "Pushconstclose"),
                  ChainCloseup("closerAnim", "art/closeups/closer.svg", "Pushcloser1close"),
                  ChainCloseup("benchBig", "art/closeups/bench.svg", "Pushbenchclose"),
                  ChainCloseup("catbroBig", "art/closeups/catbro.svg", "Pushcatbroclose")]


@dataclass(frozen=True)
class LockPlace:
    view: str
    rect: list


# Where each of the game's dial locks sits: its view and its rect there. Everything else about a
# lock (objects, handlers, dials, pictures) is the game's table; its pictures are
# art/locks/ID_N.svg with the id in lower case.
LOCK_PLACES = {
    "PE": LockPlace("Roomperf", [700, 760, 300, 200]),
    "SO": LockPlace("Roomsocklock", [640, 800, 300, 200]),
    "WA": LockPlace("Roomwater", [311, 1165, 260, 173]),  # on the door it keeps shut, below the gauges' row
    "PA": LockPlace("Roommarble", [412, 1005, 256, 170]),  # on the front of drawer 2, between its handles
    "SU": LockPlace("Roomsuitcase", [390, 840, 300, 150]),
    "IN": LockPlace("Roomentrance", [610, 820, 300, 200]),
    "NE": LockPlace("Roomvase", [320, 1130, 220, 150]),
    "CR": LockPlace("Roomvase", [545, 1130, 220, 150]),
    "PI": LockPlace("Roomtennis", [700, 1220, 300, 200]),
}


@dataclass(frozen=True)
class Lock:
    id: str
    view: str
    rect: list
    lock_object: str
    panel: str
    marker: str
    open_handler: str
    close_handler: str
    dial_handlers: list
    pictures: int
    images_field: str
    pictures_field: str
    panel_shut: str
    panel_open: str
    open_clip: str

    @property
    def stem(self):
        return self.id.lower()


@functools.cache
def locks():
    out = []
    for t in TABLES["locks"]:
        place = LOCK_PLACES.get(t["id"])
        if not place:
            problems.append("the game's lock %s has no place in LOCK_PLACES" % t["id"])
            continue
        out.append(Lock(id=t["id"], view=place.view, rect=place.rect, lock_object=t["lockObject"], panel=t["panel"],
                        marker=t["shownOnOpen"][0], open_handler=t["openHandler"], close_handler=t["closeHandler"],
                        dial_handlers=t["dialHandlers"], pictures=t["pictures"], images_field=t["imagesField"],
                        pictures_field=t["picturesField"], panel_shut=t["panelShutLook"], panel_open=t["panelOpenLook"],
                        open_clip=t["openClip"]))
    for lid in sorted(set(LOCK_PLACES) - {t["id"] for t in TABLES["locks"]}):
        problems.append("LOCK_PLACES places %s, which is not one of the game's locks" % lid)
    return out


@dataclass(frozen=True)
class Clue:
    """A clue picture lying in a view."""
    name: str
    view: str
    picture: str
    rect: list


CLUES = [
    Clue("sockclue", "Roomhand", "art/clues/so_clue.svg", [140, 1010, 800, 400]),
    Clue("palmclue", "Roompalms", "art/clues/pa_clue.svg", [90, 990, 900, 420]),
    Clue("stampclue", "Roomhotelsticker", "art/clues/su_clue.svg", [140, 1120, 800, 300]),
    Clue("flowerclue", "Roomforest", "art/clues/in_clue.svg", [90, 1020, 900, 400]),
]

# Objects of the puzzle chains drawn over the views (objects/VIEW.json, made with
# their pictures). Here: which of them are controls, pieces, areas or clips.
OBJECTS = os.path.join(os.path.dirname(__file__), "objects")
CONTROLS = {
    "match1": "Pushmatch1", "match2": "Pushmatch2", "getmatch": "Pushgetmatch", "madrawer3": "Pushopendr3",
    "madrawer3b": "Pushclosedr3", "emblem": "Pushemblem", "sock": "Pushsock", "sockup": "Pushsockup", "mex1": "Pushmex1",
    "mex2": "Pushmex2", "cardi1": "Pushcardi1", "cardi2": "Pushcardi2", "cabidoor1": "Pushcabidoor1",
    "cabidoor2": "Pushcabidoor2", "letter": "Pushletter", "sockdoor1": "Pushsockdoor1", "sockdoor2": "Pushsockdoor2",
    "getsteamer": "Pushgetsteamer", "wcabi1": "Pushwcabi1", "wcabi2": "Pushwcabi2", "getwater": "Pushgetwater",
    "denimtag": "Pushdenimup", "setemb": "Pushsetemb", "miniopendoor": "Pushtonight", "perfdoor1": "Pushperfdoor1",
    "getcrab": "Pushgetcrab", "elelock": "Pushelelock",
    # the embroidery world's chain
    "setcoin": "Pushsetcoin", "getcoin2": "Pushgetcoin2", "noplaybtn": "Pushnoplaybtn", "playbtn": "Pushplaybtn",
    "getstar": "Pushgetstar", "getlastphoto": "Pushgetlastphoto", "earAnim": "Pushear", "tailAnim": "Pushtail",
    "pawAnim": "Pushpaw", "getdriver": "Pushgetdriver", "setstar": "Pushsetstar", "getpic1": "Pushgetpic1",
    "nail1": "Pushnail1", "nail2": "Pushnail2", "nail3": "Pushnail3", "nail4": "Pushnail4", "win1": "Pushwin1",
    "win2": "Pushwin2", "madrawer2": "Pushopendr2", "madrawer2b": "Pushclosedr2", "gettap": "Pushgettap",
    "settap": "Pushsettap", "tapwall": "Pushtapwall", "getcoin": "Pushgetcoin", "pukuAnim": "Pushfugu",
    "metal": "Pushmetal",
    # the suitcase worlds
    "opensuit": "Pushopensuit", "closesuit": "Pushclosesuit", "frame1": "Pushframe1", "frame2": "Pushframe2",
    "frame3": "Pushframe3", "descase": "Pushtosand", "grasscase": "Pushtoinn", "forestcase": "Pushforestcase",
    "cac1": "Pushcac1", "cac2": "Pushcac2", "cac3": "Pushcac3", "cac4": "Pushcac4", "f1": "Pushf1", "f2": "Pushf2",
    "f3": "Pushf3", "f4": "Pushf4", "h1": "Pushh1", "h2": "Pushh2", "h3": "Pushh3", "h4": "Pushh4",
    "cloud1": "Pushcloud1", "cloud2": "Pushcloud2", "getcamera": "Pushgetcamera", "setcamera": "Pushsetcamera",
    "takepic": "Pushtakepic", "getpic2": "Pushgetpic2", "lamp": "Pushlightup", "endoor1": "Pushendoor1",
    "enterhall": "Pushtounder", "bluedoor1": "Pushbluedoor1", "getnecklace": "Pushgetnecklace", "setmatch": "Pushlit",
    "getgem": "Pushgetbijou", "getgem2": "Pushgetbijou", "vasedra1": "Pushopenvdra1", "vasedra1open": "Pushclosevdra1",
    "getbino": "Pushgetbino", "vasedra2": "Pushopenvdra2", "vasedra2open": "Pushclosevdra2", "getcrayon": "Pushgetcrayon",
    "seecloser": "Pushseecloser", "seebench": "Pushseebench", "catbro": "Pushcatbro", "getinnbro": "Pushgetinnbro",
    "setcrayon": "Pushsetcrayon", "getpinkcard": "Pushgetpinkcard",
    # the finale
    "getglovekey": "Pushgetglovekey", "setglovekey": "Pushsetglovekey", "madrawer1": "Pushopendr1",
    "madrawer1b": "Pushclosedr1", "getglove": "Pushgetglove", "setglove": "Pushsetglove", "pinbox": "Pushpinbox",
    "pinbox1": "Pushpinbox1", "getballpin": "Pushgetballpin", "setball": "Pushsetball", "lastkey2": "Pushlastkey2",
    "setmetal": "Pushsetmetal", "nandedoor1": "Pushlastdoor1", "toending": "Pushtoending", "lastcat1": "Pushlastcat1",
    "getspikey": "Pushgetspikey", "crack1": "Pushcrack1", "getcoin3": "Pushgetcoin3", "fdoor1": "Pushfdoor1",
    "todinner": "Pushfdoor2", "heartAnim": "Pushheart", "sh1": "Pushsh1", "sh2": "Pushsh2", "sh3": "Pushsh3",
    "st1": "Pushst1", "st2": "Pushst2", "st3": "Pushst3", "ic1": "Pushic1", "ic2": "Pushic2", "ic3": "Pushic3",
    "cock1": "Pushcock1",
}
# The colouring, from the game's table: each crayon (a piece) is the object "crayon" + its colour's
# stem; each target's area is its stem + "area", tagged for the game. Each colour also has a
# symbol, on its crayon and on every picture coloured with it (target stem + colour stem), so
# the puzzle can be solved without telling the colours apart.
CRAYONS = Lazy(lambda: {"crayon" + c["colour"]: c["className"] for c in TABLES["colouring"]["crayons"]})
COLOUR_WORDS = Lazy(lambda: tuple(c["colour"] for c in TABLES["colouring"]["crayons"]))
COLOUR_TARGETS = Lazy(lambda: tuple(t["stem"] for t in TABLES["colouring"]["targets"]))


def colour_symbol(name):
    """The symbol badge of a crayon or a coloured picture, or None for other objects."""
    if name in CRAYONS:
        word, rect = name[len("crayon"):], [22, 136, 52, 52]
    else:
        target = next((t for t in COLOUR_TARGETS if name.startswith(t) and name[len(t):] in COLOUR_WORDS), None)
        if not target:
            return None
        word, rect = name[len(target):], [204, 16, 60, 60]
    return {"name": name + "_symbol", "rect": rect,
            "image": {"picture": picture("art/ui/colour_%s.svg" % word), "blocksPointer": False}}


COLOUR_AREAS = Lazy(lambda: {t["stem"] + "area": t["tag"] for t in TABLES["colouring"]["targets"]})
# Back controls with a name of their own (a handler hides this one for a second).
BACK_NAMES = {"Roomcrayon": "crayonback", "Roomtennis": "tennisback"}
# Objects that carry what is on their outside: the view's hotspots and locks go with them.
# The closed suitcase, the water cabinet's door, the dresser's second drawer: they go with it when it opens.
CARRIERS = {"Roomsuitcase": "suitcase1", "Roomwater": "wcabi1", "Roommarble": "madrawer2"}
# Pictures that stop presses to what lies beneath them.
BLOCKERS = {"metal", "suitcase1"}
# Objects placed under another object than their picture's file says: name -> new parent (shown with it).
REPARENT = {"driver": "catbody2"}
# Objects shown from the start whatever their file says.
SHOWN = {"driver"}


@dataclass(frozen=True)
class Piece:
    """A dragged piece of one of the game's placement puzzles: its sensor (a class of the
    game's puzzle table) and the place object where it belongs, tagged with the sensor's tag."""
    puzzle: str
    sensor: str
    home: str


PIECES = {
    "perfBird": Piece("perfume", "Birdcont", home="posBird"), "perfDaisy": Piece("perfume", "Daisycont", home="posDaisy"),
    "perfMartini": Piece("perfume", "Martinicont", home="posMartini"), "perfPalm": Piece("perfume", "Palmcont", home="posPalm"),
    "perfRose": Piece("perfume", "Rosecont", home="posRose"), "perfStar": Piece("perfume", "Starcont", home="posStar"),
    # the switches' numbers do not match their sockets'
    "sw1": Piece("switches", "Swt1Cont", home="sock3"), "sw2": Piece("switches", "Swt2Cont", home="sock2"),
    "sw3": Piece("switches", "Swt3Cont", home="sock4"), "sw4": Piece("switches", "Swt4Cont", home="sock1"),
}


@functools.cache
def placement():
    """Each piece's behaviour classes, and each place's tag, from the game's puzzle tables."""
    pieces, places = {}, {}
    for puzzle_name, puzzle in TABLES["puzzles"].items():
        for sensor in puzzle["sensors"]:
            mine = [(n, p) for n, p in PIECES.items() if p.puzzle == puzzle_name and p.sensor == sensor["className"]]
            if len(mine) != 1:
                problems.append("the game's sensor %s has %d pieces in PIECES, not one" % (sensor["className"], len(mine)))
                continue
            name, piece = mine[0]
            pieces[name] = (puzzle["pieceClass"], sensor["className"])
            places[piece.home] = sensor["tag"]
    for name in sorted(set(PIECES) - set(pieces)):
        problems.append("piece %s names sensor %s, which the game's %s puzzle does not have" % (
            name, PIECES[name].sensor, PIECES[name].puzzle))
    return pieces, places


# The switches start in the sockets, each in a wrong one (they can only trade places).
SWITCH_START = {"sw1": "sock1", "sw2": "sock4", "sw3": "sock2", "sw4": "sock3"}


@dataclass(frozen=True)
class Clip:
    """A clip fading in its object's picture, showing children of the object at given times."""
    clip: str
    length: float
    alpha: list
    shows: list = field(default_factory=list)  # (child, time)


CLIPS = {
    "crabAnim": Clip("crabAnim", 0.8, [[0, 0], [0.8, 1]], [("getcrab", 0.8)]),
    "embAnim": Clip("embAnim", 1.0, [[0, 0], [0.3, 1], [1, 0]]),
    "fugutaAnim": Clip("fugutaAnim", 0.8, [[0, 0], [0.8, 1]], [("coin", 0.8), ("getcoin", 0.8)]),
    "picAnim": Clip("picAnim", 1.0, [[0, 0], [1, 1]], [("getpic1", 1.0)]),
    "liftAnim": Clip("liftAnim", 1.0, [[0, 0], [1, 1]], [("cameramini", 1.0), ("getcamera", 1.0)]),
    "candleAnim": Clip("candleAnim", 0.8, [[0, 0], [0.8, 1]], [("getgem", 0.8), ("getgem2", 0.8)]),
    "fallAnim": Clip("fallAnim", 0.8, [[0, 0], [0.4, 1], [0.8, 0]]),
    "keymaskAnim": Clip("keymaskAnim", 1.0, [[0, 0], [1, 1]]),
    "toyAnim": Clip("toyAnim", 1.2, [[0, 0], [0.6, 1]]),
}


@dataclass(frozen=True)
class PartClip:
    """A clip moving parts of its object, which stays as the file shows it."""
    clip: str
    length: float
    tracks: list


PART_CLIPS = {
    # the ball flies from the launcher to the target's centre and drops to the floor
    "tennisAnim": PartClip("tennisAnim", 1.0, [
        {"target": "ballpin_in", "property": "shown", "keys": [[0, True]]},
        {"target": "tennisball", "property": "y", "keys": [[0, 1180], [0.35, 560], [1.0, 1470]]},
        {"target": "tennisball", "property": "x", "keys": [[0, 505], [0.35, 520], [1.0, 780]]}]),
    # the spikey shoots off towards the first wall
    "tennisAnim2": PartClip("tennisAnim2", 0.8, [
        {"target": "spikeyball", "property": "alpha", "keys": [[0, 1], [0.8, 1]]},
        {"target": "spikeyball", "property": "y", "keys": [[0, 1170], [0.3, 900], [0.8, 1000]]},
        {"target": "spikeyball", "property": "x", "keys": [[0, 500], [0.8, -240]]}]),
}
# Pictures that stay see-through until their object's clip shows them.
SEE_THROUGH = {"spikeyball"}


@dataclass(frozen=True)
class Move:
    """A visible part that moves as a hint."""
    clip: str
    length: float
    loop: bool
    property: str
    keys: list
    also: tuple = ()  # more (property, keys) tracks of the same clip


# The cat's parts shake and swell a little at once: a tilt alone hides behind the head at phone size.
CAT_SHAKE = [[0, 0], [0.12, -16], [0.28, 16], [0.42, -12], [0.56, 0], [1.0, 0]]
CAT_SWELL = (("scale", [[0, 1], [0.2, 1.12], [0.5, 1.12], [0.7, 1], [1.0, 1]]),)

MOVES = {
    # the cat's wiggles start and end at rest, so a part whose wiggle stops is shown still and upright
    "earAnim": Move("earAnim", 1.0, True, "rotation", CAT_SHAKE, CAT_SWELL),
    "tailAnim": Move("tailAnim", 1.0, True, "rotation", CAT_SHAKE, CAT_SWELL),
    "pawAnim": Move("pawAnim", 1.0, True, "rotation", CAT_SHAKE, CAT_SWELL),
    "pukuAnim": Move("pukuAnim", 0.6, False, "scale", [[0, 1], [0.3, 1.2], [0.6, 1]]),
    "heartAnim": Move("heartAnim", 0.6, False, "scale", [[0, 1], [0.2, 1.35], [0.4, 0.9], [0.6, 1]]),
    # the coin drops into the slot
    "insertAnim": Move("insertAnim", 0.5, False, "y", [[0, 990], [0.5, 1070]]),
}
# Controls over things drawn in the views themselves: view -> {handler: rect}.
# They are named hs_VIEW_HANDLER, unless EXTRA_HOTSPOT_NAMES names them (a chain shows or hides it).
EXTRA_HOTSPOTS = {
    "Roomgown": {"Pushpink1": [556, 400, 94, 640], "Pushpurp1": [650, 400, 98, 640], "Pushblk1": [748, 400, 88, 660],
                 "Pushgrn1": [836, 400, 90, 640], "Pushflw1": [926, 400, 100, 640]},
    "Roompocket1": {"Pushsetmatch": [260, 470, 440, 220]},
    "Roompocket2": {"Pushemptypocket": [170, 390, 740, 950]},
    "Roompocket3": {"Pushemptypocket": [170, 560, 740, 780]},
    "Roomcrayon": {"Pushsetcrayon": [300, 1180, 480, 240]},
}
# A kite over the palms, pushed about by any finger on the screen and kept in the sky,
# its string tied to a peg in the sand and three bows on its tail, each line following both ends.
STRING = {"width": 5, "color": "#f6efe0"}


def kite():
    def bow(n, rect, drawer, field, far):
        return {"name": "kitebow%d" % n, "rect": rect, "line": STRING,
                "image": {"picture": picture("art/objects/kitebow.svg"), "blocksPointer": False},
                "behaviours": [{"class": drawer, "fields": {field: far, "lineColor": "#f6efe0"}}]}
    return [
        {"name": "kitepeg", "rect": [850, 1420, 40, 60], "image": {"picture": picture("art/objects/kitepeg.svg"), "blocksPointer": False}},
        {"name": "kite", "rect": [720, 430, 150, 190], "body": {},
         "image": {"picture": picture("art/objects/kite.svg"), "blocksPointer": True},
         "behaviours": [{"class": "Objectmove"}, {"class": "Stayinside"}],
         "children": [
             {"name": "kiteknot", "rect": [73, 182, 4, 4], "line": STRING,
              "behaviours": [{"class": "LineDrawer", "fields": {"objectA": "kitepeg", "lineColor": "#f6efe0"}}]},
             bow(1, [51, 230, 48, 32], "LineDrawer2", "objectB", "kiteknot"),
             bow(2, [31, 290, 48, 32], "LineDrawer3", "objectC", "kitebow1"),
             bow(3, [61, 350, 48, 32], "LineDrawer4", "objectD", "kitebow2"),
         ]},
    ]


TOYS = {"Roompalms": kite}



@dataclass(frozen=True)
class LooseObject:
    """A picture laid in a view by the scene itself, pressed to call its control."""
    name: str
    rect: list
    picture: str
    control: str


LOOSE_OBJECTS = {"Roomcrayon": [LooseObject("getpinkcard", [820, 1120, 180, 180], "art/items/pinkcard.svg", "Pushgetpinkcard")]}

ARROW_LEFT = [10, 810, 120, 180]
ARROW_RIGHT = [950, 810, 120, 180]
BACK_RECT = [390, 1490, 300, 140]

# Nothing pressable comes within a finger's width of the way back or an arrow
# (the scene check holds every view to this).
NAV_MARGIN = 56

problems = []


def keep_clear(rect, navs):
    """The hotspot's rect, its side facing each nav control pulled back to leave NAV_MARGIN."""
    x, y, w, h = rect
    for nx, ny, nw, nh in navs:
        dx = max(nx - (x + w), x - (nx + nw))
        dy = max(ny - (y + h), y - (ny + nh))
        if max(dx, dy) >= NAV_MARGIN:
            continue
        if dx >= dy:
            cut = NAV_MARGIN - dx
            if nx > x:
                w -= cut
            else:
                x, w = x + cut, w - cut
        else:
            cut = NAV_MARGIN - dy
            if ny > y:
                h -= cut
            else:
                y, h = y + cut, h - cut
    return [x, y, w, h]


def nav_rects(view):
    return ([ARROW_LEFT, ARROW_RIGHT] if view in ARROWS else []) + ([BACK_RECT] if view in BACK else [])


def picture(path):
    if not os.path.isfile(os.path.join(DATA, path)):
        # Trial runs may stand in a picture for those still being drawn.
        stand_in = os.environ.get("WARDROBE_SCENE_STAND_IN")
        if stand_in:
            return stand_in
        problems.append("missing picture data/" + path)
    return path


def hotspots_of(view):
    path = os.path.join(HOTSPOTS, view + ".json")
    if not os.path.isfile(path):
        problems.append("missing hotspots " + os.path.relpath(path, ROOT))
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def button(name, rect, handler, image=None, children=None):
    o = {"name": name, "rect": rect, "button": {"onClick": [M + handler]}}
    if image:
        o["image"] = picture(image)
    if children:
        o["children"] = children
    return o


BADGE, BADGE_INSET = 80, 4


def badge_rect(w, h, largest=BADGE):
    """In the hotspot's top right corner, inside it: a tap on the badge opens what it marks."""
    size = min(largest, w - 2 * BADGE_INSET, h - 2 * BADGE_INSET)
    return [w - size - BADGE_INSET, BADGE_INSET, size, size]


def hotspot(view, handler, rect):
    name = NAMED_HOTSPOTS.get((view, handler), "hs_%s_%s" % (view, handler))
    badge = {"name": name + "_badge", "rect": badge_rect(rect[2], rect[3]),
             "image": {"picture": picture("art/ui/zoom.svg"), "blocksPointer": False}}
    o = button(name, rect, handler, children=[badge])
    if name in HIDDEN_HOTSPOTS:
        o["active"] = False
        o["saved"] = True
    return o


def placed_objects(where):
    """The chain objects of a view (or a close-up card), as scene objects, nested by their parents."""
    entries = placed_entries(where)
    made, roots = {}, []
    pieces, places = placement()
    for e in entries:
        name = e["name"]
        o = placed_object(e, pieces, places)
        made[name] = o
        parent = e.get("parent")
        if parent:
            made[parent].setdefault("children", []).append(o)
        else:
            roots.append(o)
    reveal_clip_children(made, roots)
    for child, parent in REPARENT.items():
        move_under(made, roots, child, parent)
    centre_switches(made)
    return roots


def placed_entries(where):
    """The entries of objects/WHERE.json, none when the view has no chain objects."""
    path = os.path.join(OBJECTS, where + ".json")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        return json.load(f)


# Things that open to show more when tapped, though drawn as part of their view: they wear the
# magnifier as the hotspots do, in their top right corner or where given (on the chest's lid).
MAGNIFIED = {"bluedoor1": None, "pinbox1": [460, 96, 80, 80]}


def placed_object(e, pieces, places):
    """One entry of an objects file as a scene object, with what the tables above give it."""
    name = e["name"]
    o = {"name": name, "rect": e["rect"], "active": e.get("active", True), "saved": True}
    if e.get("picture"):
        o["image"] = {"picture": picture(e["picture"]), "blocksPointer": False}
    add_control(o, e)
    if name in MAGNIFIED:
        o.setdefault("children", []).append({"name": name + "_badge", "rect": MAGNIFIED[name] or badge_rect(e["rect"][2], e["rect"][3]),
                                             "image": {"picture": picture("art/ui/zoom.svg"), "blocksPointer": False}})
    add_drag_parts(o, pieces, places)
    add_moving_parts(o)
    if name in BLOCKERS and "image" in o:
        o["image"]["blocksPointer"] = True
    if name in SHOWN:
        o["active"] = True
    add_fade_clip(o)
    symbol = colour_symbol(name)
    if symbol:
        o.setdefault("children", []).append(symbol)
    return o


def add_control(o, e):
    name = o["name"]
    if name in CONTROLS and e.get("hit"):
        # The picture shows more than what is pressed (an open door with the shelves behind it, a
        # pile drawn smaller than the hand that takes from it): the press goes to that part alone.
        hx, hy, hw, hh = e["hit"]
        x, y = e["rect"][0], e["rect"][1]
        o["children"] = [{"name": name + "_hit", "rect": [hx - x, hy - y, hw, hh],
                          "button": {"onClick": [M + CONTROLS[name]]}}]
    elif name in CONTROLS:
        o["button"] = {"onClick": [M + CONTROLS[name]]}


def add_drag_parts(o, pieces, places):
    """The placement puzzles' pieces and places, the colouring's crayons and areas."""
    name = o["name"]
    if name in pieces:
        piece, sensor = pieces[name]
        o["collider"] = {"shape": "circle", "radius": 36, "trigger": True}
        o["sounds"] = ["Soft"]
        o["behaviours"] = [{"class": piece}, {"class": sensor}]
        o.pop("saved")  # pieces start where the scene puts them
    if name in CRAYONS:
        o["collider"] = {"shape": "circle", "radius": 45}
        o["behaviours"] = [{"class": CRAYONS[name]}]
        o.pop("saved")
    if name in COLOUR_AREAS:
        o["tag"] = COLOUR_AREAS[name]
        o["collider"] = {"trigger": True}
        o["behaviours"] = [{"class": "ColourArea"}]  # a tap colours it with the crayon taken up
        o.pop("saved")
    if name in places:
        o["tag"] = places[name]
        o["collider"] = {"size": [60, 60], "trigger": True}
        o.pop("saved")


def add_moving_parts(o):
    """The clips moving parts of the object, and the hints moving it."""
    name = o["name"]
    if name in PART_CLIPS:
        c = PART_CLIPS[name]
        o["clips"] = [{"name": c.clip, "length": c.length, "tracks": c.tracks}]
    if name in SEE_THROUGH and "image" in o:
        o["image"]["color"] = "#ffffff00"
    if name in MOVES:
        m = MOVES[name]
        tracks = [{"property": m.property, "keys": m.keys}] + [{"property": p, "keys": k} for p, k in m.also]
        o["clips"] = [{"name": m.clip, "length": m.length, "loop": m.loop, "tracks": tracks}]


def add_fade_clip(o):
    name = o["name"]
    if name in CLIPS:
        c = CLIPS[name]
        o["active"] = True  # a clip plays only on a shown object; its picture starts see-through
        if "image" in o:
            o["image"]["color"] = "#ffffff00"
        tracks = [{"property": "alpha", "keys": c.alpha}]
        tracks += [{"target": child, "property": "shown", "keys": [[0, False], [t, True]]} for child, t in c.shows]
        o["clips"] = [{"name": c.clip, "length": c.length, "tracks": tracks}]


def move_under(made, roots, child, parent):
    if child in made and parent in made and made[child] in roots:
        roots.remove(made[child])
        c, p = made[child], made[parent]
        c["rect"] = [c["rect"][0] - p["rect"][0], c["rect"][1] - p["rect"][1], c["rect"][2], c["rect"][3]]
        p.setdefault("children", []).append(c)


def reveal_clip_children(made, roots):
    """A clip's revealed children live below the object that carries the clip, hidden until it shows them."""
    for carrier, c in CLIPS.items():
        for child, _t in c.shows:
            move_under(made, roots, child, carrier)
            if child in made:
                made[child]["active"] = False


def centre_switches(made):
    """Switches: centred on their starting sockets."""
    for sw, sock in SWITCH_START.items():
        if sw in made and sock in made:
            a, b = made[sw]["rect"], made[sock]["rect"]
            a[0] = b[0] + (b[2] - a[2]) // 2
            a[1] = b[1] + (b[3] - a[3]) // 2


def follow_moving_things(view, children):
    """Moves each following hotspot of the view under the objects carrying its places, one copy each."""
    for (v, handler), places in FOLLOWING_HOTSPOTS.items():
        if v != view:
            continue
        spot = next((c for c in children if c.get("button", {}).get("onClick") == [M + handler]), None)
        if spot is None:
            problems.append("the following hotspot %s is not a hotspot of %s" % (handler, view))
            continue
        children.remove(spot)
        for carrier, rect in places.items():
            holder = next((c for c in children if c["name"] == carrier), None)
            if holder is None:
                problems.append("%s in %s has no %s to follow" % (handler, view, carrier))
                continue
            copy = json.loads(json.dumps(spot))
            if rect:
                copy["name"] = "%s_%s" % (spot["name"], carrier)
                copy["rect"] = keep_clear(rect, nav_rects(view))
                for c in copy.get("children", []):
                    c["name"] = c["name"].replace(spot["name"], copy["name"])
                    c["rect"] = badge_rect(copy["rect"][2], copy["rect"][3])
            x, y, w, h = copy["rect"]
            copy["rect"] = [x - holder["rect"][0], y - holder["rect"][1], w, h]
            holder.setdefault("children", []).append(copy)


def marked_home(view, handler, spot):
    """A hotspot on the way home wears the door badge."""
    if (view, handler) in HOME_WAYS:
        for c in spot.get("children", []):
            if c["name"].endswith("_badge"):
                c["image"]["picture"] = picture(HOME_BADGE)
                c["rect"] = badge_rect(spot["rect"][2], spot["rect"][3], HOME_BADGE_SIZE)  # larger than a magnifier
    return spot


# Each perfume slot's symbol also on a tag at the shelf's edge below it, seen while a bottle stands there.
SLOT_TAGS = {"Roomperf": {"pos" + s: "art/objects/slottag_%s.svg" % s.lower()
                          for s in ("Bird", "Daisy", "Martini", "Palm", "Rose", "Star")}}
SLOT_TAG_RECT = [44, 188, 56, 56]  # under the slot's picture


def tag_slots(view, objects):
    tags = SLOT_TAGS.get(view, {})

    def walk(o):
        if o["name"] in tags:
            o.setdefault("children", []).append({"name": o["name"] + "_tag", "rect": SLOT_TAG_RECT,
                                                 "image": {"picture": picture(tags[o["name"]]), "blocksPointer": False}})
        for c in o.get("children", []):
            walk(c)
    for o in objects:
        walk(o)
    return objects


def view_object(view):
    children = with_wide_marks(view, tag_slots(view, placed_objects(view)))
    for handler, rect in EXTRA_HOTSPOTS.get(view, {}).items():
        name = EXTRA_HOTSPOT_NAMES.get((view, handler), "hs_%s_%s" % (view, handler))
        children.append(dict(button(name, rect, handler), saved=True))
    if view in TOYS:
        children.extend(TOYS[view]())
    for loose in LOOSE_OBJECTS.get(view, []):
        children.append(dict(button(loose.name, loose.rect, loose.control, loose.picture), saved=True))
    for handler, rect in hotspots_of(view).items():
        children.append(marked_home(view, handler, hotspot(view, handler, keep_clear(rect, nav_rects(view)))))
    follow_moving_things(view, children)
    for c in CHAIN_OBJECTS:
        if c.view == view:
            children.append({"name": c.name, "rect": c.rect, "active": c.shown, "saved": True,
                             "image": {"picture": picture(c.picture), "blocksPointer": False}})
    for c in CLUES:
        if c.view == view:
            children.append({"name": c.name, "rect": c.rect, "image": {"picture": picture(c.picture), "blocksPointer": False}})
    carried = []  # what a carrier of this view takes along
    for lock in locks():
        if lock.view == view:
            children.append(dict(button(lock.lock_object, lock.rect, lock.open_handler, "art/locks/%s_lock.svg" % lock.stem),
                                 saved=True))
            children.append({"name": lock.marker, "rect": lock.rect, "active": False, "saved": True,
                             "image": {"picture": picture("art/locks/unlocked.svg"), "blocksPointer": False}})
            carried += [lock.lock_object, lock.marker]
    if view in ARROWS:
        children.append(button(view + "_left", ARROW_LEFT, ARROWS[view].left, "art/ui/arrow_left.svg"))
        children.append(button(view + "_right", ARROW_RIGHT, ARROWS[view].right, "art/ui/arrow_right.svg"))
    if view in BACK:
        children.append(button(BACK_NAMES.get(view, view + "_back"), BACK_RECT, BACK[view], BACK_ART.get(view, "art/ui/back.svg")))
    if view == ENDING_VIEW:
        children += ending_objects()
    for child, parent in CHILD_VIEWS.items():
        if parent == view:
            children.append(view_object(child))
    if view in CARRIERS:
        lid = next((c for c in children if c["name"] == CARRIERS[view]), None)
        if lid:
            outside = [c for c in children if c["name"].startswith("hs_") or c["name"] in carried]
            for c in outside:
                children.remove(c)
                c["rect"] = [c["rect"][0] - lid["rect"][0], c["rect"][1] - lid["rect"][1], c["rect"][2], c["rect"][3]]
                lid.setdefault("children", []).append(c)
    o = {"name": view, "active": view == "Room1" and view not in CHILD_VIEWS, "saved": True,
         "image": picture("art/views/%s.svg" % view)}
    if view in CHILD_VIEWS:
        o["active"] = False
    if children:
        o["children"] = children
    return o


# The thank-you message and the way out after the dinner, over the dinner table.
ENDING_VIEW = "Roomdinnerup"
# The way out after the dinner leaves as the in-game menu does, for the title.
LEAVE_AFTER_DINNER = ["MenuManager.PushbackBtn"]


def ending_objects():
    message = {"name": "thankyoumes", "rect": [90, 290, 900, 530], "active": False, "saved": True,
               "image": {"picture": picture("art/ui/panel.svg"), "blocksPointer": True},
               "children": [label("thankyoumes_title", [40, 40, 820, 110], "ending.title", 72),
                            label("thankyoumes_text", [40, 150, 820, 190], "ending.text", 44)]}
    leave = button("dinnertomain", [340, 660, 400, 110], "Pushdinnertomain", "art/ui/button.svg",
                   [label("dinnertomain_label", [0, 0, 400, 110], "ending.leave", 48)])
    leave["button"]["onClick"] = list(LEAVE_AFTER_DINNER)
    leave["active"] = False
    leave["saved"] = True
    return [message, leave]


def label(name, rect, key, size, color="#3b2a20"):
    return {"name": name, "rect": rect, "text": {"key": key, "size": size, "color": color}}


# The how-to card teaches each gesture the game uses, a picture beside its words.
HOWTO_GESTURES = ["tap", "use", "double", "drag"]
HOWTO_ROW = 182  # each gesture's height on the card
HOWTO_TOP = 180


def howto_body():
    body = []
    for i, g in enumerate(HOWTO_GESTURES):
        y = HOWTO_TOP + i * HOWTO_ROW
        body.append({"name": "howto_%s_picture" % g, "rect": [70, y + 8, 160, 160],
                     "image": {"picture": picture("art/ui/howto_%s.svg" % g), "blocksPointer": False}})
        body.append({"name": "howto_%s" % g, "rect": [250, y, 590, HOWTO_ROW - 10],
                     "text": {"key": "howto." + g, "size": 36, "color": "#3b2a20", "align": "left"}})
    return body + [
        button("howto_ok", [200, 925, 500, 120], "Pushhowto", "art/ui/button.svg",
               [label("howto_ok_label", [0, 0, 500, 120], "howto.ok", 56)]),
        # Inside the card's stitched border, below the main button.
        privacy_button("privacyBtn2", [270, 1062, 360, 88], 34, "art/title/button_quiet.svg"),
    ]


def privacy_button(name, rect, size, art="art/ui/button.svg"):
    o = button(name, rect, "LoadAndShowConsentForm", art,
               [label(name + "_label", [0, 0, rect[2], rect[3]], "menu.consent", size)])
    o["button"] = {"onClick": ["GDPR2.LoadAndShowConsentForm"], "interactable": False}
    return o


def panel(name, title_key, body, shown, saved, card_rect=(90, 330, 900, 1200)):
    """A panel over the whole screen: dimmed game, a card with its title. The card's picture is
    stretched, and its dashed border with it: keep content 60 px inside the card's edges."""
    children = [
        {"name": name + "_dim", "fill": "#00000088"},
        {"name": name + "_card", "rect": list(card_rect), "image": picture("art/ui/panel.svg"),
         "children": [label(name + "_title", [60, 70, 780, 110], title_key, 72)] + body},
    ]
    o = {"name": name, "active": shown, "children": children}
    if saved:
        o["saved"] = True
    return o


VIEW_AREA = [0, 0, 1080, 1640]  # what panels cover: the item bar below stays usable
ITEM_BAR = [0, 1640, 1080, 130]
BANNER_SPACE = [0, 1770, 1080, 150]  # the bottom edge is the banner's: nothing to press lies there
CLOSE_RECT = [200, 1010, 500, 140]


def card(name, inner, close_handler):
    """A panel over the view area: dimmed view, a card, its content and a close button."""
    return {"name": name, "rect": VIEW_AREA, "active": False, "children": [
        {"name": name + "_dim", "fill": "#00000088"},
        {"name": name + "_card", "rect": [90, 260, 900, 1200], "image": picture("art/ui/panel.svg"), "children": inner + [
            button(name + "_close", CLOSE_RECT, close_handler, "art/ui/button.svg",
                   [label(name + "_close_label", [0, 0, 500, 140], "close", 56)])]}]}


HINT_WHERE_I_AM = "Pushtohintnow"  # the game's handler that turns to the first page whose step is not done
# Under the title: the pages, the control that turns to where the player is, the secret hints;
# the offer (hinttop) lies over all of them until a rewarded advertisement has been watched.
HINT_CONTENT = [60, 248, 840, 1030]  # inside the card's dashed border


def hint_panel():
    """The game's hint pages in a row, each under its cover, and its secret pages for after the last door.
    Each page says where it stands ("8 / 16") between its arrows, all inside the card's border; the
    arrows keep a finger's width from the controls above and below."""
    def footer(prefix, pages, i, y, h):
        n, count = i + 1, len(pages)
        out = [{"name": "%s%d_count" % (prefix, n), "rect": [200, y, 480, h],
                "text": {"text": "%d / %d" % (n, count), "size": 52, "color": "#6b5040"}}]
        if i > 0:
            out.append(button("%s%d_prev" % (prefix, n), [40, y, 150, h], pages[i - 1]["handler"], "art/ui/arrow_left.svg"))
        if n < count:
            out.append(button("%s%d_next" % (prefix, n), [690, y, 150, h], pages[i + 1]["handler"], "art/ui/arrow_right.svg"))
        return out
    hint_pages, secret_pages = TABLES["hints"]["pages"], TABLES["hints"]["secretPages"]
    pages = []
    for i, p in enumerate(hint_pages):
        n = i + 1
        cover = button(p["cover"], [30, 0, 820, 330], p["coverHandler"], "art/ui/cover.svg",
                       [label(p["cover"] + "_label", [0, 232, 820, 90], "hint.cover", 48, "#fff7e8")])
        cover["saved"] = True
        pages.append({"name": p["object"], "rect": [40, 248, 880, 480], "active": n == 1, "saved": True, "children": [
            label(p["object"] + "_text", [30, 0, 820, 330], "hint.%d" % n, 52),
            cover] + footer("hint", hint_pages, i, 380, 100)})
    secrets = [{"name": p["object"], "rect": [0, 70, 880, 316], "active": i == 0, "saved": True, "children": [
        label(p["object"] + "_text", [30, 0, 820, 216], "sechint.%d" % (i + 1), 46)] + footer("sechint", secret_pages, i, 220, 96)}
        for i, p in enumerate(secret_pages)]
    where_i_am = button("hint_now", [230, 776, 500, 92], HINT_WHERE_I_AM, "art/ui/button.svg",
                        [label("hint_now_label", [0, 0, 500, 92], "hint.now", 40)])
    card_children = [
        label("hint_title", [40, 66, 880, 84], "hint.title", 68),
        label("hint_top", [60, 150, 840, 90], "hint.top", 38),
    ] + pages + [
        where_i_am,
        dict(label("hintp1", [60, 884, 840, 96], "hint.secretlater", 38), saved=True),
        dict(label("hintp2", [40, 884, 880, 70], "hint.secret", 48), active=False, saved=True),
        {"name": "secretpanel", "rect": [40, 884, 880, 386], "active": False, "saved": True, "children": secrets},
        hint_offer(),
        button("hint_close", [230, 1318, 500, 92], "Pushhintclose", "art/ui/button.svg",
               [label("hint_close_label", [0, 0, 500, 92], "close", 52)]),
    ]
    return {"name": "hintPanel", "rect": VIEW_AREA, "active": False, "children": [
        {"name": "hint_dim", "fill": "#00000088"},
        {"name": "hint_card", "rect": [60, 130, 960, 1500], "image": picture("art/ui/panel.svg"), "children": card_children}]}


def hint_offer():
    """The part of the hint panel over its pages until a rewarded advertisement has been watched to its
    end (and again after the last door): it says what watching gives, and whether an advertisement
    can be watched now, is on its way, or cannot be had, with a way to try again."""
    w = HINT_CONTENT[2]
    badge = {"name": "hinttop_badge", "rect": [(w + 150) // 2 - 50, 60, 76, 48], "image": {"color": "#f2b134", "blocksPointer": False},
             "children": [label("hinttop_badge_label", [0, 2, 76, 44], "ads.badge", 30)]}
    watch = button("hinttop_watch", [(w - 500) // 2, 790, 500, 120], "ShowReward", "art/ui/button.svg",
                   [label("hinttop_watch_label", [0, 0, 500, 120], "hint.offer.watch", 46)])
    watch["button"]["onClick"] = ["RewardedAds.ShowReward"]
    retry = button("hinttop_retry", [(w - 500) // 2, 790, 500, 120], "LoadRewardedAd", "art/ui/button.svg",
                   [label("hinttop_retry_label", [0, 0, 500, 120], "hint.offer.retry", 46)])
    retry["button"]["onClick"] = ["RewardedAds.LoadRewardedAd"]
    retry["active"] = False
    return {"name": "hinttop", "rect": HINT_CONTENT, "saved": True, "image": {"color": "#fbefd9"},
            "behaviours": [{"class": "RewardOffer", "fields": {
                "watch": "hinttop_watch", "loading": "hinttop_loading", "unavailable": "hinttop_none", "retry": "hinttop_retry"}}],
            "children": [
                {"name": "hinttop_picture", "rect": [(w - 150) // 2, 70, 150, 150],
                 "image": {"picture": picture("art/ui/hint.svg"), "blocksPointer": False}},
                badge,
                label("hinttop_text", [30, 250, w - 60, 270], "hint.offer", 44),
                dict(label("hinttop_loading", [30, 540, w - 60, 220], "hint.offer.loading", 40, "#6b5040"), active=False),
                dict(label("hinttop_none", [30, 540, w - 60, 220], "hint.offer.none", 40, "#8a3b2a"), active=False),
                watch, retry]}


def advertising():
    """The placements of the game scene and its consent flow, with its own interstitial placement."""
    return {"name": "Ads", "rect": [0, 0, 1, 1], "behaviours": [
        {"class": "InterstitialAds"},
        {"class": "GDPR2", "fields": {"_privacyButton": "privacyBtn", "_privacyButton2": "privacyBtn2"}},
        {"class": "BannerAds"},
        {"class": "RewardedAds", "fields": {"hintPanel": "hintPanel", "hinttop": "hinttop"}},
    ]}


def item_bar():
    slots = []
    for it in items():
        icon = {"name": it.icon, "rect": [8, 8, 100, 100], "active": False, "saved": True,
                "image": picture("art/items/%s.svg" % it.stem),
                "button": {"onClick": [M + it.select]},
                "behaviours": [{"class": "DoubleClickButton", "fields": {"OnDoubleClick": [M + it.open]}}]}
        mark = {"name": it.stem + "_mark", "rect": [-6, -6, 128, 128], "active": False,
                "image": {"picture": picture("art/ui/slot_selected.svg"), "blocksPointer": False}}
        slots.append({"name": it.toggle, "rect": [-2000, 10, 116, 116], "image": picture("art/ui/slot.svg"),
                      "toggle": {"group": "items", "interactable": False}, "children": [mark, icon]})
    prev = button("bar_prev", [12, 12, 80, 116], "PreviousPage", "art/ui/arrow_left.svg")
    nxt = button("bar_next", [988, 12, 80, 116], "NextPage", "art/ui/arrow_right.svg")
    for b in (prev, nxt):
        b["button"]["onClick"] = ["ItemBar." + b["button"]["onClick"][0].split(".")[1]]
    return {"name": "itembar", "rect": ITEM_BAR, "image": picture("art/ui/bar.svg"),
            "behaviours": [{"class": "ItemBar", "fields": {"slots": [it.toggle for it in items()],
                                                           "prev": "bar_prev", "next": "bar_next"}}],
            "children": [prev, nxt] + slots}


def strings(lang):
    with open(os.path.join(DATA, "strings", lang + ".json"), encoding="utf-8") as f:
        return json.load(f)


def item_name(stem):
    """The card's caption naming the item, when every language has a name for it."""
    key = "item." + stem
    if not all(key in strings(lang["code"]) for lang in LANGUAGES):
        print("build_closet1: no name %s in data/strings: its card goes without one" % key, file=sys.stderr)
        return []
    return [label(stem + "Big_name", [60, 770, 780, 110], key, 60)]


def brochure_pages():
    """The brochure's two pages, and the pink card's message laid over the second."""
    page = [150, 140, 600, 600]
    return [dict(button("innbro1", page, "Pushinnbro1", "art/closeups/innbro1.svg"), saved=True),
            dict(button("innbro2", page, "Pushinnbro2", "art/closeups/innbro2.svg"), active=False, saved=True),
            {"name": "pinkcardmask", "rect": page, "active": False, "saved": True,
             "image": {"picture": picture("art/closeups/message.svg"), "blocksPointer": False}}]


# Item close-ups showing more than the item's picture: close-up -> its content.
CLOSEUP_CONTENT = {"innbroBig": brochure_pages}


# The switch box shows what to do until its switches are in place: it goes with the first switch's layer,
# which the game hides with the others when they are.
SWITCH_HINT = {"name": "switch_hint", "rect": [120, 640, 660, 200],
               "image": {"picture": "art/ui/switch_hint.svg", "blocksPointer": False}}
SWITCH_LAYERS = ["el1", "el2", "el3", "el4"]


def electric_hint(objects):
    """The switch box: its sockets all under every switch (a switch starting in a later socket stays in
    sight), and its hint with the first switch's layer."""
    layers = [o for o in objects if o["name"] in SWITCH_LAYERS]
    sockets = {"name": "sockets", "rect": [0, 0, 900, 1200], "children": []}
    for layer in layers:
        for c in list(layer.get("children", [])):
            if c["name"].startswith("sock"):
                layer["children"].remove(c)
                sockets["children"].append(c)
    if not layers:
        problems.append("the switch box has none of its layers %s" % ", ".join(SWITCH_LAYERS))
        return objects
    objects.insert(objects.index(layers[0]), sockets)
    layers[0].setdefault("children", []).insert(0, dict(SWITCH_HINT, image=dict(SWITCH_HINT["image"], picture=picture(SWITCH_HINT["image"]["picture"]))))
    return objects


def closeups():
    # The pin box lies under the item close-ups: taking the ball pin shows its close-up over the box.
    out = [card("pinboxBig", with_wide_marks("pinboxBig", placed_objects("pinboxBig")), "Pushpinboxclose")]
    for it in items():
        if it.closeup in CLOSEUP_CONTENT:
            inner = CLOSEUP_CONTENT[it.closeup]()
        else:
            inner = [{"name": it.closeup + "_picture", "rect": [150, 140, 600, 600],
                      "image": {"picture": picture("art/items/%s.svg" % it.stem), "blocksPointer": False}}]
            if it.stem in USE_ON_CLOSEUP:
                inner[0]["button"] = {"onClick": [M + USE_ON_CLOSEUP[it.stem]]}
        out.append(card(it.closeup, inner + item_name(it.stem), SPECIAL_CLOSE.get(it.closeup, TABLES["itemCloseHandler"])))
    for name in TABLES["dressCloseups"]:
        if name not in DRESS_PICTURES:
            problems.append("the game's dress close-up %s has no pictures in DRESS_PICTURES" % name)
        inner = [{"name": p.name, "rect": [170, 60, 560, 800], "active": p.shown, "saved": True,
                  "image": {"picture": picture(p.picture), "blocksPointer": False}} for p in DRESS_PICTURES.get(name, [])]
        if name in STEAMING:
            steam = STEAMING[name]
            inner.append(button(name + "_steam", [170, 60, 560, 800], steam.handler))
            inner.append({"name": steam.clip_object, "rect": [200, 200, 500, 500],
                          "image": {"picture": picture("art/closeups/steam.svg"), "color": "#ffffff00", "blocksPointer": False},
                          "clips": [{"name": steam.clip_object, "length": 1.2,
                                     "tracks": [{"property": "alpha", "keys": [[0, 0], [0.4, 0.9], [1.2, 0]]}]}]})
        out.append(card(name, inner, TABLES["itemCloseHandler"]))
    for c in CHAIN_CLOSEUPS:
        inner = [{"name": c.name + "_picture", "rect": [150, 140, 600, 600], "image": {"picture": picture(c.picture), "blocksPointer": False}}]
        out.append(card(c.name, inner, c.close))
    out.append(card("elelockBig", with_wide_marks("elelockBig", electric_hint(placed_objects("elelockBig"))), "Pushelelockclose"))
    return {"name": "Closeups", "children": out}


LOCK_PLATE = [40, 330, 820, 600]  # inside the card's stitched border, under the shackle
# The plate picture's recessed face, as parts of its width and height: the dials stay on it.
PLATE_FACE = (0.104, 0.116, 0.792, 0.769)
# The shackle stands on the plate's top edge; once the lock opens it springs up by SHACKLE_RISE.
SHACKLE = [300, 130, 300, 200]
SHACKLE_RISE = 50


def lock_looks(lock):
    """The panel's shut look (the shackle down) and its open look (the shackle sprung and the
    plate's rim lit), which the game swaps when the lock opens."""
    x, y, w, h = SHACKLE
    top, h = y - SHACKLE_RISE, h + SHACKLE_RISE  # its long leg stays in the plate
    shut = {"name": lock.panel_shut, "rect": SHACKLE, "saved": True,
            "image": {"picture": picture("art/locks/shackle_shut.svg"), "blocksPointer": False}}
    spring = [[0, y], [0.14, top - 30], [0.26, top + 12], [0.36, top]]
    opened = {"name": lock.panel_open, "rect": [0, 0, 900, 1000], "active": False, "saved": True,
              "children": [{"name": lock.panel_open + "_rim", "rect": LOCK_PLATE,
                            "image": {"picture": picture("art/locks/panel_open.svg"), "blocksPointer": False}},
                           {"name": lock.panel_open + "_shackle", "rect": [x, top, w, h],
                            "image": {"picture": picture("art/locks/shackle_open.svg"), "blocksPointer": False}}],
              "clips": [{"name": lock.open_clip, "length": 0.36,
                         "tracks": [{"target": lock.panel_open + "_shackle", "property": "y", "keys": spring}]}]}
    return [shut, opened]


def lock_panels():
    out = []
    px, py, pw, ph = LOCK_PLATE
    fx, fy, fw, fh = px + PLATE_FACE[0] * pw, py + PLATE_FACE[1] * ph, PLATE_FACE[2] * pw, PLATE_FACE[3] * ph
    gap, pad = 12, 24
    for lock in locks():
        dials = len(lock.dial_handlers)
        rows = [dials] if dials <= 5 else [5, dials - 5]
        size = int(min(160, (fw - 2 * pad - (max(rows) - 1) * gap) / max(rows)))
        top = fy + (fh - (len(rows) * size + (len(rows) - 1) * 20)) / 2
        inner = [{"name": lock.panel + "_plate", "rect": LOCK_PLATE,
                  "image": {"picture": picture("art/locks/panel.svg"), "blocksPointer": False}}] + lock_looks(lock)
        n = 0
        for r, count in enumerate(rows):
            width = count * size + (count - 1) * gap
            x0 = fx + (fw - width) / 2
            for i in range(count):
                n += 1
                inner.append(button(dial_name(lock, n), [round(x0 + i * (size + gap)), round(top + r * (size + 20)), size, size],
                                    lock.dial_handlers[n - 1], "art/locks/%s_0.svg" % lock.stem))
        out.append(card(lock.panel, inner, lock.close_handler))
    return {"name": "LockPanels", "children": out}


def dial_name(lock, n):
    return "%s_dial%d" % (lock.stem, n)


def lock_fields():
    """The controller's fields naming each lock's dial objects and pictures."""
    fields = {}
    for lock in locks():
        fields[lock.images_field] = [dial_name(lock, n) for n in range(1, len(lock.dial_handlers) + 1)]
        fields[lock.pictures_field] = [picture("art/locks/%s_%d.svg" % (lock.stem, i)) for i in range(lock.pictures)]
    return fields


def build():
    objects = []
    views = {"name": "Views", "children": [view_object(v) for v in VIEWS]}
    objects.append(views)

    overlays = transition_overlays()
    objects.append(closeups())
    objects.append(lock_panels())
    objects.append(item_bar())
    objects.append({"name": "bannerSpace", "rect": BANNER_SPACE, "image": {"color": "#15131f", "blocksPointer": False}})
    objects.append({"name": "Overlays", "children": overlays})
    objects.append(hud())
    objects.append(music())

    objects.append(hint_panel())

    objects.append(panel("howto", "howto.title", howto_body(), True, True))
    objects.append(menu_panel())
    objects.append(menu_keys())
    objects.append(opening_panel())
    objects.append({"name": "Opening", "rect": [0, 0, 1, 1], "behaviours": [{"class": "OpenBtn"}]})
    objects.append(network_notice())
    objects.append(save_notice())
    objects += link_notice("#3b2a20")
    objects.append(answer_line())
    objects.append({"name": "Colouring", "rect": [0, 0, 1, 1], "behaviours": [{"class": "ColorManager"}]})
    objects.append({"name": "NetworkWatch", "rect": [0, 0, 1, 1], "behaviours": [{"class": "NetworkManager"}]})
    objects.append({"name": "SaveWatch", "rect": [0, 0, 1, 1], "behaviours": [{"class": "SaveNotice"}]})
    objects.append(advertising())
    objects.append({"name": "Controller", "rect": [0, 0, 1, 1], "sounds": TABLES["cues"],
                    "behaviours": [{"class": "Closet1Manager", "fields": lock_fields()}]})
    return {"objects": objects}


def transition_overlays():
    """The overlays the game's transitions play their clips on, one for each overlay."""
    overlays = []
    for t in TABLES["transitions"]:
        if t["overlay"] in (o["name"] for o in overlays):
            continue
        if t["overlay"] not in OVERLAY_ART:
            problems.append("the game's transition overlay %s has no picture in OVERLAY_ART" % t["overlay"])
        overlays.append({"name": t["overlay"], "active": False, "image": picture("art/views/%s.svg" % OVERLAY_ART.get(t["overlay"])),
                         "clips": [{"name": t["clip"], "length": 1,
                                    "tracks": [{"property": "alpha", "keys": [[0, 1], [0.6, 1], [1, 0]]}]}]})
    return overlays


def hud():
    """The buttons over the views: the menu, the hints, the music and the sound."""
    hud = [
        button("menubtn", [30, 30, 130, 130], "PushsetBtn", "art/ui/menu.svg"),
        button("hintbtn", [620, 30, 130, 130], "PushhintBtn", "art/ui/hint.svg"),
        button("BGMoffbtn", [770, 30, 130, 130], "PushBGMoff", "art/ui/music_on.svg"),
        dict(button("BGMonbtn", [770, 30, 130, 130], "PushBGMon", "art/ui/music_off.svg"), active=False),
        button("mutebtn", [920, 30, 130, 130], "Audiostop", "art/ui/sound_on.svg"),
        dict(button("unmutebtn", [920, 30, 130, 130], "Audiostart", "art/ui/sound_off.svg"), active=False),
    ]
    return {"name": "Hud", "children": hud}


def music():
    """The game's music: the first plays from the start, the game shows the others later."""
    music = [
        {"name": "BGMPanel", "rect": [0, 0, 1, 1], "sounds": [{"clip": "BGM1", "music": True, "volume": 0.6}]},
        {"name": "BGM2Panel", "rect": [0, 0, 1, 1], "active": False, "sounds": [{"clip": "BGM2", "music": True, "volume": 0.6}]},
        {"name": "BGM3Panel", "rect": [0, 0, 1, 1], "active": False, "sounds": [{"clip": "BGM3", "music": True, "volume": 0.6}]},
    ]
    return {"name": "Music", "rect": [0, 0, 1, 1], "children": music}


def menu_panel():
    """The in-game menu."""
    # Back to the title first, then the four links, the privacy choices, the language, then close:
    # rows of 110 with 20 between, all inside the card's dashed border.
    menu_row = lambda i: 196 + i * 130  # noqa: E731
    menu_items = [("menu_totitle", "PushbackBtn", "menu.back"),
                  ("menu_web", "PushwebBtn", "menu.web"), ("menu_privacy", "PushprivacyBtn", "menu.privacy"),
                  ("menu_apps", "Pushmore", "menu.apps"), ("menu_social", "PushIG", "menu.social")]
    menu_body = [dict(button(name, [200, menu_row(i), 500, 110], handler, "art/ui/button.svg",
                             [label(name + "_label", [0, 0, 500, 110], key, 46)]))
                 for i, (name, handler, key) in enumerate(menu_items)]
    for b in menu_body:
        b["button"]["onClick"] = ["MenuManager." + b["button"]["onClick"][0].split(".")[1]]
    # The consent form again, pressable when the consent service says privacy options must be offered.
    menu_body.append(privacy_button("privacyBtn", [200, menu_row(5), 500, 110], 46))
    # The language choice: each button names its language in that language; a ring and a tick
    # mark the language in use (MenuManager shows the one that applies).
    for i, (lang, text) in enumerate((row["code"].capitalize(), row["menuLabel"]) for row in LANGUAGES):
        mark = {"name": "menu_lang%s_mark" % lang.lower(), "rect": [-14, -26, 278, 150], "active": False,
                "image": {"picture": picture("art/ui/chosen.svg"), "blocksPointer": False}}
        b = button("menu_lang" + lang.lower(), [200 + i * 260, menu_row(6), 240, 110], "Pushlang" + lang, "art/ui/button.svg",
                   [{"name": "menu_lang%s_label" % lang.lower(), "rect": [0, 0, 240, 110],
                     "text": {"text": text, "size": 44, "color": "#3b2a20"}}, mark])
        b["button"]["onClick"] = ["MenuManager.Pushlang" + lang]
        menu_body.append(b)
    menu_body.append(button("menu_close", [200, menu_row(7), 500, 110], "PushcloseBtn", "art/ui/button.svg",
                            [label("menu_close_label", [0, 0, 500, 110], "menu.close", 56)]))
    menu = panel("menuPanel", "menu.title", menu_body, False, False, card_rect=(90, 230, 900, 1340))
    menu["behaviours"] = [{"class": "MenuManager", "fields": {row["code"] + "Mark": "menu_lang%s_mark" % row["code"] for row in LANGUAGES}}]
    return menu


def menu_keys():
    """Escape opens and closes the menu."""
    return {"name": "MenuKeys", "rect": [0, 0, 1, 1], "behaviours": [{"class": "MenuKey", "fields": {
        "menu": "menuPanel", "onOpen": [M + "PushsetBtn"], "onClose": [M + "PushcloseBtn"]}}]}


def opening_panel():
    """The opening story, over everything at the first start of a game."""
    story = [90, 240, 900, 900]
    tap_label = {"name": "openTapLabel", "rect": [0, 1000, 1080, 100],
                 "text": {"key": "opening.tap", "size": 48, "color": "#fff7e8"}}
    caption = [90, 1180, 900, 300]
    # The second picture brings its own caption, shown over the first one's at the first tap; at the
    # second tap it goes with the first one, which carries it.
    caption2 = {"name": "Opentext2", "rect": [0, 0, caption[2], caption[3]], "active": False,
                "image": {"color": "#1b2340", "blocksPointer": False},
                "text": {"key": "opening.text2", "size": 46, "color": "#fff7e8"}, "behaviours": [{"class": "OpenText"}]}
    return {"name": "openPanel", "active": False, "children": [
        {"name": "openBack", "fill": "#1b2340"},
        {"name": "open1", "rect": story, "image": {"picture": picture("art/opening/open1.svg"), "blocksPointer": False}},
        {"name": "open2", "rect": story, "active": False,
         "image": {"picture": picture("art/opening/open2.svg"), "blocksPointer": False},
         "behaviours": [{"class": "Fadein"}]},
        {"name": "open3", "rect": story, "active": False,
         "image": {"picture": picture("art/opening/open3.svg"), "blocksPointer": False},
         "clips": [{"name": "palmcircle", "length": 2, "loop": True, "tracks": [{"property": "rotation", "keys": [[0, 0], [2, 360]]}]}]},
        {"name": "Opentext", "rect": caption, "text": {"key": "opening.text", "size": 46, "color": "#fff7e8"},
         "behaviours": [{"class": "OpenText"}], "children": [caption2]},
        {"name": "openBtn", "rect": [0, 0, 1080, 1920], "button": {"onClick": ["OpenBtn.PushopenBtn", "Fadein.startFading"]},
         "children": [dict(tap_label, rect=[0, 1560, 1080, 100])]},
        {"name": "openBtn2", "rect": [0, 0, 1080, 1920], "active": False, "button": {"onClick": ["OpenBtn.PushopenBtn2"]},
         "children": [dict(tap_label, name="openTapLabel2", rect=[0, 1560, 1080, 100])]},
    ]}


def network_notice():
    """The notice shown while the device is offline; the game goes on beneath it."""
    return {"name": "networkPanel", "rect": [90, 180, 900, 110], "active": False,
            "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
            "children": [{"name": "networkText", "rect": [30, 0, 840, 110],
                          "text": {"text": "", "size": 44, "color": "#3b2a20"},
                          "behaviours": [{"class": "LocalizeText", "fields": {
                              "m_text_" + row["fieldSuffix"]: strings(row["code"])["network.offline"] for row in LANGUAGES}}]}]}


def link_notice(ink):
    """The notice that an outside address could not be opened, and the watch that takes it away."""
    panel = {"name": "linkPanel", "rect": [90, 1590, 900, 170], "active": False,
             "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
             "children": [label("linkFailedText", [40, 0, 820, 170], "link.failed", 40, ink)]}
    return [panel, {"name": "LinkWatch", "rect": [0, 0, 1, 1], "behaviours": [{"class": "LinkNotice", "fields": {"linkPanel": "linkPanel"}}]}]


def save_notice():
    """The notice shown while progress cannot be saved, and for a moment once it is again; play goes on beneath it."""
    def line(name, key):
        return {"name": name, "rect": [30, 0, 840, 150], "active": False,
                "text": {"text": "", "size": 40, "color": "#3b2a20"},
                "behaviours": [{"class": "LocalizeText", "fields": {
                    "m_text_" + row["fieldSuffix"]: strings(row["code"])[key] for row in LANGUAGES}}]}
    return {"name": "savePanel", "rect": [90, 300, 900, 150], "active": False,
            "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
            "children": [line("saveFailingText", "save.failing"), line("saveBackText", "save.back")]}


def answer_line():
    """What a refused tap lacks, in a line for a moment, where the notices show; play goes on beneath it."""
    def line(name):
        return {"name": "answer_" + name, "rect": [30, 0, 840, 110], "active": False,
                "text": {"text": "", "size": 44, "color": "#3b2a20"},
                "behaviours": [{"class": "LocalizeText", "fields": {
                    "m_text_" + row["fieldSuffix"]: strings(row["code"])["answer." + name] for row in LANGUAGES}}]}
    return {"name": "answerPanel", "rect": [90, 180, 900, 110], "active": False,
            "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
            "children": [line(name) for name in TABLES["answerLines"]]}


def leaves(route, view):
    """Whether a route takes the player out of a view: it hides it, or shows a view drawn over it."""
    above = VIEWS[VIEWS.index(view) + 1:] if view in VIEWS else []
    return view in route["hides"] or any(v in above for v in route["shows"])


def check_controls(scene):
    """The ways between views follow the game's routes: each arrow and way back calls a route
    leaving its view, and every route has a control somewhere in the scene."""
    routes = {r["handler"]: r for r in TABLES["routes"]}
    ways = [(v, (a.left, a.right)) for v, a in ARROWS.items()] + [(v, (h,)) for v, h in BACK.items()]
    for view, handlers in ways:
        for h in handlers:
            left = CHILD_VIEWS.get(view, view)  # a child view goes with its parent
            if h not in routes:
                problems.append("the way out of %s calls %s, which is not one of the game's routes" % (view, h))
            elif not leaves(routes[h], left):
                problems.append("the way out of %s calls %s, which neither hides it nor shows a view over it" % (view, h))
    for view in VIEWS + list(CHILD_VIEWS):
        if view not in ARROWS and view not in BACK and view not in ONE_WAY_VIEWS:
            problems.append("%s has no way back at the bottom where players look for it" % view)
    for view, handler in sorted(HOME_WAYS):
        if handler not in hotspots_of(view):
            problems.append("the way home marks %s in %s, which is not one of its hotspots" % (handler, view))
    called = set()

    def walk(o):
        for b in o.get("button", {}).get("onClick", []):
            called.add(b)
        for c in o.get("children", []):
            walk(c)
    for o in scene["objects"]:
        walk(o)
    views = set(VIEWS) | set(CHILD_VIEWS)
    for h, r in routes.items():
        if M + h not in called:
            problems.append("the game's route %s has no control in the scene" % h)
        for v in r["shows"] + r["hides"]:
            if v not in views:
                problems.append("the game's route %s names %s, which is not a view of the scene" % (h, v))


def main():
    scene = build()
    check_controls(scene)
    return finish("build_closet1", scene, os.path.join(DATA, "scenes", "Closet1.json"), ROOT, problems)


if __name__ == "__main__":
    sys.exit(main())
