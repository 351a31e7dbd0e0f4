"""Minimal PNG writer and reader for 8-bit RGBA images (standard library only).

Images are lists of rows; each row is a bytes-like object of width * 4 bytes
(red, green, blue, alpha). Output is deterministic: fixed filter choice and
fixed zlib settings.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa = abs(p - a)
    pb = abs(p - b)
    pc = abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def paeth_filter(rows, bpp=4):
    """Filters every row with the Paeth predictor (filter type 4)."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        out.append(4)
        for i, value in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            out.append((value - _paeth(a, b, c)) & 0xFF)
        prev = row
    return bytes(out)


def encode_rgba(width, height, rows, srgb_intent=None, phys_per_metre=None):
    """Returns the bytes of an RGBA PNG: IHDR, optional sRGB and pHYs, one IDAT, IEND."""
    assert len(rows) == height and all(len(r) == width * 4 for r in rows)
    parts = [SIGNATURE, chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))]
    if srgb_intent is not None:
        parts.append(chunk(b"sRGB", bytes([srgb_intent])))
    if phys_per_metre is not None:
        parts.append(chunk(b"pHYs", struct.pack(">IIB", phys_per_metre, phys_per_metre, 1)))
    compressor = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_DEFAULT_STRATEGY)
    data = compressor.compress(paeth_filter([bytes(r) for r in rows])) + compressor.flush()
    parts.append(chunk(b"IDAT", data))
    parts.append(chunk(b"IEND", b""))
    return b"".join(parts)


def clamp_byte(value):
    v = int(round(value))
    return 0 if v < 0 else 255 if v > 255 else v
