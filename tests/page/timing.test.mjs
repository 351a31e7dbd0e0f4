// Simulated time against the wall clock: the page's animation frames come
// from a timer at a chosen rate, each frame carrying its own clock, so that
// what the page sees does not depend on how busy the machine is.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameDriver, pageHelpers, setup } from './harness.mjs';

let env;
before(async () => { env = await setup(); });
after(async () => { await env?.close(); });

async function open(intervals) {
  const opened = await env.open({ initScripts: [[frameDriver, intervals]] });
  await opened.page.evaluate(pageHelpers);
  return opened;
}

// Drops a pipe near the top at the end of a frame and resolves to the frame
// time from then until it first touched the ground. A frame stands for the
// time since the one before, so the landing happened that frame's lag behind
// the clock (the simulated time its steps still owe) before the frame's end
// minus the simulated time after the landing step: at 5 frames a second the
// frame itself comes up to 200 ms after it.
const fallTime = (page) => page.evaluate(() => new Promise((resolve) => {
  const driver = window.__frames;
  const probe = window.__probe;
  const timing = probe.engine.timing;
  let spawned = null;
  let landedAt = null;
  Matter.Events.on(probe.engine, 'afterUpdate', () => {
    const pipe = probe.pipes()[0];
    if (landedAt === null && pipe && pipe.hasHitGround) landedAt = timing.timestamp;
  });
  driver.afterFrame = (time) => {
    if (spawned === null) {
      spawned = { time, simulated: timing.timestamp };
      window.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientX: 400, clientY: 30 }));
    } else if (landedAt !== null) {
      driver.afterFrame = null;
      const lag = (time - spawned.time) - (timing.timestamp - spawned.simulated);
      resolve(landedAt - spawned.simulated + lag);
    }
  };
}));

// Simulated time gained in each of the next `count` frames, the first of them
// coming `gap` ms after the one before.
const stepsAfterGap = (page, gap, count) => page.evaluate(([gapMs, n]) => new Promise((resolve) => {
  const driver = window.__frames;
  const timing = window.__probe.engine.timing;
  const gained = [];
  let before = null;
  driver.afterFrame = () => {
    if (before === null) {
      driver.gap = gapMs;
    } else {
      gained.push(timing.timestamp - before);
    }
    before = timing.timestamp;
    if (gained.length === n) {
      driver.afterFrame = null;
      resolve(gained);
    }
  };
}), [gap, count]);

// Frames of a 60 Hz display, early and late by up to half a millisecond.
const jittery60 = [16.2, 17.1, 16.4, 4000 / 60 - 16.2 - 17.1 - 16.4];

describe('simulated time', () => {
  const rates = [
    // A slow machine's frame rates, down to the slowest caught up in full.
    ['5 Hz', [1000 / 5]],
    ['8 Hz', [1000 / 8]],
    ['12 Hz', [1000 / 12]],
    ['30 Hz', [1000 / 30]],
    ['60 Hz', [1000 / 60]],
    ['120 Hz', [1000 / 120]],
    ['144 Hz', [1000 / 144]],
    ['240 Hz', [1000 / 240]],
    // No vsync: uneven frames of about 1.6 to 2.1 ms.
    ['unlocked', [1.6, 1.9, 2.1, 1.7, 1.8, 2.05, 1.65]],
    // A 60 Hz display whose frames come a little early and late.
    ['60 Hz, jittery', jittery60],
  ];

  test('a pipe falls in the same time at every frame rate', async () => {
    const times = {};
    for (const [name, intervals] of rates) {
      const { page, context } = await open(intervals);
      times[name] = await fallTime(page);
      await context.close();
    }
    console.log(`fall times (ms): ${JSON.stringify(times)}`);
    const reference = times['60 Hz'];
    assert.ok(reference > 900 && reference < 1500, `fall time at 60 Hz ${reference} ms`);
    for (const [name, time] of Object.entries(times)) {
      assert.ok(Math.abs(time / reference - 1) <= 0.03,
        `${name}: ${time.toFixed(0)} ms against ${reference.toFixed(0)} ms at 60 Hz (${JSON.stringify(times)})`);
    }
  });

  test('a 60 Hz display gets one step a frame, also when its frames jitter', async () => {
    for (const intervals of [[1000 / 60], jittery60]) {
      const { page, context } = await open(intervals);
      const gained = await stepsAfterGap(page, intervals[0], 30);
      assert.deepEqual(gained.map((ms) => Math.round(ms / (1000 / 60))), Array(30).fill(1), `frames ${intervals}`);
      await context.close();
    }
  });

  test('a slow frame is caught up on in full up to 250 ms, a pause not at all', async () => {
    const step = 1000 / 60;
    const cases = [
      // gap before a frame, steps in that frame and the ones after it (60 Hz)
      [50, [3, 1, 1]],
      [200, [12, 1, 1]],
      [250, [15, 1, 1]],
      [251, [0, 1, 1]],
      [10000, [0, 1, 1]],
    ];
    const { page, context } = await open([step]);
    for (const [gap, steps] of cases) {
      const gained = await stepsAfterGap(page, gap, steps.length);
      assert.deepEqual(gained.map((ms) => Math.round(ms / step)), steps, `after a gap of ${gap} ms`);
    }
    await context.close();
  });

  test('a stopped runner stops the world and a started one carries on without a jump', async () => {
    const step = 1000 / 60;
    const { page, context } = await open([step]);
    await page.evaluate(() => { window.__probe.runner.enabled = false; });
    assert.deepEqual(await stepsAfterGap(page, step, 10), Array(10).fill(0));
    await page.evaluate(() => { window.__probe.runner.enabled = true; });
    const gained = await stepsAfterGap(page, step, 5);
    assert.deepEqual(gained.slice(1).map((ms) => Math.round(ms / step)), [1, 1, 1, 1]);
    assert.ok(gained[0] <= step + 1e-9, `first frame after starting gained ${gained[0]} ms`);
    await context.close();
  });
});
