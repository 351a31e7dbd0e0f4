// The page document as a file, as served, and as the browser builds it.

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { setup } from './harness.mjs';
import { repoRoot } from './server.mjs';

const indexPath = path.join(repoRoot, 'src', 'index.html');
const enginePath = path.join(repoRoot, 'node_modules', 'matter-js', 'build', 'matter.min.js');
const html = fs.readFileSync(indexPath, 'latin1');

describe('index.html as text', () => {
  test('is plain ASCII with CRLF line ends only', () => {
    assert.ok(!/[^\x00-\x7f]/.test(html), 'non-ASCII byte');
    assert.ok(!/[^\r]\n/.test(html) && !/\r[^\n]/.test(html), 'a line end that is not CRLF');
    assert.ok(html.endsWith('\r\n'));
  });

  test('has the parts of the document in order', () => {
    const marks = [
      /^<!DOCTYPE html>\r\n/i,
      /<html lang="en">/,
      /<head>/,
      /<meta charset="UTF-8">/,
      /<meta name="viewport" content="width=device-width, initial-scale=1\.0">/,
      /<title>Pelmora<\/title>/,
      /<style>/,
      /<\/head>/,
      /<body>/,
      /<audio id="pipeSound" src="\.\/tolvik-metal-pipe-falling-sound\.mp3" preload="auto"><\/audio>/,
      /<script src="\.\/matter\.min\.js" integrity="sha384-[A-Za-z0-9+/=]+" crossorigin="anonymous"><\/script>/,
      /<script>\r\n\s*document\.addEventListener\('DOMContentLoaded', function \(\) \{\r\n\s*const \{ Engine, Render, Runner, World, Bodies, Events, Body \} = Matter;/,
      /<\/body>\r\n<\/html>\r\n$/,
    ];
    let from = 0;
    for (const mark of marks) {
      const m = mark.exec(html.slice(from));
      assert.ok(m, `missing or out of order: ${mark}`);
      from += m.index + m[0].length;
    }
    assert.equal((html.match(/<script/g) || []).length, 2);
    assert.ok(!/\b(async|defer)\b/.test(html.match(/<script src[^>]*>/)[0]));
    assert.ok(!/<audio[^>]*\b(controls|autoplay|loop)\b/.test(html));
  });

  test('style sheet holds exactly the two rules', () => {
    const css = html.match(/<style>([\s\S]*?)<\/style>/)[1];
    const rules = [...css.matchAll(/([^{}]+)\{([^}]*)\}/g)].map(([, sel, body]) => [
      sel.trim(),
      body.split(/\r\n/).map((s) => s.trim()).filter(Boolean),
    ]);
    assert.deepEqual(rules, [
      ['body, html', ['margin: 0;', 'padding: 0;', 'overflow: hidden;', 'background-color: #ffffff;',
        'width: 100%;', 'height: 100%;', '-webkit-user-select: none;', 'user-select: none;',
        '-webkit-user-drag: none;']],
      ['canvas', ['display: block;', 'height: 100%;']],
    ]);
  });

  test('integrity digest is that of the installed engine build', () => {
    const lock = JSON.parse(fs.readFileSync(path.join(repoRoot, 'package-lock.json'), 'utf8'));
    assert.equal(lock.packages['node_modules/matter-js'].version, '0.19.0');
    const digest = 'sha384-' + crypto.createHash('sha384').update(fs.readFileSync(enginePath)).digest('base64');
    assert.equal(html.match(/integrity="([^"]+)"/)[1], digest);
  });
});

describe('page in the browser', () => {
  let env;
  before(async () => { env = await setup(); });
  after(async () => { await env?.close(); });

  test('files are served as they are in the tree', async () => {
    const expected = [
      ['/', 'src/index.html'],
      ['/index.html', 'src/index.html'],
      ['/matter.min.js', 'node_modules/matter-js/build/matter.min.js'],
      ['/metalpipe.png', 'src/metalpipe.png'],
      ['/tolvik-metal-pipe-falling-sound.mp3', 'src/tolvik-metal-pipe-falling-sound.mp3'],
      ['/main.js', 'src/main.js'],
      ['/styles.css', 'src/styles.css'],
      ['/assets/javascript.svg', 'src/assets/javascript.svg'],
      ['/assets/frelt.svg', 'src/assets/frelt.svg'],
    ];
    const { page, context } = await env.open({ instrumented: false });
    for (const [url, file] of expected) {
      const bytes = await page.evaluate(async (u) => {
        const r = await fetch(u);
        return { status: r.status, body: Array.from(new Uint8Array(await r.arrayBuffer())) };
      }, url);
      assert.equal(bytes.status, 200, url);
      assert.ok(Buffer.from(bytes.body).equals(fs.readFileSync(path.join(repoRoot, file))), `${url} differs from ${file}`);
    }
    await context.close();
  });

  test('builds a full-window white world and defines no globals of its own', async () => {
    const { page, context, errors } = await env.open({ instrumented: false, viewport: { width: 640, height: 480 } });
    const state = await page.evaluate(() => {
      const canvas = document.querySelector('canvas');
      const body = getComputedStyle(document.body);
      const blank = document.createElement('iframe');
      document.documentElement.appendChild(blank);
      const ownGlobals = Object.keys(window).filter((k) => !(k in blank.contentWindow) && k !== '0');
      blank.remove();
      return {
        title: document.title,
        children: [...document.body.children].map((e) => e.tagName),
        canvas: [canvas.width, canvas.height, canvas.getBoundingClientRect().toJSON()],
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        background: body.backgroundColor,
        ownGlobals,
        audio: (() => {
          const a = document.getElementById('pipeSound');
          return { paused: a.paused, preload: a.preload, volume: a.volume, src: a.getAttribute('src') };
        })(),
      };
    });
    assert.equal(state.title, 'Pelmora');
    assert.deepEqual(state.children, ['AUDIO', 'SCRIPT', 'SCRIPT', 'CANVAS']);
    assert.deepEqual(state.canvas.slice(0, 2), [640, 480]);
    assert.deepEqual([state.canvas[2].x, state.canvas[2].y, state.canvas[2].width, state.canvas[2].height], [0, 0, 640, 480]);
    assert.deepEqual(state.scroll, [640, 480]);
    assert.equal(state.background, 'rgb(255, 255, 255)');
    assert.deepEqual(state.ownGlobals, ['Matter']);
    assert.deepEqual(state.audio, { paused: true, preload: 'auto', volume: 1, src: './tolvik-metal-pipe-falling-sound.mp3' });
    const pixel = await page.screenshot({ clip: { x: 300, y: 200, width: 1, height: 1 } });
    assert.ok(pixel.length > 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('an engine build that fails its digest leaves a blank page that reacts to nothing', async () => {
    const context = await env.browser.newContext({ viewport: { width: 400, height: 300 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const tampered = Buffer.concat([fs.readFileSync(enginePath), Buffer.from('\n// changed\n')]);
    await page.route('**/matter.min.js', (route) => route.fulfill({
      status: 200,
      headers: { 'Content-Type': 'text/javascript', 'Access-Control-Allow-Origin': '*' },
      body: tampered,
    }));
    await page.goto(env.server.origin + '/', { waitUntil: 'load' });
    await page.evaluate(() => {
      window.addEventListener('contextmenu', (e) => { window.lastMenuPrevented = e.defaultPrevented; });
    });
    await page.mouse.click(200, 150);
    await page.mouse.click(200, 150, { button: 'right' });
    const state = await page.evaluate(() => ({
      matter: typeof window.Matter,
      canvases: document.querySelectorAll('canvas').length,
      prevented: window.lastMenuPrevented,
    }));
    assert.deepEqual(state, { matter: 'undefined', canvases: 0, prevented: false });
    assert.ok(errors.some((m) => /Matter/.test(m)), `expected a reference error, got ${errors}`);
    await context.close();
  });
});
