#!/usr/bin/env python3
"""Draws the pipe sprite: a grey metal pipe lying lengthwise, 141 x 18 RGBA."""

import sys

import metalshade
import pngwrite

WIDTH, HEIGHT = 141, 18
LEFT, RIGHT = 4.3, 136.7          # the pipe's two ends (columns 4 to 136)
TOP_L, BOTTOM_L = 0.75, 16.95     # long edges at the left end (about 16 px tall)
TOP_R, BOTTOM_R = 3.55, 14.55     # and at the right end (about 11 px tall)
SUB = 8                           # subsamples per pixel side for the anti-aliased edge
LIP = 1.6                         # width of the darker lip at each open end


def edges(x):
    s = (x - LEFT) / (RIGHT - LEFT)
    return TOP_L + (TOP_R - TOP_L) * s, BOTTOM_L + (BOTTOM_R - BOTTOM_L) * s


def shade(x, y):
    top, bottom = edges(x)
    t = (y - top) / (bottom - top)
    s = (x - LEFT) / (RIGHT - LEFT)
    g = metalshade.grey(t, s)
    # The open ends show a slightly darker rim.
    d = min(x - LEFT, RIGHT - x)
    if d < LIP:
        g *= 0.78 + 0.22 * (d / LIP)
    return g


def render():
    rows = []
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            covered = 0
            total = 0.0
            for j in range(SUB):
                y = py + (j + 0.5) / SUB
                for i in range(SUB):
                    x = px + (i + 0.5) / SUB
                    if x < LEFT or x > RIGHT:
                        continue
                    top, bottom = edges(x)
                    if y < top or y > bottom:
                        continue
                    covered += 1
                    total += shade(x, y)
            if covered == 0:
                row += bytes(4)
                continue
            g = total / covered + 1.5 * metalshade.grain(px // 9, py, 1)
            v = pngwrite.clamp_byte(g)
            row += bytes([v, v, v, pngwrite.clamp_byte(255.0 * covered / (SUB * SUB))])
        rows.append(row)
    return rows


def main(out_path):
    data = pngwrite.encode_rgba(WIDTH, HEIGHT, render(), srgb_intent=1, phys_per_metre=2835)
    with open(out_path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
