#!/usr/bin/env python3
"""Draws the program's pictures as SVG files into resources/svg/.

Every picture is built from the same palette and the same few shapes (paper
sheet, folder, person, round badge), so the set stays consistent. A pressed
picture is its normal picture drawn with a darkened palette and sunk by one
unit; the pressed look of the two delete buttons is greyed, because it is
also their disabled look.

Run it after changing a picture:  python3 resources/tools/draw_pictures.py
The SVG files it writes are the sources that the build packs into the
program; this script is not needed to build.
"""
import math
import os

import glyphs

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "svg")

# ---------------------------------------------------------------- palette
BASE = {
    "ink":      "#15324A",   # deep navy: frames, hands, lettering
    "tealD":    "#0E5260",
    "teal":     "#13707F",
    "tealM":    "#1F93A0",
    "tealL":    "#62C4CA",
    "tealXL":   "#D3EFEF",
    "blue":     "#3478C6",
    "amber":    "#F4A53C",
    "amberD":   "#DB8423",
    "coral":    "#E4604A",
    "coralD":   "#C44835",
    "green":    "#3FA672",
    "greenD":   "#2E8A5C",
    "cream":    "#FFF6E6",
    "paper":    "#FFFFFF",
    "paperS":   "#E3EBEE",   # paper fold and shaded edge
    "edge":     "#B9C8CE",   # outline of paper on light backgrounds
    "line":     "#C3D1D6",   # text lines on paper
    "shadow":   "#0B2233",
}


def _rgb(c):
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


def _hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def darker(c):
    r, g, b = _rgb(c)
    f = 0.70
    return _hex(r * f + 8 * (1 - f), g * f + 20 * (1 - f), b * f + 30 * (1 - f))


def greyed(c):
    r, g, b = _rgb(c)
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    v = 196 + (lum - 140) * 0.32
    return _hex(v, v + 2, v + 4)


NORMAL = dict(BASE)
PRESSED = {k: darker(v) for k, v in BASE.items()}
GREYED = {k: greyed(v) for k, v in BASE.items()}
PRESSED["shadow"] = GREYED["shadow"] = BASE["shadow"]


class Pic:
    """One SVG document: logical size w x h, drawn on a grid of vw x vh."""

    def __init__(self, w, h, vw=None, vh=None, pal=NORMAL):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.p = pal
        self.defs = []
        self.body = []
        self.ids = 0

    def c(self, name):
        return self.p[name]

    def add(self, s):
        self.body.append(s)

    def grad(self, top, bottom, x1=0, y1=0, x2=0, y2=1):
        self.ids += 1
        gid = "g%d" % self.ids
        self.defs.append(
            '<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            "</linearGradient>" % (gid, x1, y1, x2, y2, self.c(top) if top in self.p else top,
                                   self.c(bottom) if bottom in self.p else bottom))
        return "url(#%s)" % gid

    def svg(self):
        return (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%g" height="%g" viewBox="0 0 %g %g">\n'
            "<defs>%s</defs>\n%s\n</svg>\n"
            % (self.w, self.h, self.vw, self.vh, "".join(self.defs), "\n".join(self.body)))


# ---------------------------------------------------------------- shapes

def rrect_path(x, y, w, h, r):
    return ("M%g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g "
            "A%g %g 0 0 1 %g %gZ" % (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r,
                                     x + w - r, y + h, x + r, r, r, x, y + h - r, y + r, r, r,
                                     x + r, y))


def ground(p, cx, cy, rx, ry, opacity=0.16):
    p.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" fill-opacity="%g"/>'
          % (cx, cy, rx, ry, p.c("shadow"), opacity))


def sheet(p, x, y, w, h, fold, outline=True, r=None):
    """A paper sheet with a folded top-right corner."""
    r = r if r is not None else max(1.0, w * 0.08)
    d = ("M%g %g H%g L%g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %gZ"
         % (x + r, y, x + w - fold, x + w, y + fold, y + h - r, r, r, x + w - r, y + h,
            x + r, r, r, x, y + h - r, y + r, r, r, x + r, y))
    stroke = ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (
        p.c("edge"), max(0.6, w * 0.035)) if outline else ""
    p.add('<path d="%s" fill="%s"%s/>' % (d, p.c("paper"), stroke))
    p.add('<path d="M%g %g V%g A%g %g 0 0 0 %g %g H%g Z" fill="%s"/>'
          % (x + w - fold, y, y + fold - r * 0.8, r * 0.8, r * 0.8, x + w - fold + r * 0.8,
             y + fold, x + w, p.c("paperS")))


def lines(p, x, y, widths, step, thick, colour="line"):
    for i, w in enumerate(widths):
        if w <= 0:
            continue
        p.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
              % (x, y + i * step, w, thick, thick / 2, p.c(colour)))


def folder(p, x, y, w, h):
    """A folder whose body is w x h with its top-left corner at x, y (tab above)."""
    r = h * 0.12
    tab_h = h * 0.17
    back = ("M%g %g A%g %g 0 0 1 %g %g H%g L%g %g H%g A%g %g 0 0 1 %g %g V%g H%g Z"
            % (x, y - tab_h + r, r, r, x + r, y - tab_h, x + w * 0.36, x + w * 0.44, y,
               x + w - r, r, r, x + w, y + r, y + h * 0.5, x))
    p.add('<path d="%s" fill="%s"/>' % (back, p.c("tealD")))
    p.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
          % (x + w * 0.07, y - tab_h * 0.15, w * 0.86, h * 0.5, r * 0.6, p.c("paper")))
    front_top = y + h * 0.16
    p.add('<path d="%s" fill="%s"/>'
          % (rrect_path(x, front_top, w, h - (front_top - y), r), p.grad("tealL", "tealM")))
    p.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" fill-opacity="0.35"/>'
          % (x + r, front_top + h * 0.05, w - 2 * r, max(0.8, h * 0.035), h * 0.02, p.c("paper")))


def person(p, cx, top, size, body="teal", head="tealM"):
    """Head and shoulders, size = total height."""
    hr = size * 0.22
    p.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, top + hr, hr, p.c(head)))
    sw = size * 0.46
    by = top + size * 0.52
    d = ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %gZ"
         % (cx - sw, top + size - size * 0.05,
            cx - sw, by + size * 0.08, cx - sw * 0.55, by, cx, by,
            cx + sw * 0.55, by, cx + sw, by + size * 0.08, cx + sw, top + size - size * 0.05,
            top + size - size * 0.05, size * 0.05, size * 0.05, cx + sw - size * 0.05, top + size,
            cx - sw + size * 0.05, size * 0.05, size * 0.05, cx - sw, top + size - size * 0.05))
    p.add('<path d="%s" fill="%s"/>' % (d, p.c(body)))


def badge(p, cx, cy, r, colour, glyph):
    p.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy + r * 0.12, r + r * 0.16,
                                                         p.c("paper")))
    p.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>'
          % (cx, cy, r, p.grad(colour, colour + "D" if colour + "D" in p.p else colour)))
    t = r * 0.3
    a = r * 0.56
    if glyph in ("plus", "minus"):
        p.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
              % (cx - a, cy - t / 2, 2 * a, t, t / 2, p.c("paper")))
    if glyph == "plus":
        p.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
              % (cx - t / 2, cy - a, t, 2 * a, t / 2, p.c("paper")))


def dollar(p, cx, cy, height, colour="paper"):
    bx, by, bw, bh, adv, d = glyphs.DOLLAR
    s = height / bh
    p.add('<path transform="translate(%g %g) scale(%g)" d="%s" fill="%s" fill-rule="evenodd"/>'
          % (cx - (bx + bw / 2) * s, cy - (by + bh / 2) * s, s, d, p.c(colour)))


def sunk(p, pressed):
    """Open a group that moves the drawing down a little when pressed."""
    p.add('<g transform="translate(0 %g)">' % (p.vh / 48.0 if pressed else 0))


# ---------------------------------------------------------------- product pictures

def bulb_halfwidth(y):
    """Half width of the lower glass bulb (emblem grid) at height y, 100..154."""
    # lower bulb outline: (104,100) C(106,114) (130,126) (130,154), sampled
    best = None
    for i in range(401):
        t = i / 400.0
        px = (1 - t) ** 3 * 104 + 3 * (1 - t) ** 2 * t * 106 + 3 * (1 - t) * t * t * 130 + t ** 3 * 130
        py = (1 - t) ** 3 * 100 + 3 * (1 - t) ** 2 * t * 114 + 3 * (1 - t) * t * t * 126 + t ** 3 * 154
        if best is None or abs(py - y) < abs(best[1] - y):
            best = (px, py)
    return best[0] - 100


def emblem(p, with_ring=True):
    """The product emblem on a 200 x 200 grid: a clock dial holding an
    hourglass whose fallen sand is woven cloth."""
    p.add('<circle cx="100" cy="100" r="94" fill="%s"/>' % p.grad("tealM", "tealD"))
    p.add('<circle cx="100" cy="100" r="86" fill="none" stroke="%s" stroke-opacity="0.22" '
          'stroke-width="2"/>' % p.c("paper"))
    if with_ring:
        for i in range(12):
            a = math.radians(i * 30)
            r1, r2 = (72, 82) if i % 3 == 0 else (76, 82)
            p.add('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%g" '
                  'stroke-linecap="round" stroke-opacity="%g"/>'
                  % (100 + r1 * math.sin(a), 100 - r1 * math.cos(a), 100 + r2 * math.sin(a),
                     100 - r2 * math.cos(a), p.c("cream") if i % 3 == 0 else p.c("tealXL"),
                     4 if i % 3 == 0 else 2.5, 0.95 if i % 3 == 0 else 0.55))
    # glass
    glass = ("M70 46 H130 C130 74 106 86 104 100 C106 114 130 126 130 154 H70 "
             "C70 126 94 114 96 100 C94 86 70 74 70 46 Z")
    p.add('<path d="%s" fill="%s" fill-opacity="0.93"/>' % (glass, p.c("tealXL")))
    # sand still to fall
    p.add('<path d="M79 66 H121 C117 80 106 88 103.5 97 H96.5 C94 88 83 80 79 66 Z" fill="%s"/>'
          % p.grad("amber", "amberD"))
    p.add('<rect x="98.6" y="96" width="2.8" height="34" rx="1.4" fill="%s"/>' % p.c("amber"))
    # woven cloth in the lower bulb: weft rows with warp threads going over
    # and under them
    rows = []
    for i, mound in enumerate((7, 13, 18, 23, 27, 31)):
        y0 = 124.5 + i * 5
        y1 = min(y0 + 4.2, 153)
        rows.append((y0, y1, min(bulb_halfwidth(y0), bulb_halfwidth(y1), mound)))
    cols = [100 + 5 * (k + 0.5) for k in range(-6, 6)]
    for x in cols:
        inside = [r for r in rows if abs(x - 100) + 1.6 < r[2]]
        if inside:
            p.add('<rect x="%g" y="%g" width="3.2" height="%g" rx="1" fill="%s"/>'
                  % (x - 1.6, inside[0][0] - 0.4, 153 - inside[0][0] + 0.4, p.c("amberD")))
    weft = ["amber", "coral"]
    for i, (y0, y1, hw) in enumerate(rows):
        p.add('<rect x="%.2f" y="%g" width="%.2f" height="%g" rx="1.6" fill="%s"/>'
              % (100 - hw, y0, 2 * hw, y1 - y0, p.c(weft[i % 2])))
    for j, x in enumerate(cols):
        for i, (y0, y1, hw) in enumerate(rows):
            if (i + j) % 2 == 0 and abs(x - 100) + 1.6 < hw:
                p.add('<rect x="%g" y="%g" width="3.2" height="%g" rx="1" fill="%s"/>'
                      % (x - 1.6, y0 - 0.6, y1 - y0 + 1.2, p.c("cream")))
    # glass shine
    p.add('<path d="M77 52 C78 68 86 78 93 86" fill="none" stroke="%s" stroke-width="3" '
          'stroke-linecap="round" stroke-opacity="0.7"/>' % p.c("paper"))
    # frame
    p.add('<rect x="58" y="44" width="7" height="112" rx="3.5" fill="%s"/>' % p.c("cream"))
    p.add('<rect x="135" y="44" width="7" height="112" rx="3.5" fill="%s"/>' % p.c("cream"))
    for y in (33, 153):
        p.add('<rect x="50" y="%g" width="100" height="14" rx="7" fill="%s"/>'
              % (y, p.grad("cream", "#F1DDBD")))
        p.add('<rect x="56" y="%g" width="88" height="3" rx="1.5" fill="%s" fill-opacity="0.9"/>'
              % (y + 2.5, p.c("paper")))


def hourloom_icon_big():
    p = Pic(304, 292)
    ground(p, 152, 212, 84, 7, 0.14)
    p.add('<g transform="translate(50 4) scale(1.02)">')
    emblem(p)
    p.add("</g>")
    return p


def hourloom_icon_small():
    p = Pic(132, 132)
    ground(p, 66, 126, 44, 4, 0.14)
    p.add('<g transform="translate(3 1) scale(0.63)">')
    emblem(p)
    p.add("</g>")
    return p


def hourloom_words():
    p = Pic(495, 113)
    s = 1.13
    hx, hy, hw, hh, hadv, hd = glyphs.HOUR
    lx, ly, lw, lh, ladv, ld = glyphs.LOOM
    total = hadv + lx + lw
    x0 = (495 - total * s) / 2
    base = 84
    p.add('<path transform="translate(%g %g) scale(%g)" d="%s" fill="%s" fill-rule="evenodd"/>'
          % (x0, base, s, hd, p.c("ink")))
    p.add('<path transform="translate(%g %g) scale(%g)" d="%s" fill="%s" fill-rule="evenodd"/>'
          % (x0 + hadv * s, base, s, ld, p.c("tealM")))
    # a woven thread under the name: amber and teal stitches
    y = base + 12
    x = x0 + 8
    end = x0 + total * s - 8
    n = 0
    while x < end - 1:
        w = min(18, end - x)
        p.add('<rect x="%.2f" y="%g" width="%.2f" height="5" rx="2.5" fill="%s"/>'
              % (x, y, w - 4, p.c("amber") if n % 2 == 0 else p.c("tealL")))
        x += w
        n += 1
    return p


# ---------------------------------------------------------------- buttons (48 grid)

def btn_folder(sign, pal, pressed):
    p = Pic(48, 48, pal=pal)
    ground(p, 24, 44.5, 17, 2.2)
    sunk(p, pressed)
    folder(p, 4, 12, 36, 28)
    badge(p, 36, 33, 8.5, "green" if sign == "plus" else "coral", sign)
    p.add("</g>")
    return p


def folder_big():
    p = Pic(131, 100, pal=NORMAL)
    ground(p, 64, 94, 46, 4, 0.14)
    p.add('<g transform="translate(17.5 -4) scale(2.05)">')
    folder(p, 4, 12, 36, 28)
    badge(p, 36, 33, 8.5, "green", "plus")
    p.add("</g>")
    return p


def btn_user(sign, pal, pressed):
    p = Pic(48, 48, pal=pal)
    ground(p, 24, 44.5, 17, 2.2)
    sunk(p, pressed)
    person(p, 20, 6, 34)
    badge(p, 36, 33, 8.5, "green" if sign == "plus" else "coral", sign)
    p.add("</g>")
    return p


def btn_list(pal, pressed):
    p = Pic(48, 48, pal=pal)
    ground(p, 24, 44.5, 15, 2.2)
    sunk(p, pressed)
    p.add('<path d="%s" fill="%s"/>' % (rrect_path(9, 7, 30, 36, 4), p.grad("tealM", "teal")))
    p.add('<path d="%s" fill="%s"/>' % (rrect_path(12.5, 11.5, 23, 28.5, 2), p.c("paper")))
    p.add('<path d="%s" fill="%s"/>' % (rrect_path(17, 4, 14, 7, 2.5), p.c("ink")))
    p.add('<circle cx="24" cy="6.8" r="1.4" fill="%s"/>' % p.c("tealL"))
    for i in range(4):
        y = 16.5 + i * 6.2
        p.add('<circle cx="17" cy="%g" r="2" fill="%s"/>'
              % (y, p.c("amber") if i % 2 == 0 else p.c("tealM")))
        p.add('<rect x="21" y="%g" width="%g" height="2.4" rx="1.2" fill="%s"/>'
              % (y - 1.2, [11, 9, 11, 7][i], p.c("line")))
    p.add("</g>")
    return p


def btn_import(pal, pressed):
    p = Pic(48, 48, pal=pal)
    ground(p, 24, 44.5, 17, 2.2)
    sunk(p, pressed)
    # contact card going down into the tray
    p.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1"/>'
          % (rrect_path(11, 12, 26, 20, 2.5), p.c("paper"), p.c("edge")))
    person(p, 18.5, 15.5, 12, body="tealM", head="tealL")
    lines(p, 25, 17.5, [8, 6, 7], 4, 2)
    # arrow
    p.add('<rect x="38.2" y="3.5" width="4.6" height="12" rx="2.3" fill="%s"/>' % p.c("amber"))
    p.add('<path d="M34.5 14 H46.5 L40.5 21.5 Z" fill="%s" stroke="%s" stroke-width="1.6" '
          'stroke-linejoin="round"/>' % (p.c("amber"), p.c("amber")))
    # tray
    tray = ("M5 27 H13 L15.5 31.5 H32.5 L35 27 H43 V38 A3 3 0 0 1 40 41 H8 A3 3 0 0 1 5 38 Z")
    p.add('<path d="%s" fill="%s"/>' % (tray, p.grad("tealM", "teal")))
    p.add('<rect x="8" y="35" width="32" height="1.5" rx="0.75" fill="%s" fill-opacity="0.3"/>'
          % p.c("paper"))
    p.add("</g>")
    return p


def btn_report(pal, pressed):
    p = Pic(44, 48, pal=pal)
    ground(p, 22, 44.5, 15, 2.2)
    sunk(p, pressed)
    sheet(p, 7, 4, 30, 38, 8)
    lines(p, 11.5, 9, [13], 0, 2.6, "ink")
    lines(p, 11.5, 14, [10], 0, 2, "line")
    base = 36
    for x, h, col in ((11.5, 9, "tealL"), (17.5, 15, "tealM"), (23.5, 11, "teal"), (29.5, 18, "amber")):
        p.add('<path d="%s" fill="%s"/>' % (rrect_path(x, base - h, 4.2, h, 1.2), p.c(col)))
    p.add('<rect x="10" y="36.2" width="24" height="1.4" rx="0.7" fill="%s"/>' % p.c("edge"))
    p.add("</g>")
    return p


def invoice(pal, pressed, w=64, h=66):
    p = Pic(w, h, 64, 66, pal=pal)
    ground(p, 32, 61.5, 20, 2.6, 0.22)
    p.add('<g transform="translate(0 %g)">' % (1.5 if pressed else 0))
    sheet(p, 11, 3, 40, 54, 11, outline=False, r=3.8)
    lines(p, 16.5, 9.5, [13], 0, 3.4, "ink")
    lines(p, 16.5, 16.5, [10], 0, 2.4, "tealL")
    lines(p, 16.5, 24, [29, 29, 22, 29, 15], 5.2, 2.3, "line")
    p.add('<rect x="16.5" y="50" width="17" height="2.6" rx="1.3" fill="%s"/>' % p.c("tealM"))
    # coin with the money sign
    p.add('<circle cx="48" cy="48.6" r="13" fill="%s" fill-opacity="0.35"/>' % p.c("shadow"))
    p.add('<circle cx="48" cy="47.5" r="12" fill="%s" stroke="%s" stroke-width="2"/>'
          % (p.grad("amber", "amberD"), p.c("cream")))
    dollar(p, 48, 47.5, 15, "paper")
    p.add("</g>")
    return p


def btn_envelope(pal, pressed):
    p = Pic(48, 48, pal=pal)
    ground(p, 24, 44.5, 17, 2.2)
    sunk(p, pressed)
    p.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1"/>'
          % (rrect_path(5, 14, 34, 25, 3), p.c("paper"), p.c("edge")))
    p.add('<path d="M6.5 16 L22 28.5 L37.5 16" fill="none" stroke="%s" stroke-width="2.4" '
          'stroke-linejoin="round" stroke-linecap="round"/>' % p.c("tealM"))
    p.add('<path d="M7 37 L17 27.5 M37 37 L27 27.5" fill="none" stroke="%s" stroke-width="1.6" '
          'stroke-linecap="round"/>' % p.c("line"))
    # paper plane
    p.add('<path d="M27 12 L46 4 L40 22 L35 17 Z" fill="%s" stroke="%s" stroke-width="1.2" '
          'stroke-linejoin="round"/>' % (p.c("amber"), p.c("amber")))
    p.add('<path d="M35 17 L46 4 L36.5 21.5 Z" fill="%s"/>' % p.c("amberD"))
    p.add("</g>")
    return p


# ---------------------------------------------------------------- status pictures (24 grid)

def status(kind):
    p = Pic(24, 24)
    col = {"clock": "tealM", "hold": "amber", "sent": "blue", "overdue": "coral", "paid": "green"}[kind]
    shade = {"tealM": "teal", "amber": "amberD", "blue": "ink", "coral": "coralD",
             "green": "greenD"}[col]
    p.add('<circle cx="12" cy="12.6" r="10.6" fill="%s" fill-opacity="0.18"/>' % p.c("shadow"))
    p.add('<circle cx="12" cy="12" r="10.5" fill="%s"/>' % p.grad(col, shade))
    w = p.c("paper")
    if kind == "clock":
        p.add('<circle cx="12" cy="12" r="7.3" fill="%s"/>' % w)
        p.add('<path d="M12 7.4 V12 L15.2 14" fill="none" stroke="%s" stroke-width="1.9" '
              'stroke-linecap="round" stroke-linejoin="round"/>' % p.c("ink"))
        p.add('<circle cx="12" cy="12" r="1.3" fill="%s"/>' % p.c("amber"))
    elif kind == "hold":
        p.add('<rect x="8" y="7" width="3" height="10" rx="1.3" fill="%s"/>' % w)
        p.add('<rect x="13" y="7" width="3" height="10" rx="1.3" fill="%s"/>' % w)
    elif kind == "sent":
        p.add('<path d="M5.6 11.4 L18.4 6 L15.2 18.2 L11.6 14.6 Z" fill="%s" stroke="%s" '
              'stroke-width="0.9" stroke-linejoin="round"/>' % (w, w))
        p.add('<path d="M11.6 14.6 L18.4 6 L12.4 17.6 Z" fill="%s"/>' % p.c("tealXL"))
    elif kind == "overdue":
        p.add('<rect x="10.5" y="5.6" width="3" height="8.4" rx="1.5" fill="%s"/>' % w)
        p.add('<circle cx="12" cy="17.3" r="1.75" fill="%s"/>' % w)
    elif kind == "paid":
        p.add('<path d="M7 12.4 L10.6 16 L17.2 8.6" fill="none" stroke="%s" stroke-width="2.6" '
              'stroke-linecap="round" stroke-linejoin="round"/>' % w)
    return p


# ---------------------------------------------------------------- linked items (20 grid)

def doc20(p):
    sheet(p, 3.5, 1.5, 13, 17, 4.2, r=1.6)


def linked(kind):
    p = Pic(20, 20)
    if kind == "folder":
        folder(p, 1.5, 5.5, 17, 12.5)
    elif kind == "app":
        p.add('<path d="%s" fill="%s"/>' % (rrect_path(2, 2, 16, 16, 4), p.grad("tealM", "ink")))
        p.add('<path d="M10 5 L14.6 15 M10 5 L5.4 15 M7.2 11.6 H12.8" fill="none" stroke="%s" '
              'stroke-width="1.8" stroke-linecap="round"/>' % p.c("paper"))
        p.add('<circle cx="10" cy="5" r="1.6" fill="%s"/>' % p.c("amber"))
    elif kind == "web":
        p.add('<circle cx="10" cy="10" r="8.2" fill="%s"/>' % p.grad("tealL", "teal"))
        st = 'fill="none" stroke="%s" stroke-width="1.1" stroke-opacity="0.95"' % p.c("paper")
        p.add('<ellipse cx="10" cy="10" rx="3.6" ry="8.2" %s/>' % st)
        p.add('<path d="M1.8 10 H18.2 M3.2 6 H16.8 M3.2 14 H16.8 M10 1.8 V18.2" %s/>' % st)
    elif kind == "rtf":
        doc20(p)
        lines(p, 6, 5, [5], 0, 1.8, "ink")
        lines(p, 6, 8.5, [8, 8, 6, 8], 2.4, 1.3, "tealM")
    elif kind == "pdf":
        doc20(p)
        lines(p, 6, 4.5, [5, 8], 2.4, 1.3, "line")
        p.add('<path d="%s" fill="%s"/>' % (rrect_path(2, 10, 14, 6.4, 1.4), p.grad("coral", "coralD")))
        bx, by, bw, bh, adv, d = glyphs.PDF
        s = 3.9 / bh
        p.add('<path transform="translate(%g %g) scale(%g)" d="%s" fill="%s"/>'
              % (9 - (bx + bw / 2) * s, 15.15, s, d, p.c("paper")))
    elif kind == "music":
        doc20(p)
        ink = p.c("tealD")
        p.add('<path d="M8.6 6.9 L14.6 5.3 V7.5 L8.6 9.1 Z" fill="%s"/>' % ink)
        p.add('<rect x="8.6" y="7" width="1.3" height="7.6" fill="%s"/>' % ink)
        p.add('<rect x="13.3" y="5.5" width="1.3" height="7.8" fill="%s"/>' % ink)
        p.add('<ellipse cx="7.7" cy="14.6" rx="2" ry="1.55" fill="%s"/>' % p.c("amberD"))
        p.add('<ellipse cx="12.4" cy="13.3" rx="2" ry="1.55" fill="%s"/>' % p.c("amberD"))
    elif kind == "email":
        p.add('<path d="%s" fill="%s" stroke="%s" stroke-width="0.8"/>'
              % (rrect_path(1.5, 4, 17, 12.5, 2), p.c("paper"), p.c("edge")))
        p.add('<path d="M2.5 5.2 L10 11.2 L17.5 5.2" fill="none" stroke="%s" stroke-width="1.6" '
              'stroke-linejoin="round" stroke-linecap="round"/>' % p.c("tealM"))
    elif kind == "image":
        p.add('<path d="%s" fill="%s"/>' % (rrect_path(1.5, 3, 17, 14, 2.2), p.grad("tealXL", "paper")))
        p.add('<path d="M1.5 14.5 L7 8.8 L11 12.6 L13.4 10.4 L18.5 15 V14.8 A2.2 2.2 0 0 1 16.3 17 '
              'H3.7 A2.2 2.2 0 0 1 1.5 14.8 Z" fill="%s"/>' % p.c("tealM"))
        p.add('<circle cx="14" cy="6.8" r="1.9" fill="%s"/>' % p.c("amber"))
        p.add('<path d="%s" fill="none" stroke="%s" stroke-width="0.8"/>'
              % (rrect_path(1.5, 3, 17, 14, 2.2), p.c("teal")))
    elif kind == "file":
        doc20(p)
        lines(p, 6, 6, [8, 8, 8, 5], 2.6, 1.3, "line")
    return p


# ---------------------------------------------------------------- the set

def pictures():
    yield "HourloomWords2", hourloom_words()
    yield "HourloomIconNoComputer2", hourloom_icon_big()
    yield "HourloomIconNoComputer22", hourloom_icon_small()
    yield "invoiceIconSM", invoice(NORMAL, False)
    yield "invoiceIconSMDark2", invoice(PRESSED, True)
    yield "invoiceIcon", invoice(NORMAL, False, 32, 33)
    yield "FolderIconPlus48", btn_folder("plus", NORMAL, False)
    yield "FolderIconPlus48D", btn_folder("plus", PRESSED, True)
    yield "FolderIconMinus48", btn_folder("minus", NORMAL, False)
    yield "FolderIconMinus48D", btn_folder("minus", GREYED, True)
    yield "reportPlain", btn_report(NORMAL, False)
    yield "reportPlain2D", btn_report(PRESSED, True)
    yield "UserPlus48", btn_user("plus", NORMAL, False)
    yield "UserPlus48D", btn_user("plus", PRESSED, True)
    yield "Userminus48", btn_user("minus", NORMAL, False)
    yield "UserMinus48D", btn_user("minus", GREYED, True)
    yield "list", btn_list(NORMAL, False)
    yield "listD", btn_list(PRESSED, True)
    yield "importClient", btn_import(NORMAL, False)
    yield "importClientD", btn_import(PRESSED, True)
    yield "invoiceSent", btn_envelope(NORMAL, False)
    yield "invoiceSentD", btn_envelope(PRESSED, True)
    yield "FolderIconPlus128", folder_big()
    for k in ("clock", "hold", "sent", "overdue", "paid"):
        yield k + "Icon", status(k)
    for name, k in (("PlainFolderIcon", "folder"), ("AppIcon", "app"), ("WebIcon", "web"),
                    ("RTFIcon", "rtf"), ("PDFIcon", "pdf"), ("MusicIcon", "music"),
                    ("EmailIcon", "email"), ("ImageIcon", "image"), ("PlainFileIcon", "file")):
        yield name, linked(k)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pic in pictures():
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(pic.svg())


if __name__ == "__main__":
    main()
