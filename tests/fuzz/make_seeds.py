#!/usr/bin/env python3
"""Writes the seed files of two fuzz targets, byte for byte the same on every
run. png_corpus/: one small file per colour type, bit depth and feature the
decoder has a path for, files whose header claims more than they hold, and
the 32 x 32 icon. message_corpus/: probe lines in sequence, using the target's
repeat marker (0x01, exponent, length, fragment) for extremes of nesting and
size."""
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = b'\x89PNG\r\n\x1a\n'


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))


def png(width, height, depth, colour, rows, extra=b'', interlace=0):
    header = struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, interlace)
    raw = b''.join(b'\x00' + row for row in rows)
    return (SIGNATURE + chunk(b'IHDR', header) + extra +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def rows(width, height, bytes_per_pixel, seed):
    return [bytes((x * 7 + y * 13 + seed) % 256 for x in range(width * bytes_per_pixel))
            for y in range(height)]


SEEDS = {
    'rgba8': png(4, 3, 8, 6, rows(4, 3, 4, 1)),
    'rgb8': png(3, 3, 8, 2, rows(3, 3, 3, 2)),
    'grey8': png(5, 2, 8, 0, rows(5, 2, 1, 3)),
    'grey-alpha8': png(2, 2, 8, 4, rows(2, 2, 2, 4)),
    'rgba16': png(2, 2, 16, 6, rows(2, 2, 8, 5)),
    'grey1': png(9, 2, 1, 0, [b'\xa5\x80', b'\x5a\x00']),
    'palette4': png(4, 2, 4, 3, [b'\x01\x23', b'\x32\x10'],
                    chunk(b'PLTE', bytes(range(12))) + chunk(b'tRNS', b'\x00\x80\xff')),
    'rgb-trns': png(2, 1, 8, 2, rows(2, 1, 3, 6), chunk(b'tRNS', b'\x00\x01\x00\x02\x00\x03')),
    'gamma-srgb': png(2, 2, 8, 6, rows(2, 2, 4, 7),
                      chunk(b'gAMA', struct.pack('>I', 45455)) + chunk(b'sRGB', b'\x00')),
    'interlaced': png(8, 8, 8, 6, [bytes(32)] * 8, interlace=1),
    'claims-large': SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 4096, 4096, 8, 6, 0, 0, 0)) +
                    chunk(b'IDAT', zlib.compress(b'\x00' * 100)) + chunk(b'IEND', b''),
    'claims-one-over': SIGNATURE +
                       chunk(b'IHDR', struct.pack('>IIBBBBB', 2049, 2048, 8, 6, 0, 0, 0)) +
                       chunk(b'IDAT', b'') + chunk(b'IEND', b''),
    'short-idat': png(16, 16, 8, 6, rows(16, 4, 4, 8)),
}
# An ancillary chunk that claims two gigabytes and holds four bytes.
SEEDS['text-claims-large'] = (SEEDS['rgba8'][:33] + struct.pack('>I', 0x7fff0000) + b'tEXtab\x00c' +
                              SEEDS['rgba8'][33:])

# Text chunks of compressed zeros around the pixels, each inflating to 256 KiB:
# what they cost must not be paid in decoding.
ZEROS = zlib.compress(bytes(256 << 10), 9)
TEXT_BOMBS = b''.join(chunk(b'zTXt', b'k\x00\x00' + ZEROS) if n % 4 else
                      chunk(b'iTXt', b'k\x00\x01\x00\x00\x00' + ZEROS) for n in range(40))
SEEDS['text-bombs'] = SEEDS['rgba8'][:33] + TEXT_BOMBS + SEEDS['rgba8'][33:-12] + TEXT_BOMBS + \
                      SEEDS['rgba8'][-12:]

# One pixel's row followed by 4 MiB of zeros in the image data: only the row
# may be inflated.
SEEDS['idat-excess'] = (SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 6, 0, 0, 0)) +
                        chunk(b'IDAT', zlib.compress(b'\x00\x10\x20\x30\x40' + bytes(4 << 20), 9)) +
                        chunk(b'IEND', b''))

with open(os.path.join(HERE, '..', '..', 'native', 'icons', '32x32.png'), 'rb') as f:
    SEEDS['icon32'] = f.read()


def repeat(fragment, count):
    """`count` copies of `fragment` as repeat markers, one per set bit."""
    out = b''
    for bit in range(21):
        if count & (1 << bit):
            out += bytes([1, bit, len(fragment)]) + fragment
    return out


def nested(levels):
    return repeat(b'[', levels) + b'0' + repeat(b']', levels)


def line(request, **raw):
    """A JSON line; each keyword names a member whose raw text is given."""
    text = __import__('json').dumps(request).encode()
    for key, value in raw.items():
        text = text[:-1] + (b', ' if request else b'') + b'"' + key.encode() + b'": ' + value + b'}'
    return text


def keys_sharing_one_hash(count):
    """Distinct 16-byte printable keys sharing one value of libstdc++'s unseeded
    std::hash: its mixing steps are undone to solve each key's second half."""
    mask = (1 << 64) - 1
    mul = (0xc6a4a793 << 32) + 0x5bd1e995
    inv = pow(mul, -1, 1 << 64)
    target = 0x1234567890abcdef

    def shift_mix(v):
        return v ^ (v >> 47)

    keys, n = [], 0
    while len(keys) < count:
        head = b'k%07d' % n
        n += 1
        h = 0xc70f6907 ^ (16 * mul & mask)
        h = ((h ^ (shift_mix(int.from_bytes(head, 'little') * mul & mask) * mul & mask)) * mul) & mask
        tail = (shift_mix(((target * inv & mask) ^ h) * inv & mask) * inv & mask).to_bytes(8, 'little')
        if all(0x20 <= c <= 0x7e and c not in b'"\\' for c in tail):
            keys.append(head + tail)
    return keys


CRAFTED = keys_sharing_one_hash(256)


def crafted_object(keys, value=b'0'):
    return b'{' + b','.join(b'"' + key + b'":' + value for key in keys) + b'}'


EMIT = {'invoke': 'plugin:event|emit'}
MESSAGES = {
    'greet': [line({'invoke': 'greet', 'args': {'name': 'Pipe'}}),
              line({'invoke': 'greet', 'bytes': 'AQID'})],
    'depth-edges': [line(EMIT, args=b'{"event": "e", "payload": ' + nested(n - 2) + b'}')
                    for n in (127, 128, 129)],
    'depth-million': [line(EMIT, args=b'{"event": "e", "payload": ' + nested(1 << 20) + b'}'),
                      line({'invoke': 'plugin:app|version'})],
    'objects-deep': [line({'invoke': 'greet'},
                          args=b'{"name": "x", "d": ' + repeat(b'{"a":', 200) + b'0' +
                          repeat(b'}', 200) + b'}')],
    'strings-with-brackets': [line({'invoke': 'greet'},
                                   args=b'{"name": "' + repeat(b'[\\\"{', 1 << 12) + b'"}')],
    'listen-emit': [line({'invoke': 'plugin:event|listen', 'args': {'event': 'e', 'handler': 1}}),
                    line({'invoke': 'plugin:event|emit', 'args': {'event': 'e', 'payload': [1]}}),
                    line({'invoke': 'plugin:event|emit_to',
                          'args': {'target': 'main', 'event': 'e', 'payload': {'x': None}}}),
                    line({'invoke': 'plugin:event|unlisten', 'args': {'event': 'e', 'id': 1}})],
    'event-names': [line({'invoke': 'plugin:event|listen'},
                         args=b'{"event": "' + repeat(b'n', n) + b'", "handler": 2}')
                    for n in (256, 257, 1 << 16)],
    'listeners-many': [line({'invoke': 'plugin:event|listen', 'args': {'event': 'e', 'handler': n}})
                       for n in range(16)],
    'image-rgba': [line({'invoke': 'plugin:image|new'},
                        args=b'{"width": 64, "height": 16, "rgba": [0' + repeat(b',7', 4095) + b']}'),
                   line({'invoke': 'plugin:image|rgba', 'args': {'rid': 1}}),
                   line({'invoke': 'plugin:image|size', 'args': {'rid': 1}}),
                   line({'invoke': 'plugin:resources|close', 'args': {'rid': 1}}),
                   line({'invoke': 'plugin:image|rgba', 'args': {'rid': 1}})],
    'image-png': [line({'invoke': 'plugin:image|from_bytes',
                        'bytes': base64.b64encode(SEEDS['rgba8']).decode()}),
                  line({'invoke': 'plugin:image|from_bytes',
                        'bytes': base64.b64encode(SEEDS['claims-one-over']).decode()}),
                  line({'invoke': 'plugin:image|from_bytes',
                        'args': {'bytes': list(SEEDS['grey1'])}}),
                  line({'invoke': 'plugin:image|rgba', 'args': {'rid': 1}})],
    'long-text': [line({'invoke': 'greet'}, args=b'{"name": "' + repeat(b'a', 1 << 20) + b'"}'),
                  line({'invoke': 'plugin:path|join'},
                       args=b'{"paths": [' + repeat(b'"a",', 1 << 14) + b'"b"]}')],
    'open-url': [line({'invoke': 'plugin:opener|open_url', 'args': {'url': 'http://\u0000nul/'}}),
                 line({'invoke': 'plugin:opener|open_url', 'args': {'url': 'https://example.com/'}}),
                 line({'invoke': 'plugin:opener|open_url', 'args': {'url': 'http://'}})],
    'get-origin': [line({'get': 'http://main.localhost/'}), line({'origin': True}),
                   line({'get': 'http://main.localhost/' + 'a' * 300})],
    # The transport's own texts, a document's commit in between, and keys by
    # the thousand (which a reader that looked each key up took n * n for).
    'posted-texts': [line({'post': '1\n' + __import__('json').dumps({'cmd': 'greet', 'args': {'name': 'x'}})}),
                     line({'post': '2\n{"cmd": "plugin:image|new", "args": {"rgba": [1,2,3,4], '
                                   '"width": 1, "height": 1}}'}),
                     line({'navigate': 'main'}),
                     line({'post': '3\n{"cmd": "plugin:image|size", "args": {"rid": 1}}'}),
                     line({'post': '4\n{"cmd": "greet"}', 'frame': True}),
                     line({'post': 'no id'}),
                     line({'invoke': 'greet'},
                          args=b'{"name": "k", ' + b', '.join(b'"k%d": 0' % n for n in range(4096)) +
                          b'}')],
    # Keys that share one hash: in a greet's arguments, repeated, nested, and in
    # a posted message that names no command at all.
    'crafted-keys': [line({'invoke': 'greet'}, args=crafted_object(CRAFTED)),
                     line({'invoke': 'greet'},
                          args=crafted_object(CRAFTED[:64] + CRAFTED[:64], b'"again"')),
                     line(EMIT, args=b'{"event": "e", "payload": [' +
                          crafted_object(CRAFTED[:32], crafted_object(CRAFTED[32:64])) + b']}'),
                     line({'post': '5\n' + crafted_object(CRAFTED).decode()})],
    'not-lines': [b'', b'[]', b'{"invoke": 5}', b'{"cmd": "greet"}', b'\xff\xfe',
                  repeat(b'[', 1 << 20)],
}

os.makedirs(os.path.join(HERE, 'png_corpus'), exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, 'png_corpus', name + '.png'), 'wb') as f:
        f.write(data)
os.makedirs(os.path.join(HERE, 'message_corpus'), exist_ok=True)
for name, lines in MESSAGES.items():
    with open(os.path.join(HERE, 'message_corpus', name), 'wb') as f:
        f.write(b'\n'.join(lines))
