// Page benchmark: prints figures, asserts nothing.
//
// 1. Engine step time with 50, 200 and 500 pipes in a pile: while the pile
//    settles and once it rests, with the share of each step spent in the
//    page's own collision handler (clone creation included).
// 2. A clear with 0, 3, 10 and 32 clangs sounding: the handler's time.
// 3. Sound storms with the engine and renderer running: 300 first landings
//    raised within one second on the page's ground (every one must start a
//    clone), and a real pile of 300 pipes dropped within one second. For each:
//    clones started, clones that began playing, frames per second.
//
// 4. Catching up after a slow frame: the slowest run of k steps in a row while
//    a pile of 50, 300 and 1000 pipes settles and rests, for the steps that
//    frame gaps of 83, 125, 200 and 250 ms owe (12, 8, 5 and 4 frames a
//    second), as a share of the gap it stands for: below 1, catching up takes
//    less script time than the frame's own budget, so it cannot spiral.
//
// Usage: node bench/page/bench.mjs [steps|clear|storms|catchup]   (one part only; same
// server choice as the page tests)

import { pageHelpers, setup } from '../../tests/page/harness.mjs';

const STEP_MS = 1000 / 60;
const part = process.argv[2];
const runs = (name) => !part || part === name;
const env = await setup();
const fmt = (n, digits = 3) => Number(n).toFixed(digits);

// A brick pile of n pipes, made with real left clicks while the runner is stopped.
async function pile(page, n, width, height) {
  const perRow = Math.floor((width - 60) / 145);
  for (let i = 0; i < n; i++) {
    const row = Math.floor(i / perRow);
    const col = i % perRow;
    const x = 30 + 72 + col * 145 + (row % 2) * 20;
    const y = height - 9 - row * 18.2;
    await page.mouse.click(x, Math.round(y));
  }
}

async function stepBench(n) {
  const width = 7400;
  const height = 1000;
  const { page, context } = await env.open({ viewport: { width, height }, paused: true });
  await page.evaluate(pageHelpers);
  await pile(page, n, width, height);
  const result = await page.evaluate(([stepMs]) => {
    const probe = window.__probe;
    const measure = (steps) => {
      const before = probe.handlerMs.collisionStart || 0;
      const calls = probe.handlerCalls.collisionStart || 0;
      const plays = probe.plays.length;
      const playMs = probe.playMs;
      const start = performance.now();
      for (let i = 0; i < steps; i++) Matter.Engine.update(probe.engine, stepMs);
      const total = performance.now() - start;
      return {
        stepMs: total / steps,
        handlerShare: ((probe.handlerMs.collisionStart || 0) - before) / total,
        playShare: (probe.playMs - playMs) / total,
        events: (probe.handlerCalls.collisionStart || 0) - calls,
        clones: probe.plays.length - plays,
      };
    };
    const settling = measure(240);
    measure(1200);
    const resting = measure(600);
    const moving = probe.pipes().filter((p) => Math.hypot(p.velocity.x, p.velocity.y) > 0.05).length;
    return { settling, resting, moving, pipes: probe.pipes().length };
  }, [STEP_MS]);
  await context.close();
  return result;
}

// The slowest run of `k` consecutive steps, for each k, over 4 s of a
// settling and 10 s of a resting pile of n pipes.
async function catchupBench(n, runs) {
  const width = 7400;
  const height = 1000;
  const { page, context } = await env.open({ viewport: { width, height }, paused: true });
  await page.evaluate(pageHelpers);
  await pile(page, n, width, height);
  const result = await page.evaluate(([stepMs, ks]) => {
    const probe = window.__probe;
    const times = [];
    for (let i = 0; i < 840; i++) {
      const start = performance.now();
      Matter.Engine.update(probe.engine, stepMs);
      times.push(performance.now() - start);
    }
    const worst = {};
    for (const k of ks) {
      let sum = times.slice(0, k).reduce((a, b) => a + b, 0);
      let most = sum;
      for (let i = k; i < times.length; i++) {
        sum += times[i] - times[i - k];
        most = Math.max(most, sum);
      }
      worst[k] = most;
    }
    const sorted = [...times].sort((a, b) => a - b);
    return { worst, median: sorted[Math.floor(sorted.length / 2)], slowest: sorted.at(-1), pipes: probe.pipes().length };
  }, [STEP_MS, runs]);
  await context.close();
  return result;
}

// Counts frames from now on; returns the page-side start time.
const startFrameCount = (page) => page.evaluate(() => {
  const probe = window.__probe;
  probe.frames = [];
  const frame = (t) => { probe.frames.push(t); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  return performance.now();
});

const stormFigures = (page, start) => page.evaluate((t0) => {
  const probe = window.__probe;
  const fps = (from, to) => probe.frames.filter((t) => t >= t0 + from && t < t0 + to).length / ((to - from) / 1000);
  let worstGap = 0;
  for (let i = 1; i < probe.frames.length; i++) worstGap = Math.max(worstGap, probe.frames[i] - probe.frames[i - 1]);
  const times = probe.plays.map((p) => p.at);
  return {
    clones: probe.plays.length,
    playing: probe.playing.length,
    clonesSpanMs: times.length ? Math.max(...times) - Math.min(...times) : 0,
    fpsDuring: fps(0, 1500),
    fpsAfter: fps(3000, 6000),
    worstGapMs: worstGap,
  };
}, start);

// 300 first ground contacts raised on the running page, five per frame for
// one second, for pipes that are not in the world (so the physics load stays
// that of 50 resting pipes and every contact is a first landing).
async function craftedStorm() {
  const width = 1600;
  const height = 900;
  const { page, context } = await env.open({ viewport: { width, height } });
  await page.evaluate(pageHelpers);
  for (let i = 0; i < 50; i++) await page.mouse.click(80 + (i % 10) * 145, height - 9 - Math.floor(i / 10) * 18);
  await page.waitForTimeout(1500);
  await page.evaluate(() => {
    const probe = window.__probe;
    probe.plays.length = 0;
    probe.playing.length = 0;
  });
  const start = await startFrameCount(page);
  await page.evaluate(() => new Promise((resolve) => {
    const probe = window.__probe;
    const ground = probe.boundary('ground');
    let sent = 0;
    let nextId = 1e6;
    const tick = () => {
      const pairs = [];
      for (let i = 0; i < 5 && sent < 300; i++, sent++) {
        const pipe = { id: nextId++, label: 'pipe', hasHitGround: false, hasTouched: new Set(), velocity: { x: 0, y: 8 } };
        pairs.push(i % 2 ? { bodyA: ground, bodyB: pipe } : { bodyA: pipe, bodyB: ground });
      }
      Matter.Events.trigger(probe.engine, 'collisionStart', { pairs });
      if (sent < 300) requestAnimationFrame(tick); else resolve();
    };
    requestAnimationFrame(tick);
  }));
  await page.waitForTimeout(6000);
  const figures = await stormFigures(page, start);
  await context.close();
  return figures;
}

// 300 pipes dropped by real clicks within a second, in a loose grid that
// collapses into a pile.
async function pileStorm() {
  const width = 1600;
  const height = 900;
  const { page, context } = await env.open({ viewport: { width, height } });
  await page.evaluate(pageHelpers);
  const start = await startFrameCount(page);
  const clickStart = Date.now();
  for (let i = 0; i < 300; i++) {
    const row = Math.floor(i / 10);
    const col = i % 10;
    await page.mouse.click(85 + col * 150 + (row % 3) * 10, height - 20 - row * 28);
  }
  const clickSeconds = (Date.now() - clickStart) / 1000;
  await page.waitForTimeout(6000);
  const figures = await stormFigures(page, start);
  const landed = await page.evaluate(() => window.__probe.pipes().filter((p) => p.hasHitGround).length);
  await context.close();
  return { clickSeconds, landed, ...figures };
}

// A right click's handler with n clangs sounding, in rounds of fresh pages:
// its time, the longest frame gap in the second after it, and whether it kept
// its meaning (every clone paused at once and rewound soon after, a later
// clang sounds).
async function clearBench(n, rounds) {
  const results = [];
  for (let round = 0; round < rounds; round++) {
    const { page, context } = await env.open({ paused: true });
    await page.evaluate(pageHelpers);
    results.push(await page.evaluate(async (count) => {
      const probe = window.__probe;
      const ground = probe.boundary('ground');
      const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
      const landing = (id) => ({ bodyA: { id, label: 'pipe', hasHitGround: false, hasTouched: new Set(), velocity: { x: 0, y: 5 } }, bodyB: ground });
      const pairs = [];
      for (let i = 0; i < count; i++) pairs.push(landing(1e6 + i));
      Matter.Events.trigger(probe.engine, 'collisionStart', { pairs });
      const waitFrom = performance.now();
      while (probe.playing.length < count && performance.now() - waitFrom < 5000) await sleep(20);
      const sounding = probe.clones.filter((c) => !c.paused).length;
      const frames = [];
      let watching = true;
      const frame = (t) => { frames.push(t); if (watching) requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
      await sleep(100);
      const start = performance.now();
      window.dispatchEvent(new MouseEvent('contextmenu', { cancelable: true, bubbles: true }));
      const ms = performance.now() - start;
      const stopped = probe.clones.every((c) => c.paused);
      await sleep(1000);
      const rewound = probe.clones.every((c) => c.paused && c.currentTime === 0);
      watching = false;
      let worstGap = 0;
      for (let i = 1; i < frames.length; i++) {
        if (frames[i] >= start - 20) worstGap = Math.max(worstGap, frames[i] - frames[i - 1]);
      }
      const playingBefore = probe.playing.length;
      const clonesBefore = probe.clones.length;
      Matter.Events.trigger(probe.engine, 'collisionStart', { pairs: [landing(2e6)] });
      const later = probe.plays.at(-1).element;
      const laterFrom = performance.now();
      // A clone taken again raises no second first 'playing' in the probe; watch it directly.
      const laterPlays = () => !later.paused && later.currentTime > 0;
      while (!laterPlays() && performance.now() - laterFrom < 5000) await sleep(20);
      return { sounding, ms, worstGap, stopped: stopped && rewound, laterSounds: laterPlays(), reused: probe.clones.length === clonesBefore, playingBefore };
    }, n));
    await context.close();
  }
  results.sort((a, b) => a.ms - b.ms);
  return {
    sounding: Math.min(...results.map((r) => r.sounding)),
    median: results[Math.floor(results.length / 2)].ms,
    worst: results.at(-1).ms,
    worstGap: Math.max(...results.map((r) => r.worstGap)),
    kept: results.every((r) => r.stopped && r.laterSounds),
  };
}

try {
  console.log(`page benchmark (${env.server.kind} server, Chromium ${await env.browser.version()}, headless)`);
  console.log('');
  if (runs('steps')) {
  console.log('engine step time, pipes in a brick pile (Engine.update at 1/60 s; handler = the page\'s collisionStart listener)');
  console.log('(handler includes starting clones; "in play()" is the part of it spent inside the browser\'s play())');
  console.log('pipes | settling 4 s: ms/step  handler  in play()  clones | at rest 10 s: ms/step  handler  events | moving');
  for (const n of [50, 200, 500]) {
    const r = await stepBench(n);
    console.log(`${String(r.pipes).padStart(5)} | ${fmt(r.settling.stepMs).padStart(21)}  ${(fmt(100 * r.settling.handlerShare, 2) + '%').padStart(7)}  ${(fmt(100 * r.settling.playShare, 2) + '%').padStart(9)}  ${String(r.settling.clones).padStart(6)} | ${fmt(r.resting.stepMs).padStart(20)}  ${(fmt(100 * r.resting.handlerShare, 2) + '%').padStart(7)}  ${String(r.resting.events).padStart(6)} | ${r.moving}`);
  }
  console.log('');
  }
  if (runs('clear')) {
  console.log('clear (the right-click handler) with clangs sounding, 5 fresh pages each; budget one frame, 16 ms');
  console.log('sounding | handler median  worst | longest frame gap within 1 s | stopped at once, rewound, later clang sounds');
  for (const n of [0, 3, 10, 32]) {
    const r = await clearBench(n, 5);
    console.log(`${String(r.sounding).padStart(8)} | ${(fmt(r.median, 1) + ' ms').padStart(14)}  ${(fmt(r.worst, 1) + ' ms').padStart(8)} | ${(fmt(r.worstGap, 1) + ' ms').padStart(28)} | ${r.kept ? 'yes' : 'NO'}${n === 32 ? `   under 16 ms: ${r.worst < 16 ? 'yes' : 'NO'}` : ''}`);
  }
  console.log('');
  }
  if (runs('storms')) {
  const c = await craftedStorm();
  console.log('sound storm A: 300 first landings within one second (50 pipes resting, engine and renderer running)');
  console.log(`  clones started ${c.clones} of 300 over ${fmt(c.clonesSpanMs, 0)} ms; began playing ${c.playing}: every clone started: ${c.clones === 300 && c.playing === 300 ? 'yes' : 'no'}`);
  console.log(`  frames per second ${fmt(c.fpsDuring, 1)} in the first 1.5 s, ${fmt(c.fpsAfter, 1)} from 3 to 6 s; worst frame gap ${fmt(c.worstGapMs, 1)} ms`);
  const p = await pileStorm();
  console.log(`sound storm B: 300 pipes dropped by clicks in ${fmt(p.clickSeconds, 2)} s, collapsing into a pile`);
  console.log(`  ${p.landed} reached the ground; clones started ${p.clones} over ${fmt(p.clonesSpanMs, 0)} ms; began playing ${p.playing}`);
  console.log(`  frames per second ${fmt(p.fpsDuring, 1)} in the first 1.5 s, ${fmt(p.fpsAfter, 1)} from 3 to 6 s; worst frame gap ${fmt(p.worstGapMs, 1)} ms`);
  }
  if (runs('catchup')) {
  const gaps = [1000 / 12, 1000 / 8, 1000 / 5, 250];
  const ks = gaps.map((gap) => Math.ceil(gap / STEP_MS));
  console.log('catching up after a frame gap: the slowest run of the steps it owes, over 4 s settling and 10 s at rest');
  console.log(`pipes | ms/step median  slowest | ${gaps.map((g, i) => `${fmt(g, 0)} ms gap (${ks[i]} steps): ms, share of the gap`).join(' | ')}`);
  for (const n of [50, 300, 1000]) {
    const r = await catchupBench(n, ks);
    const cells = gaps.map((g, i) => `${fmt(r.worst[ks[i]], 1)} ms, ${fmt(r.worst[ks[i]] / g, 3)}`.padStart(22));
    console.log(`${String(r.pipes).padStart(5)} | ${fmt(r.median).padStart(14)}  ${fmt(r.slowest).padStart(7)} | ${cells.join(' | ')}`);
  }
  console.log('');
  }
} finally {
  await env.close();
}
