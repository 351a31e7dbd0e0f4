#!/usr/bin/env python3
"""Draws the application icon and writes every icon file derived from it.

Usage: icons.py OUT_DIR
Writes icon.png (256 x 256), 128x128@2x.png, 128x128.png, 32x32.png,
icon.icns and icon.ico into OUT_DIR.
"""

import math
import os
import struct
import sys

import metalshade
import pngwrite

SIZE = 256
CORNER = 65.0                       # radius of the rounded square's corners
PIPE_START = (44.0, 207.0)          # lower-left end of the pipe's axis
PIPE_END = (211.0, 41.0)            # upper-right end
HALF_START, HALF_END = 21.0, 15.0   # half thickness at each end: the far end looks smaller
LIP = 3.0                           # darker rim at the open ends
SHADOW_OFFSET = (3.0, 6.0)
SHADOW_SOFTNESS = 7.0
SHADOW_STRENGTH = 0.22


def coverage(signed_distance):
    """Pixel coverage of a shape from the signed distance of the pixel centre (negative inside)."""
    return min(max(0.5 - signed_distance, 0.0), 1.0)


def rounded_square_distance(x, y):
    half = SIZE / 2.0
    qx = abs(x - half) - (half - CORNER)
    qy = abs(y - half) - (half - CORNER)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - CORNER


class Pipe:
    def __init__(self):
        dx = PIPE_END[0] - PIPE_START[0]
        dy = PIPE_END[1] - PIPE_START[1]
        self.length = math.hypot(dx, dy)
        self.ux, self.uy = dx / self.length, dy / self.length
        # Across the pipe, measured towards its upper-left (lit) side.
        self.nx, self.ny = self.uy, -self.ux
        if self.nx > 0:
            self.nx, self.ny = -self.nx, -self.ny

    def local(self, x, y):
        px, py = x - PIPE_START[0], y - PIPE_START[1]
        along = px * self.ux + py * self.uy
        across = px * self.nx + py * self.ny
        s = min(max(along / self.length, 0.0), 1.0)
        half = HALF_START + (HALF_END - HALF_START) * s
        return along, across, s, half

    def distance(self, x, y):
        along, across, _, half = self.local(x, y)
        return max(abs(across) - half, -along, along - self.length)

    def cap(self, x, y):
        """Coverage and grey of the open upper-right end, seen slightly from the side."""
        along, across, _, half = self.local(x, y)
        e_along = 0.38 * half
        r = math.hypot((along - self.length) / e_along, across / half)
        cover = coverage((r - 1.0) * e_along)
        inner = coverage((r - 0.72) * e_along)
        rim = 205.0 - 35.0 * (across / half)
        return cover, rim * (1.0 - inner) + 58.0 * inner

    def grey(self, x, y):
        along, across, s, half = self.local(x, y)
        t = 0.5 - across / (2.0 * half)
        g = metalshade.grey(t, s)
        end = min(along, self.length - along)
        if end < LIP:
            g *= 0.75 + 0.25 * max(end, 0.0) / LIP
        return g


def render_icon():
    pipe = Pipe()
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            alpha = coverage(rounded_square_distance(x, y))
            if alpha <= 0.0:
                row += bytes(4)
                continue
            background = 255.0
            shadow_d = pipe.distance(x - SHADOW_OFFSET[0], y - SHADOW_OFFSET[1])
            if shadow_d < SHADOW_SOFTNESS:
                u = min(max(0.5 - shadow_d / SHADOW_SOFTNESS, 0.0), 1.0)
                background *= 1.0 - SHADOW_STRENGTH * u * u * (3 - 2 * u)
            pipe_cover = coverage(pipe.distance(x, y))
            value = background
            if pipe_cover > 0.0:
                g = pipe.grey(x, y) + 1.5 * metalshade.grain(int(pipe.local(x, y)[0] // 9), int(pipe.local(x, y)[1] + 64), 2)
                value = background * (1.0 - pipe_cover) + g * pipe_cover
            cap_cover, cap_grey = pipe.cap(x, y)
            if cap_cover > 0.0:
                value = value * (1.0 - cap_cover) + cap_grey * cap_cover
            v = pngwrite.clamp_byte(value)
            row += bytes([v, v, v, pngwrite.clamp_byte(255.0 * alpha)])
        rows.append(row)
    return rows


def downsample(rows, factor):
    """Box filter over factor x factor blocks, averaging colours weighted by alpha."""
    size = len(rows) // factor
    out = []
    for oy in range(size):
        row = bytearray()
        for ox in range(size):
            sums = [0, 0, 0]
            alpha_sum = 0
            for y in range(oy * factor, (oy + 1) * factor):
                src = rows[y]
                for x in range(ox * factor, (ox + 1) * factor):
                    a = src[4 * x + 3]
                    alpha_sum += a
                    for c in range(3):
                        sums[c] += src[4 * x + c] * a
            if alpha_sum == 0:
                row += bytes(4)
                continue
            colour = [(sums[c] + alpha_sum // 2) // alpha_sum for c in range(3)]
            n = factor * factor
            row += bytes(colour + [(alpha_sum + n // 2) // n])
        out.append(row)
    return out


def icns(entries):
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def ico(png256):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png256), 6 + 16)
    return header + entry + png256


def main(out_dir):
    big = render_icon()
    png256 = pngwrite.encode_rgba(SIZE, SIZE, big)
    png128 = pngwrite.encode_rgba(128, 128, downsample(big, 2))
    png32 = pngwrite.encode_rgba(32, 32, downsample(big, 8))
    files = {
        "icon.png": png256,
        "128x128@2x.png": png256,
        "128x128.png": png128,
        "32x32.png": png32,
        "icon.icns": icns([(b"icp5", png32), (b"ic07", png128), (b"ic08", png256), (b"ic13", png256)]),
        "icon.ico": ico(png256),
    }
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
