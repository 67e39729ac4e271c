#!/usr/bin/env python3
"""Writes data/scenes/Closet1.json, the game scene, from the game's own tables,
its layout (layout/*.json, read by closet_layout.py), the hotspot rectangles
drawn with each view's picture (hotspots/VIEW.json) and the chain objects laid
over the views (objects/VIEW.json).

The locks, items, cues, routes, overlays, hint pages, placement sensors and the
colouring's crayons and areas are the game's:
the build writes them to build/scene_tables.json (tools/scene_tables). The
layout files say where things go and what they look like; this script checks
them against the game's tables and combines them into the scene. Build first,
then run it after changing a view, its hotspots, the layout or the game's tables:
    cmake --build build && python3 tools/scene_build/build_closet1.py
The output is committed; a test runs this script with --check and fails when the
committed file is not what it writes. --tables FILE reads the tables elsewhere.
"""
import functools
import json
import os
import sys
from dataclasses import dataclass

from closet_layout import (ARROWS, ARROW_LEFT, ARROW_RIGHT, BACK_ART, BACK_NAMES, BACK_RECT, BAR_LAYOUT, BLOCKERS,
                           CARD_RECT, CARRIERS, CHAIN_CLOSEUPS, CHAIN_OBJECTS, CHILD_VIEWS, CLIPS, CLOSEUP_CONTENT,
                           CLOSE_RECT, CLUES, CONTROLS, DRESS_PICTURES, ENDING, EXTRA_HOTSPOTS, EXTRA_HOTSPOT_NAMES,
                           FOLLOWING_HOTSPOTS, HIDDEN_HOTSPOTS, HINT_CONTENT, HOME_BADGE, HOME_BADGE_SIZE, HOME_WAYS,
                           HOWTO_GESTURES, HOWTO_ROW, HOWTO_TOP, ITEM_BAR, LOCK_PLACES, LOCK_PLATE, LOOSE_OBJECTS,
                           MAGNIFIED, MOVES, NAMED_HOTSPOTS, NAV_MARGIN, ONE_WAY_VIEWS, OVERLAY_ART, PART_CLIPS, PIECES,
                           PLATE_FACE, REPARENT, SCREENS, SEE_THROUGH, SHACKLE, SHACKLE_RISE, SHOWN, SLOT, SLOT_TAGS,
                           SLOT_TAG_RECT, STEAMING, SWITCH_HINT, SWITCH_LAYERS, SWITCH_START, TOYS, USE_ON_CLOSEUP,
                           VIEWS, VIEW_AREA, WAYS_BACK_NOT_IN_ROUTES, WIDE_MARKS)
from scene_file import Lazy, finish, load_tables

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# WARDROBE_SCENE_DATA / WARDROBE_SCENE_HOTSPOTS (and WARDROBE_SCENE_LAYOUT) point elsewhere for trial runs.
DATA = os.environ.get("WARDROBE_SCENE_DATA", os.path.join(ROOT, "data"))
HOTSPOTS = os.environ.get("WARDROBE_SCENE_HOTSPOTS", os.path.join(os.path.dirname(__file__), "hotspots"))
M = "Closet1Manager."


TABLES = Lazy(lambda: load_tables("build_closet1", ROOT))
LANGUAGES = Lazy(lambda: TABLES["languages"])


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
            problems.append("the way back out of %s, %s, is the routes' own: leave it out of layout/views.json" % (v, h))
    return {**{v: h for v, h in found.items() if h}, **WAYS_BACK_NOT_IN_ROUTES}


BACK = Lazy(ways_back)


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
            problems.append("the game's lock %s has no place in layout/locks.json" % t["id"])
            continue
        out.append(Lock(id=t["id"], view=place.view, rect=place.rect, lock_object=t["lockObject"], panel=t["panel"],
                        marker=t["shownOnOpen"][0], open_handler=t["openHandler"], close_handler=t["closeHandler"],
                        dial_handlers=t["dialHandlers"], pictures=t["pictures"], images_field=t["imagesField"],
                        pictures_field=t["picturesField"], panel_shut=t["panelShutLook"], panel_open=t["panelOpenLook"],
                        open_clip=t["openClip"]))
    for lid in sorted(set(LOCK_PLACES) - {t["id"] for t in TABLES["locks"]}):
        problems.append("layout/locks.json places lock %s, which is not one of the game's locks" % lid)
    return out


# Objects of the puzzle chains drawn over the views (objects/VIEW.json, made with
# their pictures); layout/chains.json says which of them are controls, pieces or places.
OBJECTS = os.path.join(os.path.dirname(__file__), "objects")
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



@functools.cache
def placement():
    """Each piece's behaviour classes, and each place's tag, from the game's puzzle tables."""
    pieces, places = {}, {}
    for puzzle_name, puzzle in TABLES["puzzles"].items():
        for sensor in puzzle["sensors"]:
            mine = [(n, p) for n, p in PIECES.items() if p.puzzle == puzzle_name and p.sensor == sensor["className"]]
            if len(mine) != 1:
                problems.append("the game's sensor %s has %d pieces in layout/chains.json, not one" % (sensor["className"], len(mine)))
                continue
            name, piece = mine[0]
            pieces[name] = (puzzle["pieceClass"], sensor["className"])
            places[piece.home] = sensor["tag"]
    for name in sorted(set(PIECES) - set(pieces)):
        problems.append("piece %s names sensor %s, which the game's %s puzzle does not have" % (
            name, PIECES[name].sensor, PIECES[name].puzzle))
    return pieces, places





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


def with_pictures(value):
    """Objects written out in the layout, each picture in them checked as picture() does."""
    if isinstance(value, dict):
        return {k: picture(v) if k == "picture" or k == "image" and isinstance(v, str) else with_pictures(v)
                for k, v in value.items()}
    if isinstance(value, list):
        return [with_pictures(v) for v in value]
    return value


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




def placed_object(e, pieces, places):
    """One entry of an objects file as a scene object, with what layout/chains.json and motion.json give it."""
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
        children.extend(with_pictures(TOYS[view]))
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
    if view == ENDING["view"]:
        children += with_pictures(ENDING["objects"])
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


def label(name, rect, key, size, color="#3b2a20"):
    return {"name": name, "rect": rect, "text": {"key": key, "size": size, "color": color}}


def howto_body():
    body = []
    for i, g in enumerate(HOWTO_GESTURES):
        y = HOWTO_TOP + i * HOWTO_ROW
        body.append({"name": "howto_%s_picture" % g, "rect": [70, y + 8, 160, 160],
                     "image": {"picture": picture("art/ui/howto_%s.svg" % g), "blocksPointer": False}})
        body.append({"name": "howto_%s" % g, "rect": [250, y, 590, HOWTO_ROW - 4],
                     "text": {"key": "howto." + g, "size": 39, "color": "#3b2a20", "align": "left"}})
    return body + [
        button("howto_ok", [200, 940, 500, 122], "Pushhowto", "art/ui/button.svg",
               [label("howto_ok_label", [0, 0, 500, 122], "howto.ok", 56)]),
        # Inside the card's stitched border, below the main button.
        privacy_button("privacyBtn2", [270, 1078, 360, 122], 34, "art/title/button_quiet.svg"),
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


def card(name, inner, close_handler):
    """A panel over the view area: dimmed view, a card, its content and a close button."""
    return {"name": name, "rect": VIEW_AREA, "active": False, "children": [
        {"name": name + "_dim", "fill": "#00000088"},
        {"name": name + "_card", "rect": CARD_RECT, "image": picture("art/ui/panel.svg"), "children": inner + [
            button(name + "_close", CLOSE_RECT, close_handler, "art/ui/button.svg",
                   [label(name + "_close_label", [0, 0, 500, 140], "close", 56)])]}]}


HINT_WHERE_I_AM = "Pushtohintnow"  # the game's handler that turns to the first page whose step is not done
# Under the title: the pages, the control that turns to where the player is, the secret hints;
# the offer (hinttop) lies over all of them until a rewarded advertisement has been watched.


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
        pages.append({"name": p["object"], "rect": [40, 248, 880, 500], "active": n == 1, "saved": True, "children": [
            label(p["object"] + "_text", [30, 0, 820, 330], "hint.%d" % n, 52),
            cover] + footer("hint", hint_pages, i, 378, 122)})
    secrets = [{"name": p["object"], "rect": [0, 70, 880, 338], "active": i == 0, "saved": True, "children": [
        label(p["object"] + "_text", [30, 0, 820, 216], "sechint.%d" % (i + 1), 46)] + footer("sechint", secret_pages, i, 216, 122)}
        for i, p in enumerate(secret_pages)]
    where_i_am = button("hint_now", [230, 796, 500, 122], HINT_WHERE_I_AM, "art/ui/button.svg",
                        [label("hint_now_label", [0, 0, 500, 122], "hint.now", 40)])
    card_children = [
        label("hint_title", [40, 66, 880, 84], "hint.title", 68),
        label("hint_top", [60, 150, 840, 90], "hint.top", 39),
    ] + pages + [
        where_i_am,
        dict(label("hintp1", [60, 934, 840, 96], "hint.secretlater", 38), saved=True),
        dict(label("hintp2", [40, 934, 880, 70], "hint.secret", 48), active=False, saved=True),
        {"name": "secretpanel", "rect": [40, 934, 880, 408], "active": False, "saved": True, "children": secrets},
        hint_offer(),
        button("hint_close", [230, 1390, 500, 122], "Pushhintclose", "art/ui/button.svg",
               [label("hint_close_label", [0, 0, 500, 122], "close", 52)]),
    ]
    return {"name": "hintPanel", "rect": VIEW_AREA, "active": False, "children": [
        {"name": "hint_dim", "fill": "#00000088"},
        {"name": "hint_card", "rect": [60, 40, 960, 1590], "image": picture("art/ui/panel.svg"), "children": card_children}]}


def hint_offer():
    """The part of the hint panel over its pages until a rewarded advertisement has been watched to its
    end (and again after the last door): it says what watching gives, and whether an advertisement
    can be watched now, is on its way, or cannot be had, with a way to try again."""
    w = HINT_CONTENT[2]
    badge = {"name": "hinttop_badge", "rect": [(w + 150) // 2 - 50, 56, 76, 54], "image": {"color": "#f2b134", "blocksPointer": False},
             "children": [label("hinttop_badge_label", [0, 2, 76, 50], "ads.badge", 34)]}
    watch = button("hinttop_watch", [(w - 500) // 2, 790, 500, 122], "ShowReward", "art/ui/button.svg",
                   [label("hinttop_watch_label", [0, 0, 500, 122], "hint.offer.watch", 46)])
    watch["button"]["onClick"] = ["RewardedAds.ShowReward"]
    retry = button("hinttop_retry", [(w - 500) // 2, 790, 500, 122], "LoadRewardedAd", "art/ui/button.svg",
                   [label("hinttop_retry_label", [0, 0, 500, 122], "hint.offer.retry", 46)])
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


def item_bar():
    slots = []
    for it in items():
        # The icon fills its slot, so a tap anywhere on the slot takes the item.
        icon = {"name": it.icon, "rect": [0, 0, SLOT, SLOT], "active": False, "saved": True,
                "image": picture("art/items/%s.svg" % it.stem),
                "button": {"onClick": [M + it.select]},
                "behaviours": [{"class": "DoubleClickButton", "fields": {"OnDoubleClick": [M + it.open]}}]}
        mark = {"name": it.stem + "_mark", "rect": [-4, -4, SLOT + 8, SLOT + 8], "active": False,
                "image": {"picture": picture("art/ui/slot_selected.svg"), "blocksPointer": False}}
        slots.append({"name": it.toggle, "rect": [-2000, BAR_LAYOUT["top"], SLOT, SLOT], "image": picture("art/ui/slot.svg"),
                      "toggle": {"group": "items", "interactable": False}, "children": [mark, icon]})
    prev = button("bar_prev", [0, 4, SLOT, SLOT], "PreviousPage", "art/ui/arrow_left.svg")
    nxt = button("bar_next", [ITEM_BAR[2] - SLOT, 4, SLOT, SLOT], "NextPage", "art/ui/arrow_right.svg")
    for b in (prev, nxt):
        b["button"]["onClick"] = ["ItemBar." + b["button"]["onClick"][0].split(".")[1]]
    return {"name": "itembar", "rect": ITEM_BAR, "image": picture("art/ui/bar.svg"),
            "behaviours": [{"class": "ItemBar", "fields": {"slots": [it.toggle for it in items()],
                                                           "prev": "bar_prev", "next": "bar_next", **BAR_LAYOUT}}],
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
            inner = with_pictures(CLOSEUP_CONTENT[it.closeup])
        else:
            inner = [{"name": it.closeup + "_picture", "rect": [150, 140, 600, 600],
                      "image": {"picture": picture("art/items/%s.svg" % it.stem), "blocksPointer": False}}]
            if it.stem in USE_ON_CLOSEUP:
                inner[0]["button"] = {"onClick": [M + USE_ON_CLOSEUP[it.stem]]}
        out.append(card(it.closeup, inner + item_name(it.stem), SPECIAL_CLOSE.get(it.closeup, TABLES["itemCloseHandler"])))
    for name in TABLES["dressCloseups"]:
        if name not in DRESS_PICTURES:
            problems.append("the game's dress close-up %s has no pictures in layout/closeups.json" % name)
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
    gap, pad = 8, 12  # five dials in a row, each a thumb wide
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
    objects.append(with_pictures(SCREENS["bannerSpace"]))
    objects.append({"name": "Overlays", "children": overlays})
    objects.append(with_pictures(SCREENS["hud"]))
    objects.append(with_pictures(SCREENS["music"]))

    objects.append(hint_panel())

    objects.append(panel("howto", "howto.title", howto_body(), True, True, card_rect=(90, 260, 900, 1300)))
    objects.append(menu_panel())
    objects.append(with_pictures(SCREENS["menuKeys"]))
    objects += with_pictures(SCREENS["opening"])
    objects.append(network_notice())
    objects.append(save_notice())
    objects += with_pictures(SCREENS["linkNotice"])
    objects.append(answer_line())
    objects += with_pictures(SCREENS["watches"])
    objects.append(with_pictures(SCREENS["advertising"]))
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
            problems.append("the game's transition overlay %s has no picture in layout/closeups.json" % t["overlay"])
        overlays.append({"name": t["overlay"], "active": False, "image": picture("art/views/%s.svg" % OVERLAY_ART.get(t["overlay"])),
                         "clips": [{"name": t["clip"], "length": 1,
                                    "tracks": [{"property": "alpha", "keys": [[0, 1], [0.6, 1], [1, 0]]}]}]})
    return overlays


def menu_panel():
    """The in-game menu."""
    # Back to the title first, then the four links, the privacy choices, the language, then close:
    # rows a thumb high with 16 between, all inside the card's dashed border.
    menu_row = lambda i: 196 + i * 138  # noqa: E731
    menu_items = [("menu_totitle", "PushbackBtn", "menu.back"),
                  ("menu_web", "PushwebBtn", "menu.web"), ("menu_privacy", "PushprivacyBtn", "menu.privacy"),
                  ("menu_apps", "Pushmore", "menu.apps"), ("menu_social", "PushIG", "menu.social")]
    menu_body = [dict(button(name, [200, menu_row(i), 500, 122], handler, "art/ui/button.svg",
                             [label(name + "_label", [0, 0, 500, 122], key, 46)]))
                 for i, (name, handler, key) in enumerate(menu_items)]
    for b in menu_body:
        b["button"]["onClick"] = ["MenuManager." + b["button"]["onClick"][0].split(".")[1]]
    # The consent form again, pressable when the consent service says privacy options must be offered.
    menu_body.append(privacy_button("privacyBtn", [200, menu_row(5), 500, 122], 46))
    # The language choice: each button names its language in that language; a ring and a tick
    # mark the language in use (MenuManager shows the one that applies).
    for i, (lang, text) in enumerate((row["code"].capitalize(), row["menuLabel"]) for row in LANGUAGES):
        mark = {"name": "menu_lang%s_mark" % lang.lower(), "rect": [-14, -26, 278, 162], "active": False,
                "image": {"picture": picture("art/ui/chosen.svg"), "blocksPointer": False}}
        b = button("menu_lang" + lang.lower(), [200 + i * 260, menu_row(6), 240, 122], "Pushlang" + lang, "art/ui/button.svg",
                   [{"name": "menu_lang%s_label" % lang.lower(), "rect": [0, 0, 240, 122],
                     "text": {"text": text, "size": 44, "color": "#3b2a20"}}, mark])
        b["button"]["onClick"] = ["MenuManager.Pushlang" + lang]
        menu_body.append(b)
    menu_body.append(button("menu_close", [200, menu_row(7), 500, 122], "PushcloseBtn", "art/ui/button.svg",
                            [label("menu_close_label", [0, 0, 500, 122], "menu.close", 56)]))
    menu = panel("menuPanel", "menu.title", menu_body, False, False, card_rect=(90, 200, 900, 1380))
    menu["behaviours"] = [{"class": "MenuManager", "fields": {row["code"] + "Mark": "menu_lang%s_mark" % row["code"] for row in LANGUAGES}}]
    return menu


def network_notice():
    """The notice shown while the device is offline; the game goes on beneath it."""
    return {"name": "networkPanel", "rect": [90, 180, 900, 110], "active": False,
            "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
            "children": [{"name": "networkText", "rect": [30, 0, 840, 110],
                          "text": {"text": "", "size": 44, "color": "#3b2a20"},
                          "behaviours": [{"class": "LocalizeText", "fields": {
                              "m_text_" + row["fieldSuffix"]: strings(row["code"])["network.offline"] for row in LANGUAGES}}]}]}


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
