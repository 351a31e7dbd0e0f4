// The generated media and icons: reproducible byte for byte, and shaped as the
// page, the host and the packaging expect.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

import { repoRoot } from './server.mjs';

const GENERATED = [
  'src/metalpipe.png',
  'src/tolvik-metal-pipe-falling-sound.mp3',
  'src/assets/javascript.svg',
  'src/assets/frelt.svg',
  'native/icons/icon.png',
  'native/icons/32x32.png',
  'native/icons/128x128.png',
  'native/icons/128x128@2x.png',
  'native/icons/icon.icns',
  'native/icons/icon.ico',
];

const read = (rel) => fs.readFileSync(path.join(repoRoot, rel));

// --- a small PNG reader --------------------------------------------------

function chunks(png) {
  assert.ok(png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])), 'PNG signature');
  const list = [];
  let at = 8;
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    list.push({ type, data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  assert.equal(at, png.length, 'chunks fill the file exactly');
  return list;
}

// Decodes an 8-bit RGBA PNG; returns { width, height, filters, pixel(x, y) -> [r, g, b, a] }.
function decode(png) {
  const list = chunks(png);
  const ihdr = list[0].data;
  const width = ihdr.readUInt32BE(0);
  const height = ihdr.readUInt32BE(4);
  assert.deepEqual([...ihdr.subarray(8)], [8, 6, 0, 0, 0], 'RGBA, 8 bits, no interlace');
  const raw = zlib.inflateSync(Buffer.concat(list.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = width * 4;
  assert.equal(raw.length, height * (stride + 1));
  const out = Buffer.alloc(height * stride);
  const filters = [];
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    filters.push(filter);
    for (let i = 0; i < stride; i++) {
      const v = raw[y * (stride + 1) + 1 + i];
      const a = i >= 4 ? out[y * stride + i - 4] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= 4 && y > 0 ? out[(y - 1) * stride + i - 4] : 0;
      let pred = 0;
      if (filter === 1) pred = a;
      else if (filter === 2) pred = b;
      else if (filter === 3) pred = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + i] = (v + pred) & 0xff;
    }
  }
  const pixel = (x, y) => [...out.subarray(y * stride + x * 4, y * stride + x * 4 + 4)];
  return { width, height, filters, pixel, pixels: out };
}

// --- tests -----------------------------------------------------------------

describe('generators', () => {
  let outDir;
  before(() => {
    outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorle-media-'));
    execFileSync(path.join(repoRoot, 'tools', 'media', 'make-all'), [outDir], { stdio: 'inherit' });
  });
  after(() => fs.rmSync(outDir, { recursive: true, force: true }));

  test('reproduce every committed file byte for byte', () => {
    const differing = GENERATED.filter((rel) => !fs.readFileSync(path.join(outDir, rel)).equals(read(rel)));
    assert.deepEqual(differing, []);
  });
});

describe('pipe sprite', () => {
  const png = read('src/metalpipe.png');
  const image = decode(png);

  test('is a 141 x 18 RGBA PNG with sRGB and pHYs and one Paeth-filtered IDAT', () => {
    const list = chunks(png);
    assert.deepEqual(list.map((c) => c.type), ['IHDR', 'sRGB', 'pHYs', 'IDAT', 'IEND']);
    assert.deepEqual([image.width, image.height], [141, 18]);
    assert.deepEqual([...list[1].data], [1]);
    assert.deepEqual([list[2].data.readUInt32BE(0), list[2].data.readUInt32BE(4), list[2].data[8]], [2835, 2835, 1]);
    assert.deepEqual(image.filters, Array(18).fill(4));
  });

  test('shows a grey pipe from column 4 to 136 that narrows and brightens to the right', () => {
    const column = (x) => Array.from({ length: 18 }, (_, y) => image.pixel(x, y));
    const alphaSum = (x) => column(x).reduce((s, p) => s + p[3], 0) / 255;
    for (const x of [0, 1, 2, 3, 137, 138, 139, 140]) assert.equal(alphaSum(x), 0, `column ${x} is empty`);
    assert.ok(alphaSum(4) > 0 && alphaSum(136) > 0, 'the pipe reaches columns 4 and 136');
    let partial = 0;
    for (let y = 0; y < 18; y++) {
      for (let x = 0; x < 141; x++) {
        const [r, g, b, a] = image.pixel(x, y);
        if (a > 0) assert.ok(r === g && g === b, `neutral grey at ${x},${y}`);
        if (a > 0 && a < 255) partial += 1;
      }
    }
    assert.ok(partial > 150, `anti-aliased edge (${partial} partly transparent pixels)`);
    const left = alphaSum(10);
    const right = alphaSum(130);
    assert.ok(left > 15 && left < 17.5, `about 16 px tall at the left (${left})`);
    assert.ok(right > 10 && right < 12.5, `about 11 px tall at the right (${right})`);
    const greys = (x) => column(x).filter((p) => p[3] === 255).map((p) => p[0]);
    const [lmin, lmax] = [Math.min(...greys(10)), Math.max(...greys(10))];
    const [rmin, rmax] = [Math.min(...greys(130)), Math.max(...greys(130))];
    assert.ok(lmin >= 55 && lmin <= 95 && lmax >= 160 && lmax <= 195, `left greys ${lmin}..${lmax}`);
    assert.ok(rmin >= 135 && rmin <= 170 && rmax >= 185 && rmax <= 210, `right greys ${rmin}..${rmax}`);
  });

  test('is shaded like a lit cylinder: dark middle, lighter band in the lower third', () => {
    for (const x of [20, 70, 120]) {
      const col = Array.from({ length: 18 }, (_, y) => image.pixel(x, y)).map((p, y) => ({ y, g: p[0], a: p[3] }))
        .filter((p) => p.a === 255);
      const top = col[0].y;
      const bottom = col[col.length - 1].y;
      const at = (f) => col.find((p) => p.y === Math.round(top + f * (bottom - top))).g;
      const darkest = col.reduce((m, p) => (p.g < m.g ? p : m));
      const rel = (darkest.y - top) / (bottom - top);
      assert.ok(rel > 0.35 && rel < 0.65, `column ${x}: darkest row in the middle (${rel.toFixed(2)})`);
      const lowerBand = Math.max(...col.filter((p) => (p.y - top) / (bottom - top) > 0.6 && (p.y - top) / (bottom - top) < 0.9).map((p) => p.g));
      assert.ok(lowerBand > darkest.g + 25 && lowerBand > at(1), `column ${x}: lighter lower band`);
    }
  });
});

describe('application icon', () => {
  const png = read('native/icons/icon.png');
  const image = decode(png);

  test('is a 256 x 256 RGBA PNG with only IHDR, IDAT and IEND', () => {
    assert.deepEqual(chunks(png).map((c) => c.type), ['IHDR', 'IDAT', 'IEND']);
    assert.deepEqual([image.width, image.height], [256, 256]);
  });

  test('is a white rounded square with a grey pipe lying diagonally', () => {
    const visible = [];
    for (let x = 0; x < 256; x++) if (image.pixel(x, 0)[3] > 0) visible.push(x);
    assert.ok(Math.abs(visible[0] - 54) <= 2 && Math.abs(visible[visible.length - 1] - 199) <= 3, `top row ${visible[0]}..${visible.at(-1)}`);
    for (const [x, y] of [[0, 0], [255, 0], [0, 255], [255, 255]]) assert.equal(image.pixel(x, y)[3], 0, `corner ${x},${y}`);
    for (const [x, y] of [[128, 3], [3, 128], [252, 128], [128, 252], [60, 60], [200, 200], [40, 128]]) {
      assert.deepEqual(image.pixel(x, y), [255, 255, 255, 255], `white at ${x},${y}`);
    }
    for (let i = 0; i <= 10; i++) {
      const x = Math.round(44 + (211 - 44) * (0.05 + 0.09 * i));
      const y = Math.round(207 + (41 - 207) * (0.05 + 0.09 * i));
      const [r, g, b, a] = image.pixel(x, y);
      assert.ok(a === 255 && r === g && g === b && r < 225, `pipe at ${x},${y}: ${[r, g, b, a]}`);
    }
  });

  test('derived sizes and containers carry the same picture', () => {
    const sizes = [['native/icons/32x32.png', 32], ['native/icons/128x128.png', 128], ['native/icons/128x128@2x.png', 256]];
    for (const [rel, size] of sizes) {
      const d = decode(read(rel));
      assert.deepEqual([d.width, d.height], [size, size], rel);
      // The middle of the pipe is grey at every size.
      const [r, , , a] = d.pixel(Math.round(size * 0.5), Math.round(size * 0.485));
      assert.ok(a === 255 && r < 225, `${rel} shows the pipe`);
    }
    assert.ok(decode(read('native/icons/128x128@2x.png')).pixels.equals(image.pixels));

    const ico = read('native/icons/icon.ico');
    assert.deepEqual([ico.readUInt16LE(0), ico.readUInt16LE(2), ico.readUInt16LE(4)], [0, 1, 1]);
    assert.deepEqual([ico[6], ico[7], ico[8], ico[9], ico.readUInt16LE(10), ico.readUInt16LE(12)], [0, 0, 0, 0, 1, 32]);
    assert.equal(ico.readUInt32LE(14), png.length);
    assert.equal(ico.readUInt32LE(18), 22);
    assert.ok(ico.subarray(22).equals(png));

    const icns = read('native/icons/icon.icns');
    assert.equal(icns.toString('latin1', 0, 4), 'icns');
    assert.equal(icns.readUInt32BE(4), icns.length);
    const entries = {};
    for (let at = 8; at < icns.length;) {
      const length = icns.readUInt32BE(at + 4);
      entries[icns.toString('latin1', at, at + 4)] = decode(icns.subarray(at + 8, at + length)).width;
      at += length;
    }
    assert.deepEqual(entries, { icp5: 32, ic07: 128, ic08: 256, ic13: 256 });
  });
});

describe('clang sound', () => {
  const mp3 = read('src/tolvik-metal-pipe-falling-sound.mp3');
  const BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320];

  test('starts with an ID3v2.4 tag holding one TSSE frame', () => {
    assert.equal(mp3.toString('latin1', 0, 3), 'ID3');
    assert.deepEqual([mp3[3], mp3[4], mp3[5]], [4, 0, 0]);
    const syncsafe = (at) => (mp3[at] << 21) | (mp3[at + 1] << 14) | (mp3[at + 2] << 7) | mp3[at + 3];
    const size = syncsafe(6);
    assert.equal(mp3.toString('latin1', 10, 14), 'TSSE');
    const frameSize = syncsafe(14);
    assert.equal(mp3[20], 3, 'UTF-8 text');
    assert.equal(mp3[20 + frameSize - 1], 0, 'terminating zero');
    assert.ok(mp3.subarray(20 + frameSize, 10 + size).every((b) => b === 0), 'only padding after the frame');
    assert.equal(mp3[10 + size], 0xff, 'audio right after the tag');
    assert.notEqual(mp3.toString('latin1', mp3.length - 128, mp3.length - 125), 'TAG');
  });

  test('is an Info frame and about 3.2 s of 128 kbit/s joint-stereo MPEG-1 Layer III at 44.1 kHz', () => {
    const tagEnd = 10 + ((mp3[6] << 21) | (mp3[7] << 14) | (mp3[8] << 7) | mp3[9]);
    const frames = [];
    for (let at = tagEnd; at < mp3.length;) {
      const h = mp3.readUInt32BE(at);
      assert.equal(h >>> 21, 0x7ff, `frame sync at ${at}`);
      const header = {
        version: (h >>> 19) & 3, layer: (h >>> 17) & 3, noCrc: (h >>> 16) & 1,
        bitrate: BITRATES[(h >>> 12) & 15], rate: (h >>> 10) & 3, mode: (h >>> 6) & 3,
      };
      frames.push({ at, header });
      at += Math.floor((144 * header.bitrate * 1000) / 44100) + ((h >>> 9) & 1);
      assert.ok(at <= mp3.length, 'the last frame ends at the end of the file');
    }
    const [info, ...audio] = frames;
    assert.equal(mp3.toString('latin1', info.at + 36, info.at + 40), 'Info');
    assert.equal(mp3.readUInt32BE(info.at + 40), 15, 'frames, bytes, seek table and quality present');
    assert.equal(mp3.readUInt32BE(info.at + 44), audio.length);
    assert.equal(mp3.readUInt32BE(info.at + 48), mp3.length - tagEnd);
    const lame = info.at + 36 + 120;
    const delay = (mp3[lame + 21] << 4) | (mp3[lame + 22] >> 4);
    const padding = ((mp3[lame + 22] & 15) << 8) | mp3[lame + 23];
    assert.equal(delay, 576);
    for (const { header } of audio) {
      assert.deepEqual(header, { version: 3, layer: 1, noCrc: 1, bitrate: 128, rate: 0, mode: 1 });
    }
    const seconds = (audio.length * 1152 - delay - padding) / 44100;
    assert.ok(seconds > 3.1 && seconds < 3.3, `${seconds} s`);
  });

  test('decodes to a loud strike that rings down', (t) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorle-clang-'));
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    const wavPath = path.join(dir, 'clang.wav');
    execFileSync('lame', ['--quiet', '--decode', path.join(repoRoot, 'src/tolvik-metal-pipe-falling-sound.mp3'), wavPath]);
    const wav = fs.readFileSync(wavPath);
    const data = wav.indexOf('data') + 8;
    const samples = new Int16Array(wav.buffer.slice(wav.byteOffset + data, wav.byteOffset + wav.length - ((wav.length - data) % 2)));
    const rms = (fromSec, toSec) => {
      let s = 0;
      const a = Math.floor(fromSec * 44100) * 2;
      const b = Math.floor(toSec * 44100) * 2;
      for (let i = a; i < b; i++) s += samples[i] * samples[i];
      return Math.sqrt(s / (b - a)) / 32768;
    };
    const strike = rms(0, 0.15);
    const tail = rms(2.8, 3.1);
    assert.ok(strike > 0.1, `strike RMS ${strike}`);
    assert.ok(tail > 0.001, 'still ringing near the end');
    assert.ok(20 * Math.log10(strike / tail) > 15, 'rings down');
  });
});

describe('logos', () => {
  test('javascript.svg: one line, yellow square and one path of letters', () => {
    const svg = read('src/assets/javascript.svg').toString('latin1');
    assert.ok(!/[\r\n]/.test(svg));
    const root = svg.match(/^<svg [^>]*>/)[0];
    for (const attr of ['width="32"', 'height="32"', 'viewBox="0 0 256 256"', 'preserveAspectRatio="xMidYMid meet"',
      'role="img"', 'aria-hidden="true"']) {
      assert.ok(root.includes(attr), attr);
    }
    const paths = [...svg.matchAll(/<path ([^>]*)\/>/g)].map((m) => m[1]);
    assert.equal(paths.length, 2);
    assert.ok(paths[0].includes('fill="#F7DF1E"') && paths[0].includes('d="M0 0h256v256H0z"'));
    assert.ok(!paths[1].includes('fill='), 'letters in the default fill');
    assert.ok(svg.endsWith('</svg>'));
  });

  test('frelt.svg: six CRLF-ended lines, 206 x 231', () => {
    const svg = read('src/assets/frelt.svg').toString('latin1');
    const lines = svg.split('\r\n');
    assert.equal(lines.length, 7);
    assert.equal(lines[6], '');
    assert.ok(!lines.some((l) => l.includes('\n')));
    assert.ok(/^<svg [^>]*width="206" height="231" viewBox="0 0 206 231"/.test(lines[0]));
    assert.equal(lines[5], '</svg>');
  });
});
