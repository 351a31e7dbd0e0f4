// Collision sounds: the three contact rules, the clones and their lifecycle.
// Most cases raise crafted collision-start events on the captured engine with
// its runner stopped, so that only the crafted contacts happen.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { pageHelpers, setup } from './harness.mjs';

let env;
before(async () => { env = await setup(); });
after(async () => { await env?.close(); });

// A paused page with pipes at the given points; resolves to { page, context, ids, ... }.
async function withPipes(points, options = {}) {
  const opened = await env.open({ paused: true, ...options });
  await opened.page.evaluate(pageHelpers);
  for (const [x, y] of points) await opened.page.mouse.click(x, y);
  const ids = await opened.page.evaluate(() => window.__probe.pipes().map((p) => p.id));
  return { ...opened, ids };
}

// Raises one event with the given pairs and returns how many clones it started.
async function collide(page, pairs) {
  return page.evaluate((p) => {
    const before = window.__probe.plays.length;
    window.__probe.collide(p);
    return window.__probe.plays.length - before;
  }, pairs);
}

const speed = (page, id, x, y) => page.evaluate(([i, a, b]) => window.__probe.setSpeed(i, a, b), [id, x, y]);
const fields = (page, id) => page.evaluate((i) => {
  const p = window.__probe.byId(i);
  return { hasHitGround: p.hasHitGround, touched: [...p.hasTouched] };
}, id);

describe('ground', () => {
  for (const order of ['pipe first', 'ground first']) {
    test(`first ground contact sounds once whatever the speed (${order})`, async () => {
      const { page, context, ids, errors } = await withPipes([[200, 200], [500, 200]]);
      const pair = (id) => (order === 'pipe first' ? [id, 'ground'] : ['ground', id]);
      await speed(page, ids[1], 0, 12);
      assert.equal(await collide(page, [pair(ids[0])]), 1, 'slow landing');
      assert.deepEqual(await fields(page, ids[0]), { hasHitGround: true, touched: [] });
      assert.equal(await collide(page, [pair(ids[0])]), 0, 'second landing');
      await speed(page, ids[0], 0, 12);
      assert.equal(await collide(page, [pair(ids[0])]), 0, 'fast later landing');
      assert.equal(await collide(page, [pair(ids[1])]), 1, 'other pipe, fast');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('pipe against pipe', () => {
  // Velocities of the first and second pipe, and whether their first contact sounds.
  const cases = [
    [[0, 0], [0, 0], false],
    [[0.2, 0], [0, 0.2], false],
    [[0, 0], [0, -0.2], false],
    [[0.2000001, 0], [0, 0], true],
    [[0, 0], [0, 0.2000001], true],
    [[0.15, 0.15], [0, 0], true],     // the norm counts, not each component
    [[0.14, 0.14], [0.14, 0.14], false],
    [[3, 4], [-3, -4], true],
  ];
  for (const [[ax, ay], [bx, by], sounds] of cases) {
    test(`velocities (${ax}, ${ay}) and (${bx}, ${by}): ${sounds ? 'sounds once, recorded both ways' : 'silent and unrecorded'}`, async () => {
      const { page, context, ids } = await withPipes([[200, 200], [400, 200]]);
      await speed(page, ids[0], ax, ay);
      await speed(page, ids[1], bx, by);
      assert.equal(await collide(page, [[ids[0], ids[1]]]), sounds ? 1 : 0);
      assert.deepEqual(await fields(page, ids[0]), { hasHitGround: false, touched: sounds ? [ids[1]] : [] });
      assert.deepEqual(await fields(page, ids[1]), { hasHitGround: false, touched: sounds ? [ids[0]] : [] });
      await speed(page, ids[0], 5, 0);
      assert.equal(await collide(page, [[ids[1], ids[0]]]), sounds ? 0 : 1, 'a later fast contact, the other way round');
      assert.equal(await collide(page, [[ids[0], ids[1]]]), 0, 'never a second time');
      await context.close();
    });
  }

  test('the memory is per pair: a third pipe still sounds with both', async () => {
    const { page, context, ids } = await withPipes([[150, 200], [350, 200], [550, 200]]);
    for (const id of ids) await speed(page, id, 1, 0);
    assert.equal(await collide(page, [[ids[0], ids[1]]]), 1);
    assert.equal(await collide(page, [[ids[2], ids[0]], [ids[1], ids[2]], [ids[0], ids[1]]]), 2);
    assert.deepEqual((await fields(page, ids[2])).touched.sort(), [ids[0], ids[1]].sort());
    await context.close();
  });
});

describe('walls and ceiling', () => {
  for (const wall of ['ceiling', 'leftWall', 'rightWall']) {
    test(`${wall}: silent at 1.5, sounds above it on every strike, records nothing`, async () => {
      const { page, context, ids } = await withPipes([[300, 300]]);
      await speed(page, ids[0], -1.5, 0);
      assert.equal(await collide(page, [[ids[0], wall]]), 0);
      assert.equal(await collide(page, [[wall, ids[0]]]), 0);
      await speed(page, ids[0], 0, 1.5000001);
      assert.equal(await collide(page, [[ids[0], wall]]), 1);
      assert.equal(await collide(page, [[wall, ids[0]]]), 1);
      assert.equal(await collide(page, [[ids[0], wall]]), 1);
      assert.deepEqual(await fields(page, ids[0]), { hasHitGround: false, touched: [] });
      await context.close();
    });
  }

  test('pairs without a pipe are skipped', async () => {
    const { page, context, errors } = await withPipes([]);
    assert.equal(await collide(page, [['ground', 'leftWall'], ['ceiling', 'rightWall']]), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('clones', () => {
  test('every sounding pair of one event starts its own clone at volume 0.3, outside the document', async () => {
    const { page, context, ids } = await withPipes([[100, 100], [250, 100], [400, 100], [550, 100]]);
    await speed(page, ids[3], 2, 0);
    const started = await collide(page, [[ids[0], 'ground'], ['ground', ids[1]], [ids[2], 'ground'], [ids[3], 'rightWall']]);
    assert.equal(started, 4);
    const plays = await page.evaluate(() => {
      const template = document.getElementById('pipeSound');
      return {
        plays: window.__probe.plays.map((p) => ({ volume: p.volume, src: p.src, inDocument: p.inDocument })),
        distinct: new Set(window.__probe.plays.map((p) => p.element)).size,
        templatePlayed: window.__probe.clones.includes(template),
        template: { volume: template.volume, src: template.src },
        audioElements: document.querySelectorAll('audio').length,
      };
    });
    assert.equal(plays.distinct, 4);
    assert.equal(plays.templatePlayed, false);
    assert.equal(plays.audioElements, 1);
    assert.equal(plays.template.volume, 1);
    for (const p of plays.plays) assert.deepEqual(p, { volume: 0.3, src: plays.template.src, inDocument: false });
    await context.close();
  });

  test('pipes landing in the same engine step start several clones in that step', async () => {
    const { page, context } = await withPipes([[120, 300], [320, 300], [520, 300]]);
    await page.evaluate(() => {
      const probe = window.__probe;
      probe.events = [];
      Matter.Events.on(probe.engine, 'collisionStart', (e) => {
        probe.events.push({ step: probe.engine.timing.timestamp, labels: e.pairs.map((p) => [p.bodyA.label, p.bodyB.label].sort().join('/')) });
      });
      probe.step(200);
    });
    const result = await page.evaluate(() => {
      const probe = window.__probe;
      const landing = probe.events.find((e) => e.labels.filter((l) => l === 'ground/pipe').length === 3);
      return {
        landing,
        playsInThatStep: landing ? probe.plays.filter((p) => p.step === landing.step).length : 0,
        total: probe.plays.length,
        landed: probe.pipes().every((p) => p.hasHitGround),
      };
    });
    assert.ok(result.landing, 'the three pipes land together');
    assert.equal(result.playsInThatStep, 3);
    assert.equal(result.total, 3);
    assert.equal(result.landed, true);
    await context.close();
  });

  for (const [name, change] of [
    ['no source', (t) => t.removeAttribute('src')],
    ['the placeholder source', (t) => t.setAttribute('src', 'YOUR_SOUND_SRC_HERE.mp3')],
  ]) {
    test(`with ${name} nothing plays, but contacts are still recorded`, async () => {
      const { page, context, ids, errors, consoleErrors } = await withPipes([[200, 200], [400, 200]]);
      await page.evaluate(`(${change})(document.getElementById('pipeSound'))`);
      await speed(page, ids[0], 1, 0);
      assert.equal(await collide(page, [[ids[0], 'ground'], [ids[0], ids[1]], [ids[1], 'leftWall']]), 0);
      assert.deepEqual(await fields(page, ids[0]), { hasHitGround: true, touched: [ids[1]] });
      assert.deepEqual(await fields(page, ids[1]), { hasHitGround: false, touched: [ids[0]] });
      // Loading the placeholder address fails in the browser; the page itself logs nothing.
      const own = consoleErrors.filter((m) => !/Failed to load resource/.test(m.text()));
      assert.deepEqual([errors, own.map((m) => m.text())], [[], []]);
      await context.close();
    });
  }

  test('a failure while starting a sound is logged and the next pair still handled', async () => {
    const { page, context, ids, errors, consoleErrors } = await withPipes([[200, 200], [400, 200]]);
    await page.evaluate(() => {
      document.getElementById('pipeSound').cloneNode = () => { throw new Error('no clone today'); };
    });
    await collide(page, [[ids[0], 'ground'], ['ground', ids[1]]]);
    assert.deepEqual(await fields(page, ids[1]), { hasHitGround: true, touched: [] });
    const logged = await Promise.all(consoleErrors.map(async (m) => {
      const args = await Promise.all(m.args().map((a) => a.evaluate((v) => (v instanceof Error ? `Error: ${v.message}` : v))));
      return args;
    }));
    assert.deepEqual(logged, [['Error playing sound:', 'Error: no clone today'], ['Error playing sound:', 'Error: no clone today']]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a sound that cannot load is ignored, and its clone is let go at once', async () => {
    const { page, context, ids, errors, consoleErrors } = await withPipes([[200, 200]]);
    const rejections = [];
    page.on('console', (m) => { if (/Uncaught|unhandled/i.test(m.text())) rejections.push(m.text()); });
    await page.evaluate(() => {
      window.__rejected = 0;
      window.addEventListener('unhandledrejection', () => { window.__rejected += 1; });
      document.getElementById('pipeSound').setAttribute('src', './no-such-sound.mp3');
    });
    assert.equal(await collide(page, [[ids[0], 'ground']]), 1);
    // Once it failed, the clone gives up its source (which clears its error).
    await page.waitForFunction(() => window.__probe.released(window.__probe.clones[0]), null, { timeout: 10000 });
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.__rejected), 0);
    // A failed clone no longer counts as sounding (it would hold a place
    // under the bound for good): a clearing finds nothing of it to stop.
    await page.mouse.click(400, 300, { button: 'right' });
    assert.equal(await page.evaluate(() => window.__probe.pauses.includes(window.__probe.clones[0])), false);
    assert.equal(await page.evaluate(() => document.getElementById('pipeSound').getAttribute('src')), './no-such-sound.mp3');
    assert.deepEqual([errors, consoleErrors.filter((m) => !/Failed to load resource/.test(m.text())), rejections], [[], [], []]);
    await context.close();
  });

  // A clone failing while the template holds the sound is the sound output
  // failing (a sound server gone or restarted): the clang is started once
  // more; a failure of that second start, or of a source that cannot load,
  // is not started again.
  test('a clang whose clone fails with a good source is started once more, never twice', async () => {
    const { page, context, ids, errors } = await withPipes([[200, 200], [400, 200], [600, 200]]);
    // The template holds the sound again (it reloads after each failure).
    const loaded = () => page.waitForFunction(() =>
      document.getElementById('pipeSound').readyState >= HTMLMediaElement.HAVE_METADATA);
    // Plays each step starts: a clang, its clone failing, the replay failing.
    const fail = () => page.evaluate(() => {
      const probe = window.__probe;
      const before = probe.plays.length;
      probe.plays.at(-1).element.dispatchEvent(new Event('error'));
      return probe.plays.length - before;
    });
    const steps = [];
    for (const id of ids.slice(0, 2)) {
      await loaded();
      steps.push([await collide(page, [[id, 'ground']]), await fail(), await fail()]);
    }
    await page.evaluate(() => document.getElementById('pipeSound').setAttribute('src', './no-such-sound.mp3'));
    steps.push([await collide(page, [[ids[2], 'ground']]), await fail()]);
    assert.deepEqual(steps, [[1, 1, 0], [1, 1, 0], [1, 0]]);
    // Nothing failed is left sounding.
    assert.equal(await page.evaluate(() => window.__probe.clones.filter((c) => c.hasAttribute('src')).length), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('at most 32 clones sound at once: a clang beyond is skipped, its contact still recorded', async () => {
    const points = Array.from({ length: 40 }, (_, i) => [60 + (i % 8) * 90, 60 + Math.floor(i / 8) * 80]);
    const { page, context, ids, errors } = await withPipes(points);
    assert.equal(await collide(page, ids.map((id) => [id, 'ground'])), 32);
    const landed = await page.evaluate((all) => all.every((id) => window.__probe.byId(id).hasHitGround), ids);
    assert.equal(landed, true, 'every contact is recorded, sounded or not');
    // A clone that ends frees its place for the next clang.
    await page.evaluate(() => window.__probe.clones[0].dispatchEvent(new Event('ended')));
    await page.mouse.click(400, 500);
    const fresh = await page.evaluate(() => window.__probe.pipes().at(-1).id);
    assert.equal(await collide(page, [[fresh, 'ground']]), 1);
    // A clearing frees them all.
    await page.mouse.click(400, 300, { button: 'right' });
    await page.mouse.click(400, 100);
    const again = await page.evaluate(() => window.__probe.pipes().map((p) => p.id));
    assert.equal(await collide(page, [[again[0], 'ground']]), 1);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a clone that ends leaves the list and releases its source', async () => {
    const { page, context, ids, errors } = await withPipes([[200, 200], [400, 200]]);
    await page.evaluate(() => { window.__probe.playbackRate = 8; });
    assert.equal(await collide(page, [[ids[0], 'ground']]), 1);
    // The second clang starts while the first still sounds, so it has a clone of its own.
    await page.evaluate(() => { window.__probe.playbackRate = 0; });
    assert.equal(await collide(page, [[ids[1], 'ground']]), 1);
    await page.waitForFunction(() => window.__probe.ended.length === 1, null, { timeout: 15000 });
    await page.mouse.click(400, 300, { button: 'right' });
    const state = await page.evaluate(() => {
      const [ended, stopped] = window.__probe.clones;
      return {
        endedReleased: window.__probe.released(ended),
        endedPausedByClearing: window.__probe.pauses.includes(ended),
        stoppedPaused: window.__probe.pauses.includes(stopped),
      };
    });
    assert.deepEqual(state, { endedReleased: true, endedPausedByClearing: false, stoppedPaused: true });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('clangs one after another sound through released clones, not one new element each', async () => {
    const { page, context, errors } = await withPipes([[100, 100], [250, 100], [400, 100], [550, 100]]);
    const ids = await page.evaluate(() => window.__probe.pipes().map((p) => p.id));
    await page.evaluate(() => { window.__probe.playbackRate = 16; });
    for (const [i, id] of ids.entries()) {
      assert.equal(await collide(page, [[id, 'ground']]), 1);
      await page.waitForFunction((n) => window.__probe.ended.length === n, i + 1, { timeout: 15000 });
    }
    const state = await page.evaluate(() => ({
      elements: window.__probe.clones.length,
      plays: window.__probe.plays.length,
      srcs: window.__probe.plays.map((p) => p.src.endsWith('/tolvik-metal-pipe-falling-sound.mp3')),
    }));
    assert.deepEqual(state, { elements: 1, plays: 4, srcs: [true, true, true, true] });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a dropped pipe clangs once on landing and not again while it settles', async () => {
    const { page, context, errors } = await withPipes([], { paused: false });
    await page.mouse.click(400, 200);
    await page.waitForFunction(() => window.__probe.pipes()[0].hasHitGround, null, { timeout: 10000 });
    await page.waitForTimeout(1500);
    const state = await page.evaluate(() => ({
      plays: window.__probe.plays.length,
      y: window.__probe.pipes()[0].position.y,
      playing: window.__probe.clones.filter((c) => !c.paused).length,
    }));
    assert.equal(state.plays, 1);
    assert.ok(state.y > 580, `pipe at y ${state.y}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
