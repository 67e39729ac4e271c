#!/usr/bin/env python3
"""Draws the title scene's pictures into data/art/title/.

The logo's letters are outlines taken from the system's fonts (DejaVu Serif
Bold, IPA P Gothic), so the pictures need no font when drawn. Needs fontTools
(Debian: python3-fonttools); the build does not run this script:
    /usr/bin/python3 tools/scene_build/draw_title_art.py
The pictures are committed; a test runs this script with --check, which draws
them in memory and names each committed picture that is not what it draws.
"""
import math
import os
import random
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "art", "title")
INK = "#3b2a20"
CREAM = "#fff7e8"
GOLD = "#e7b53c"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
            + "\n".join(body) + "\n</svg>\n")


def star(cx, cy, r, fill, stroke=INK, sw=4, inner=0.45, rot=-90):
    pts = []
    for i in range(10):
        a = math.radians(rot + i * 36)
        rr = r if i % 2 == 0 else r * inner
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>' % (" ".join(pts), fill, stroke, sw)


def sparkle(cx, cy, r, fill=CREAM):
    p = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        cx, cy - r, cx, cy, cx + r, cy, cx, cy, cx, cy + r, cx, cy, cx - r, cy, cx, cy, cx, cy - r)
    return '<path d="%s" fill="%s"/>' % (p, fill)


# ---------------------------------------------------------------- lettering

class Lettering:
    """Lays out a line of text as one SVG path, centred on (cx, baseline)."""

    def __init__(self, font_file):
        self.font = TTFont(font_file)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.upem = self.font["head"].unitsPerEm

    def path(self, text, cx, baseline, size, spacing=0.0):
        scale = size / self.upem
        names = [self.cmap[ord(ch)] for ch in text]
        widths = [self.glyphs[n].width * scale for n in names]
        total = sum(widths) + spacing * size * (len(names) - 1)
        x = cx - total / 2
        pen = SVGPathPen(self.glyphs)
        for n, w in zip(names, widths):
            self.glyphs[n].draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
            x += w + spacing * size
        return pen.getCommands()


def lettered(d, fill, outline=INK, weight=0, outline_width=14, shadow=True):
    """A word drawn as a dark outline, a drop shadow and the fill on top."""
    out = []
    if shadow:
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" transform="translate(0,9)"/>'
                   % (d, outline, outline, outline_width))
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>' % (d, outline, outline, outline_width))
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round"/>' % (d, fill, fill, weight))
    return out


def logo(lines):
    """The logo plate: a wardrobe crown over a ribbon, the title in two lines, stars around."""
    w, h = 960, 520
    body = [
        # the plate, a wide arch like the wardrobe's crown
        '<path d="M60,170 Q480,40 900,170 L900,430 Q480,380 60,430 Z" fill="#7a4a2b" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % INK,
        '<path d="M90,192 Q480,76 870,192 L870,404 Q480,358 90,404 Z" fill="none" stroke="#c8935b" stroke-width="6" stroke-dasharray="20 12"/>',
        # the little wardrobe on top, doors open and glowing
        '<rect x="420" y="18" width="120" height="118" rx="10" fill="#a0673c" stroke="%s" stroke-width="8"/>' % INK,
        '<rect x="436" y="34" width="88" height="92" rx="4" fill="#ffe6a0" stroke="%s" stroke-width="5"/>' % INK,
        '<polygon points="436,34 404,46 404,120 436,126" fill="#c07e4a" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % INK,
        '<polygon points="524,34 556,46 556,120 524,126" fill="#c07e4a" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % INK,
        star(480, 80, 26, GOLD, sw=4),
        # ribbon ends below the plate
        '<polygon points="60,400 0,470 70,462 96,512 150,420" fill="#b8453c" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % INK,
        '<polygon points="900,400 960,470 890,462 864,512 810,420" fill="#b8453c" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % INK,
    ]
    for (font, text, baseline, size, spacing, fill) in lines:
        body += lettered(Lettering(font).path(text, 480, baseline, size, spacing), fill, weight=3)
    body += [star(70, 110, 30, GOLD), star(892, 96, 24, GOLD), star(150, 60, 16, CREAM, sw=3),
             sparkle(820, 40, 22), sparkle(250, 120, 16), sparkle(720, 130, 14)]
    return svg(w, h, body)


# ---------------------------------------------------------------- the title picture

def wall_and_floor(w, h, floor_y):
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="#23325e"/>' % (w, floor_y)]
    for x in range(40, w, 120):
        body.append('<rect x="%d" y="0" width="44" height="%d" fill="#283a6a"/>' % (x, floor_y))
        for y in range(80, floor_y - 40, 220):
            body.append('<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#2e4175"/>' % (x + 62, y, x + 70, y + 10, x + 62, y + 20, x + 54, y + 10))
    body.append('<rect x="0" y="%d" width="%d" height="%d" fill="#6b4c3c"/>' % (floor_y, w, h - floor_y))
    body.append('<rect x="0" y="%d" width="%d" height="26" fill="#5e4536" stroke="%s" stroke-width="0"/>' % (floor_y - 12, w, INK))
    body.append('<line x1="0" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="6"/>' % (floor_y - 12, w, floor_y - 12, INK))
    rows = [floor_y + 14, floor_y + 80, floor_y + 160, floor_y + 250, h]
    for i in range(len(rows) - 1):
        y0, y1 = rows[i], rows[i + 1]
        body.append('<line x1="0" y1="%d" x2="%d" y2="%d" stroke="#553a2e" stroke-width="5"/>' % (y1, w, y1))
        for x in range(90 + (i % 2) * 170, w, 340):
            body.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#553a2e" stroke-width="5"/>' % (x, y0, x, y1))
    return body


def hoop_world(cx, cy, r):
    """The embroidery world: a hoop with a cross-stitched flower."""
    body = ['<circle cx="%d" cy="%d" r="%d" fill="#c98d52" stroke="%s" stroke-width="8"/>' % (cx, cy, r + 16, INK),
            '<circle cx="%d" cy="%d" r="%d" fill="#f4ead2" stroke="%s" stroke-width="6"/>' % (cx, cy, r, INK),
            '<rect x="%d" y="%d" width="34" height="26" rx="6" fill="#c98d52" stroke="%s" stroke-width="6"/>' % (cx - 17, cy - r - 40, INK)]
    for gx in range(-r + 14, r, 18):
        half = math.sqrt(max(0, (r - 6) ** 2 - gx * gx))  # the weave stays inside the hoop
        body.append('<line x1="%d" y1="%.0f" x2="%d" y2="%.0f" stroke="#e0d3b4" stroke-width="2"/>' % (cx + gx, cy - half, cx + gx, cy + half))
    petals = [(0, -1), (1, 0), (0, 1), (-1, 0), (0.7, -0.7), (0.7, 0.7), (-0.7, 0.7), (-0.7, -0.7)]
    for i, (dx, dy) in enumerate(petals):
        colour = "#d6577a" if i < 4 else "#f08aa6"
        px, py = cx + dx * r * 0.42, cy - 10 + dy * r * 0.42
        body.append('<path d="M%.0f,%.0f l12,12 m0,-12 l-12,12" stroke="%s" stroke-width="7" stroke-linecap="round" transform="translate(-6,-6)"/>' % (px, py, colour))
    body.append('<circle cx="%d" cy="%d" r="14" fill="#f2c84b" stroke="%s" stroke-width="4"/>' % (cx, cy - 10, INK))
    body.append('<path d="M%d,%d q-10,40 0,70" fill="none" stroke="#4f9a5a" stroke-width="8" stroke-linecap="round"/>' % (cx, cy + 8))
    return body


def desert_world(x, y, w, h):
    """The desert: a framed picture with a sun, dunes and a cactus."""
    return [
        '<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="#f7d98b" stroke="%s" stroke-width="8"/>' % (x, y, w, h, INK),
        '<rect x="%d" y="%d" width="%d" height="%d" fill="#9fd3e8"/>' % (x + 14, y + 14, w - 28, h * 0.55),
        '<circle cx="%d" cy="%d" r="30" fill="#ffcf4a" stroke="%s" stroke-width="5"/>' % (x + w - 70, y + 62, INK),
        '<path d="M%d,%d Q%d,%d %d,%d L%d,%d L%d,%d Z" fill="#e9b765" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
        % (x + 14, y + h * 0.62, x + w * 0.45, y + h * 0.38, x + w - 14, y + h * 0.66, x + w - 14, y + h - 14, x + 14, y + h - 14, INK),
        '<rect x="%d" y="%d" width="26" height="96" rx="13" fill="#5aa469" stroke="%s" stroke-width="5"/>' % (x + w * 0.3, y + h - 124, INK),
        '<path d="M%d,%d h-22 v-36" fill="none" stroke="%s" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>' % (x + w * 0.3 + 4, y + h - 70, INK),
        '<path d="M%d,%d h-22 v-36" fill="none" stroke="#5aa469" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>' % (x + w * 0.3 + 4, y + h - 70),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="none" stroke="#b27b44" stroke-width="10" transform="translate(0,0)"/>' % (x + 5, y + 5, w - 10, h - 10),
    ]


def forest_world(x, y, w, h):
    """The deep forest and the inn's path: a framed picture of pines under a dusk sky."""
    body = ['<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="#f2a66b" stroke="%s" stroke-width="8"/>' % (x, y, w, h, INK),
            '<rect x="%d" y="%d" width="%d" height="%d" fill="#3f7a52"/>' % (x + 12, y + h * 0.7, w - 24, h * 0.3 - 12)]
    for i, (tx, th) in enumerate([(0.2, 0.62), (0.45, 0.78), (0.72, 0.66), (0.9, 0.5)]):
        cx, base = x + w * tx, y + h * 0.78
        top = base - h * th
        body.append('<polygon points="%.0f,%.0f %.0f,%.0f %.0f,%.0f" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
                    % (cx, top, cx - 40, base, cx + 40, base, "#2f6b45" if i % 2 else "#3c8553", INK))
    body.append('<rect x="%d" y="%d" width="58" height="44" fill="#c0704a" stroke="%s" stroke-width="5"/>' % (x + w * 0.56, y + h * 0.7, INK))
    body.append('<polygon points="%d,%d %d,%d %d,%d" fill="#8f3f35" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
                % (x + w * 0.56 - 8, y + h * 0.7, x + w * 0.56 + 29, y + h * 0.7 - 30, x + w * 0.56 + 66, y + h * 0.7, INK))
    body.append('<rect x="%d" y="%d" width="14" height="14" fill="#ffe08a"/>' % (x + w * 0.56 + 10, y + h * 0.7 + 12))
    return body


def title_back():
    w, h, floor_y = 1080, 1920, 1580
    body = wall_and_floor(w, h, floor_y)
    # the glow that spills out of the open wardrobe
    body += [
        '<defs><radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
        '<stop offset="0" stop-color="#ffe9a8" stop-opacity="0.55"/><stop offset="1" stop-color="#ffe9a8" stop-opacity="0"/></radialGradient>'
        '<linearGradient id="inside" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fff6d6"/><stop offset="1" stop-color="#ffd27a"/></linearGradient></defs>',
        '<ellipse cx="540" cy="1000" rx="620" ry="640" fill="url(#glow)"/>',
        '<polygon points="300,1560 780,1560 1010,1920 70,1920" fill="#ffe9a8" fill-opacity="0.22"/>',
    ]
    # the wardrobe: body, crown, feet, the open doors
    x0, x1, top, bottom = 250, 830, 660, 1560
    body += [
        '<ellipse cx="540" cy="1572" rx="340" ry="22" fill="#2b1d14" fill-opacity="0.5"/>',
        '<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#a0673c" stroke="%s" stroke-width="10"/>' % (x0, top, x1 - x0, bottom - top, INK),
        '<path d="M%d,%d L%d,%d Q540,%d %d,%d L%d,%d Z" fill="#8a5530" stroke="%s" stroke-width="10" stroke-linejoin="round"/>'
        % (x0 - 30, top + 10, x0 - 10, top - 50, top - 150, x1 + 10, top - 50, x1 + 30, top + 10, INK),
        '<circle cx="540" cy="%d" r="26" fill="%s" stroke="%s" stroke-width="6"/>' % (top - 62, GOLD, INK),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="url(#inside)" stroke="%s" stroke-width="8"/>' % (x0 + 30, top + 40, x1 - x0 - 60, bottom - top - 120, INK),
        '<rect x="%d" y="%d" width="%d" height="44" fill="#8a5530" stroke="%s" stroke-width="8"/>' % (x0 - 20, bottom - 74, x1 - x0 + 40, INK),
        '<rect x="%d" y="%d" width="60" height="40" rx="8" fill="#7a4a2b" stroke="%s" stroke-width="8"/>' % (x0 + 20, bottom - 30, INK),
        '<rect x="%d" y="%d" width="60" height="40" rx="8" fill="#7a4a2b" stroke="%s" stroke-width="8"/>' % (x1 - 80, bottom - 30, INK),
        # the hanging rail the worlds hang from
        '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#9a9aa8" stroke-width="12" stroke-linecap="round"/>' % (x0 + 40, top + 92, x1 - 40, top + 92),
        '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="4"/>' % (x0 + 40, top + 86, x1 - 40, top + 86, INK),
        # doors swung open on both sides
        '<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#b87a48" stroke="%s" stroke-width="10" stroke-linejoin="round"/>'
        % (x0, top + 20, x0 - 150, top + 70, x0 - 150, bottom - 120, x0, bottom - 80, INK),
        '<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="none" stroke="#7a4a2b" stroke-width="6" stroke-linejoin="round"/>'
        % (x0 - 24, top + 90, x0 - 126, top + 122, x0 - 126, bottom - 170, x0 - 24, bottom - 140),
        '<circle cx="%d" cy="%d" r="14" fill="%s" stroke="%s" stroke-width="5"/>' % (x0 - 130, (top + bottom) // 2, GOLD, INK),
        '<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#b87a48" stroke="%s" stroke-width="10" stroke-linejoin="round"/>'
        % (x1, top + 20, x1 + 150, top + 70, x1 + 150, bottom - 120, x1, bottom - 80, INK),
        '<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="none" stroke="#7a4a2b" stroke-width="6" stroke-linejoin="round"/>'
        % (x1 + 24, top + 90, x1 + 126, top + 122, x1 + 126, bottom - 170, x1 + 24, bottom - 140),
        '<circle cx="%d" cy="%d" r="14" fill="%s" stroke="%s" stroke-width="5"/>' % (x1 + 130, (top + bottom) // 2, GOLD, INK),
    ]
    # three picture worlds hanging inside, each on its hanger
    for hx in (380, 540, 700):
        body.append('<path d="M%d,%d q0,-22 16,-22 q16,0 16,16" fill="none" stroke="#9a9aa8" stroke-width="7" stroke-linecap="round"/>' % (hx - 16, top + 112))
        body.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#9a9aa8" stroke-width="6"/>' % (hx, top + 106, hx, top + 150))
    body += desert_world(300, top + 150, 170, 210)
    body += forest_world(610, top + 150, 170, 210)
    body += hoop_world(540, top + 270, 92)
    # stars and sparkles rising from the wardrobe
    rnd = random.Random(7)
    for _ in range(26):
        sx, sy = rnd.uniform(40, 1040), rnd.uniform(40, 1500)
        if 230 < sx < 850 and 560 < sy < 1500:
            continue
        if rnd.random() < 0.5:
            body.append(star(sx, sy, rnd.uniform(10, 22), rnd.choice([GOLD, CREAM, "#ffd98a"]), sw=3))
        else:
            body.append(sparkle(sx, sy, rnd.uniform(10, 20), rnd.choice([CREAM, "#ffe9a8"])))
    # a rug under the links, so their captions read on the floor
    body.append('<rect x="30" y="1628" width="1020" height="266" rx="40" fill="#2b1d14" fill-opacity="0.6" stroke="#c8935b" stroke-width="5" stroke-dasharray="18 12"/>')
    return svg(w, h, body)


# ---------------------------------------------------------------- panels, badges and link icons

def attention():
    return svg(900, 820, [
        '<rect x="8" y="8" width="884" height="804" rx="50" fill="%s" stroke="%s" stroke-width="8"/>' % (CREAM, INK),
        '<rect x="40" y="40" width="820" height="740" rx="34" fill="none" stroke="#c8935b" stroke-width="6" stroke-dasharray="18 12"/>',
        '<circle cx="90" cy="108" r="34" fill="#d65a4a" stroke="%s" stroke-width="6"/>' % INK,
        '<rect x="84" y="84" width="12" height="32" rx="6" fill="%s"/>' % CREAM,
        '<circle cx="90" cy="130" r="7" fill="%s"/>' % CREAM,
    ])


def quiet_button():
    return svg(500, 120, [
        '<rect x="6" y="6" width="488" height="108" rx="54" fill="#efe2c8" stroke="%s" stroke-width="6"/>' % INK,
        '<rect x="24" y="16" width="452" height="30" rx="15" fill="#ffffff" fill-opacity="0.4"/>',
    ])


def spikey(cx, cy, r):
    """The metal spikey: a silver ball of spikes."""
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = r if i % 2 == 0 else r * 0.62
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return ['<polygon points="%s" fill="#b9c0cc" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (" ".join(pts), INK),
            '<circle cx="%d" cy="%d" r="%d" fill="#dfe4ec" stroke="%s" stroke-width="4"/>' % (cx, cy, r * 0.42, INK),
            '<circle cx="%d" cy="%d" r="%d" fill="#ffffff"/>' % (cx - r * 0.14, cy - r * 0.14, r * 0.12)]


def metalmes():
    return svg(860, 130, [
        '<rect x="5" y="5" width="850" height="120" rx="56" fill="%s" fill-opacity="0.95" stroke="#8a93a3" stroke-width="8"/>' % CREAM,
    ] + spikey(80, 65, 46) + [sparkle(130, 30, 12, GOLD), sparkle(800, 100, 10, GOLD)])


def loading_back():
    return svg(500, 66, ['<rect x="3" y="3" width="494" height="60" rx="30" fill="#2b1d14" fill-opacity="0.8" stroke="#c8935b" stroke-width="4"/>'])


def link_icon(kind):
    c, s = 75, INK
    body = ['<circle cx="75" cy="75" r="68" fill="%s" stroke="%s" stroke-width="7"/>' % (GOLD, s),
            '<circle cx="75" cy="75" r="54" fill="#ffffff" fill-opacity="0.18"/>']
    if kind == "web":
        body += ['<circle cx="75" cy="75" r="38" fill="#7fb6e0" stroke="%s" stroke-width="6"/>' % s,
                 '<ellipse cx="75" cy="75" rx="16" ry="38" fill="none" stroke="%s" stroke-width="5"/>' % s,
                 '<line x1="37" y1="75" x2="113" y2="75" stroke="%s" stroke-width="5"/>' % s,
                 '<path d="M44,56 Q75,64 106,56 M44,94 Q75,86 106,94" fill="none" stroke="%s" stroke-width="4"/>' % s]
    elif kind == "privacy":
        body += ['<path d="M75,32 L111,46 Q111,96 75,118 Q39,96 39,46 Z" fill="#6fae7c" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % s,
                 '<rect x="60" y="70" width="30" height="26" rx="4" fill="%s" stroke="%s" stroke-width="4"/>' % (CREAM, s),
                 '<path d="M65,70 v-8 a10,10 0 0 1 20,0 v8" fill="none" stroke="%s" stroke-width="5"/>' % s]
    elif kind == "apps":
        for i, colour in enumerate(["#d65a4a", "#5b7fc4", "#6fae7c", "#f2c84b"]):
            x, y = 40 + (i % 2) * 38, 40 + (i // 2) * 38
            body.append('<rect x="%d" y="%d" width="32" height="32" rx="9" fill="%s" stroke="%s" stroke-width="5"/>' % (x, y, colour, s))
    elif kind == "social":
        body += ['<rect x="36" y="44" width="78" height="62" rx="16" fill="#d6577a" stroke="%s" stroke-width="6"/>' % s,
                 '<circle cx="75" cy="75" r="19" fill="%s" stroke="%s" stroke-width="6"/>' % (CREAM, s),
                 '<circle cx="100" cy="56" r="5" fill="%s"/>' % CREAM]
    return svg(150, 150, body)


def pictures():
    """Every picture of the title, by file name."""
    drawn = {
        "back.svg": title_back(),
        "logo_en.svg": logo([(SERIF, "Wardrobe", 300, 136, 0.0, "#ffd25e"),
                             (SERIF, "of Worlds", 392, 84, 0.02, CREAM)]),
        "logo_ja.svg": logo([(GOTHIC, "ワードローブ", 300, 136, 0.0, "#ffd25e"),
                             (GOTHIC, "オブ・ワールズ", 392, 78, 0.02, CREAM)]),
        "attention.svg": attention(),
        "button_quiet.svg": quiet_button(),
        "metalmes.svg": metalmes(),
        "loading_back.svg": loading_back(),
    }
    for kind in ("web", "privacy", "apps", "social"):
        drawn["link_%s.svg" % kind] = link_icon(kind)
    return drawn


def stale(drawn):
    """The committed pictures that are missing or differ from what is drawn."""
    out = []
    for name, text in drawn.items():
        try:
            with open(os.path.join(OUT, name), encoding="utf-8") as f:
                committed = f.read()
        except OSError as e:
            out.append("%s: cannot read it: %s" % (name, e.strerror))
            continue
        if committed != text:
            out.append("%s: differs from what is drawn" % name)
    return out


def main():
    drawn = pictures()
    shown = os.path.relpath(OUT, ROOT)
    if "--check" in sys.argv[1:]:
        found = stale(drawn)
        if not found:
            print("%s is up to date" % shown)
            return 0
        print("%s is stale (run /usr/bin/python3 tools/scene_build/draw_title_art.py):" % shown, file=sys.stderr)
        for d in found:
            print("  " + d, file=sys.stderr)
        return 1
    os.makedirs(OUT, exist_ok=True)
    for name, text in drawn.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %s/" % shown)
    return 0


if __name__ == "__main__":
    sys.exit(main())
