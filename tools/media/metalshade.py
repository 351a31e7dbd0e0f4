"""Shading of a lit metal cylinder seen from the side, shared by the sprite and the icon."""

import math

# Brightness across the pipe (0 = one long edge, 1 = the other): a rim, an upper
# highlight, a dark band along the middle, a lighter reflected band in the lower
# third, and a dark lower rim.
_PROFILE = [
    (0.00, 0.28),
    (0.12, 0.70),
    (0.24, 1.00),
    (0.34, 0.62),
    (0.50, 0.05),
    (0.60, 0.18),
    (0.74, 0.78),
    (0.87, 0.50),
    (1.00, 0.12),
]


def profile(t):
    t = min(max(t, 0.0), 1.0)
    for (t0, v0), (t1, v1) in zip(_PROFILE, _PROFILE[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0)
            u = 0.5 - 0.5 * math.cos(math.pi * u)
            return v0 + (v1 - v0) * u
    return _PROFILE[-1][1]


def grey(t, s, dark_lo=70.0, dark_hi=150.0, light_lo=180.0, light_hi=200.0):
    """Grey level at across-position t and along-position s (0 = darker end, 1 = lighter end)."""
    lo = dark_lo + (dark_hi - dark_lo) * s
    hi = light_lo + (light_hi - light_lo) * s
    return lo + (hi - lo) * profile(t)


def grain(ix, iy, seed=0):
    """Deterministic fine brushing: a small value in [-1, 1] from integer coordinates."""
    h = (ix * 73856093) ^ (iy * 19349663) ^ (seed * 83492791)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFF) / 32767.5 - 1.0
