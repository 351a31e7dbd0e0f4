#!/usr/bin/env python3
"""Puts an ID3v2.4 tag with one TSSE (encoder settings) frame in front of an MP3 stream.

Usage: id3tag.py IN.mp3 OUT.mp3 TEXT
"""

import sys

PADDING = 10


def syncsafe(n):
    assert n < 1 << 28
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def tag(text):
    payload = b"\x03" + text.encode("utf-8") + b"\x00"     # encoding 3 is UTF-8
    frame = b"TSSE" + syncsafe(len(payload)) + b"\x00\x00" + payload
    body = frame + bytes(PADDING)
    return b"ID3\x04\x00\x00" + syncsafe(len(body)) + body


def main(src, dst, text):
    with open(src, "rb") as f:
        stream = f.read()
    if stream[:3] == b"ID3" or stream[-128:-125] == b"TAG":
        sys.exit("id3tag.py: the encoder already wrote a tag")
    with open(dst, "wb") as f:
        f.write(tag(text) + stream)


if __name__ == "__main__":
    main(*sys.argv[1:4])
