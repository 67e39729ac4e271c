#!/usr/bin/env python3
"""Writes data/scenes/TitleScene.json, the title scene.

Run it after changing the layout below (the languages come from the game's
tables, build/scene_tables.json: build first; --tables FILE reads them elsewhere):
    python3 tools/scene_build/build_title.py
The output is committed; the build does not run this script, but a test runs it
with --check and fails when the committed file is not what this script writes.
"""
import os
import sys

from scene_file import Lazy, finish, load_tables

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.environ.get("WARDROBE_SCENE_DATA", os.path.join(ROOT, "data"))
LANGUAGES = Lazy(lambda: load_tables("build_title", ROOT)["languages"])
T = "TitleManager2."
INK = "#3b2a20"

problems = []


def picture(path):
    if not os.path.isfile(os.path.join(DATA, path)):
        problems.append("missing picture data/" + path)
    return path


def label(name, rect, key, size, color=INK):
    return {"name": name, "rect": rect, "text": {"key": key, "size": size, "color": color}}


def button(name, rect, handler, image, key=None, size=56, active=True):
    o = {"name": name, "rect": rect, "image": picture(image), "button": {"onClick": [T + handler]}}
    if key:
        o["children"] = [label(name + "_label", [0, 0, rect[2], rect[3]], key, size)]
    if not active:
        o["active"] = False
    return o


# The maker's links along the bottom: object, handler, icon, caption.
LINKS = [
    ("title_web", "PushwebBtn", "web", "menu.web"),
    ("title_privacy", "PushprivacyBtn", "privacy", "menu.privacy"),
    ("title_apps", "PushappBtn", "apps", "menu.apps"),
    ("title_social", "PushIG", "social", "menu.social"),
]


def links():
    out = []
    for i, (name, handler, icon, key) in enumerate(LINKS):
        x = 75 + i * 240
        out.append(button(name, [x + 30, 1650, 150, 150], handler, "art/title/link_%s.svg" % icon))
        out.append(label(name + "_caption", [x - 15, 1802, 240, 108], key, 39, "#fff7e8"))
    return out


def consent_button():
    """The consent form again; pressable when the consent service says privacy options must be offered."""
    o = button("title_consent", [690, 30, 360, 122], "LoadAndShowConsentForm", "art/title/button_quiet.svg", "menu.consent", 34)
    o["button"] = {"onClick": ["GDPR.LoadAndShowConsentForm"], "interactable": False}
    return o


def attention_panel():
    card = {"name": "AttentionCard", "rect": [90, 530, 900, 850], "image": picture("art/title/attention.svg"), "children": [
        label("AttentionTitle", [140, 60, 700, 100], "title.attention.title", 56),
        label("AttentionText", [70, 190, 760, 280], "title.attention.body", 44),
        button("AttentionYes", [200, 500, 500, 130], "PushYesbtn", "art/ui/button.svg", "title.attention.yes", 48),
        button("AttentionClose", [200, 646, 500, 122], "PushAttentionclose", "art/title/button_quiet.svg", "close", 48),
    ]}
    return {"name": "AttentionPanel", "active": False, "children": [{"name": "AttentionDim", "fill": "#00000099"}, card]}


def link_notice():
    """The notice that an outside address could not be opened, above the links, and the watch that takes it away."""
    panel = {"name": "linkPanel", "rect": [90, 1450, 900, 170], "active": False,
             "image": {"picture": picture("art/ui/notice.svg"), "blocksPointer": False},
             "children": [label("linkFailedText", [40, 0, 820, 170], "link.failed", 40)]}
    return [panel, {"name": "LinkWatch", "rect": [0, 0, 1, 1], "behaviours": [{"class": "LinkNotice", "fields": {"linkPanel": "linkPanel"}}]}]


def build():
    objects = [
        {"name": "TitleBack", "image": picture("art/title/back.svg")},
        {"name": "TitleLogo", "rect": [60, 110, 960, 520], "image": {"picture": picture("art/title/logo_en.svg"), "blocksPointer": False},
         "behaviours": [{"class": "LocalizeText", "fields": {"m_image_" + row["fieldSuffix"]: picture("art/title/logo_%s.svg" % row["code"])
                                                             for row in LANGUAGES}}]},
        {"name": "metalmes", "rect": [110, 1000, 860, 130], "active": False,
         "image": {"picture": picture("art/title/metalmes.svg"), "blocksPointer": False},
         "children": [label("metalmes_text", [150, 0, 680, 130], "title.metal", 39)]},
        button("StartBtn", [240, 1160, 600, 150], "PushStartButton", "art/ui/button.svg", "title.new", 60),
        button("Contbutton", [240, 1340, 600, 150], "PushContinueButton", "art/ui/button.svg", "title.continue", 60, active=False),
        # The loading bar and its text, shown once a sequence starts.
        {"name": "Load_text_ob", "rect": [290, 1500, 500, 66], "active": False,
         "image": {"picture": picture("art/title/loading_back.svg"), "blocksPointer": False},
         "children": [{"name": "Load_text", "text": {"text": "", "size": 42, "color": "#fff7e8"}}]},
        {"name": "Slider_ob", "rect": [140, 1575, 800, 44], "active": False, "children": [
            {"name": "Slider_frame", "rect": [-8, -8, 816, 60], "fill": INK},
            {"name": "Slider_sl", "slider": {"min": 0, "max": 100, "value": 0, "fill": "#e7b53c", "back": "#fff7e8"}}]},
        consent_button(),
    ] + links() + [
        attention_panel(),
        # The consent flow sits with the interstitial placement that the loading sequences call.
        {"name": "Interstitial", "rect": [0, 0, 1, 1], "behaviours": [
            {"class": "InterstitialAds"}, {"class": "GDPR", "fields": {"_privacyButton": "title_consent"}}]},
        {"name": "TitleManager", "rect": [0, 0, 1, 1], "behaviours": [{"class": "TitleManager2"}]},
    ] + link_notice()
    return {"objects": objects}


def main():
    scene = build()
    return finish("build_title", scene, os.path.join(DATA, "scenes", "TitleScene.json"), ROOT, problems)


if __name__ == "__main__":
    sys.exit(main())
