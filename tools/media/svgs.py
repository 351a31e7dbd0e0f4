#!/usr/bin/env python3
"""Writes the two logo images of the page folder.

Usage: svgs.py OUT_DIR   (writes javascript.svg and frelt.svg)
"""

import math
import os
import sys


def num(value):
    text = "%.2f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def point(cx, cy, r, degrees):
    a = math.radians(degrees)
    return num(cx + r * math.cos(a)) + " " + num(cy + r * math.sin(a))


def letters_js():
    """The letters J and S as one outline, each a thick stroke of circular arcs."""
    half = 12.0
    # J: a stem down to y 200, then a hook bending to the lower left.
    jx, jtop, jc, jr = 100.0, 114.0, (76.0, 200.0), 24.0
    ro, ri = jr + half, jr - half
    j = "M%s %sH%sV%sA%s %s 0 0 1 %sL%sA%s %s 0 0 0 %s %sZ" % (
        num(jx - half), num(jtop), num(jx + half), num(jc[1]),
        num(ro), num(ro), point(jc[0], jc[1], ro, 160),
        point(jc[0], jc[1], ri, 160), num(ri), num(ri), num(jc[0] + ri), num(jc[1]))
    # S: an upper arc turning left and a lower arc turning right, meeting in the middle.
    c1, c2, r = (178.0, 150.0), (178.0, 202.0), 26.0
    ro, ri = r + half, r - half
    s = ("M%sA%s %s 0 1 0 %sA%s %s 0 1 1 %sL%sA%s %s 0 1 0 %sA%s %s 0 1 1 %sZ" % (
        point(c1[0], c1[1], ro, -35),
        num(ro), num(ro), point(c1[0], c1[1], ro, 90),
        num(ri), num(ri), point(c2[0], c2[1], ri, 145),
        point(c2[0], c2[1], ro, 145),
        num(ro), num(ro), point(c2[0], c2[1], ro, -90),
        num(ri), num(ri), point(c1[0], c1[1], ri, -35)))
    return j + s


def javascript_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 256 256" '
            'preserveAspectRatio="xMidYMid meet" role="img" aria-hidden="true">'
            '<path fill="#F7DF1E" d="M0 0h256v256H0z"/>'
            '<path d="' + letters_js() + '"/></svg>')


def frelt_svg():
    """The window shell's logo: a hexagonal shell holding a small window with an f."""
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="206" height="231" viewBox="0 0 206 231" fill="none">',
        '  <path d="M103 6L198 61V170L103 225L8 170V61Z" fill="#1D5E6B"/>'
        '<path d="M103 26L180 71V160L103 205L26 160V71Z" fill="#E6F2EF"/>',
        '  <path d="M54 76H152A10 10 0 0 1 162 86V146A10 10 0 0 1 152 156H54A10 10 0 0 1 44 146V86A10 10 0 0 1 54 76Z" '
        'fill="#FFFFFF" stroke="#1D5E6B" stroke-width="8"/><path d="M48 80H158V98H48Z" fill="#1D5E6B"/>',
        '  <circle cx="62" cy="89" r="4" fill="#F2B134"/><circle cx="76" cy="89" r="4" fill="#E6F2EF"/>'
        '<circle cx="90" cy="89" r="4" fill="#E6F2EF"/>',
        '  <path d="M94 148V124H84V113H94V109C94 99 101 93 111 93C115 93 119 94 122 95L120 106C118 105 116 105 114 105'
        'C110 105 108 107 108 111V113H120V124H108V148Z" fill="#1D5E6B"/><path d="M130 134H150V148H130Z" fill="#F2B134"/>',
        '</svg>',
    ]
    return "".join(line + "\r\n" for line in lines)


def main(out_dir):
    with open(os.path.join(out_dir, "javascript.svg"), "w", newline="") as f:
        f.write(javascript_svg())
    with open(os.path.join(out_dir, "frelt.svg"), "w", newline="") as f:
        f.write(frelt_svg())


if __name__ == "__main__":
    main(sys.argv[1])
