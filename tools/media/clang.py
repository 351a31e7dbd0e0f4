#!/usr/bin/env python3
"""Synthesises the clang of a falling metal pipe as a 16-bit stereo WAV file.

Usage: clang.py OUT.wav

A struck tube rings with inharmonic bending modes (free-free beam ratios),
each decaying at its own rate, plus a few higher shell modes that die fast.
The pipe is struck once hard and then bounces twice, each bounce re-exciting
the modes more weakly and with a slightly different balance. Every mode is a
pair of close frequencies, as in a real tube that is not perfectly round, so
the ring beats slowly. Output is fully deterministic.
"""

import math
import struct
import sys

RATE = 44100
SAMPLES = 139951                     # about 3.17 s of sound

# (frequency in Hz, relative amplitude, decay time constant in s, beat split in Hz)
MODES = [
    (472.0, 0.55, 1.10, 0.9),
    (1301.0, 1.00, 0.85, 1.7),
    (2551.0, 0.70, 0.62, 2.3),
    (4216.0, 0.48, 0.42, 3.1),
    (6299.0, 0.30, 0.28, 4.0),
    (8797.0, 0.16, 0.18, 5.2),
    # shell (breathing) modes: bright, short
    (3377.0, 0.28, 0.16, 0.0),
    (5113.0, 0.20, 0.10, 0.0),
    (7561.0, 0.12, 0.06, 0.0),
]

# (time in s, strength, per-mode tilt: >0 favours high modes)
STRIKES = [
    (0.000, 1.00, 0.00),
    (0.290, 0.42, -0.25),
    (0.505, 0.22, 0.15),
    (0.640, 0.09, -0.10),
]

ATTACK_NOISE = 0.006                 # length of the impact click in s


class Random:
    """A small linear congruential generator, so the output never depends on the platform."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def signed(self):
        return 2.0 * self.next() - 1.0


def synthesise():
    rng = Random(20240611)
    left = [0.0] * SAMPLES
    right = [0.0] * SAMPLES
    for strike_time, strength, tilt in STRIKES:
        start = int(round(strike_time * RATE))
        for index, (freq, amp, decay, split) in enumerate(MODES):
            weight = strength * amp * (1.0 + tilt * (index - 2) / 3.0)
            if weight <= 0.0:
                continue
            # Each strike finds the modes at a new phase; the two channels hear
            # the pair of close frequencies in a different mix.
            phase1 = 2 * math.pi * rng.next()
            phase2 = 2 * math.pi * rng.next()
            mix_l = 0.5 + 0.3 * rng.signed()
            mix_r = 1.0 - mix_l
            f1 = freq - split / 2.0
            f2 = freq + split / 2.0
            w1 = 2 * math.pi * f1 / RATE
            w2 = 2 * math.pi * f2 / RATE
            # A later strike on a ringing tube damps faster at first.
            tau = decay * (0.8 if strike_time > 0 else 1.0)
            k = math.exp(-1.0 / (tau * RATE))
            # Recursive oscillators: sin((n+1)w + p) = 2cos(w) sin(nw + p) - sin((n-1)w + p)
            c1, c2 = 2 * math.cos(w1), 2 * math.cos(w2)
            a_prev, a_cur = math.sin(phase1 - w1), math.sin(phase1)
            b_prev, b_cur = math.sin(phase2 - w2), math.sin(phase2)
            env = weight
            floor = 1e-5
            for n in range(start, SAMPLES):
                # 0.4 ms rise so that the onset is sharp but not a step.
                rise = (n - start) / 18.0
                g = env * (rise if rise < 1.0 else 1.0)
                left[n] += g * (mix_l * a_cur + mix_r * b_cur)
                right[n] += g * (mix_r * a_cur + mix_l * b_cur)
                a_prev, a_cur = a_cur, c1 * a_cur - a_prev
                b_prev, b_cur = b_cur, c2 * b_cur - b_prev
                env *= k
                if env < floor:
                    break
        # The impact itself: a short burst of bright noise.
        length = int(ATTACK_NOISE * RATE)
        last_l = last_r = 0.0
        for i in range(length):
            n = start + i
            if n >= SAMPLES:
                break
            e = strength * 0.6 * math.exp(-i / (0.0012 * RATE))
            nl, nr = rng.signed(), rng.signed()
            # First difference keeps the burst bright.
            left[n] += e * (nl - 0.6 * last_l)
            right[n] += e * (nr - 0.6 * last_r)
            last_l, last_r = nl, nr
    # A gentle fade over the last 40 ms so the file ends in silence.
    fade = int(0.04 * RATE)
    for i in range(fade):
        g = i / fade
        left[SAMPLES - 1 - i] *= g
        right[SAMPLES - 1 - i] *= g
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = 0.891 / peak              # peak at -1 dBFS
    return [v * scale for v in left], [v * scale for v in right]


def to_pcm(value):
    v = int(math.floor(value * 32767.0 + 0.5))
    return max(-32768, min(32767, v))


def write_wav(path, left, right):
    frames = bytearray()
    for l, r in zip(left, right):
        frames += struct.pack("<hh", to_pcm(l), to_pcm(r))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16)
    header += b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as f:
        f.write(header + frames)


if __name__ == "__main__":
    l, r = synthesise()
    write_wav(sys.argv[1], l, r)
