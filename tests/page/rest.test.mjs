// Coming to rest: pipes that lie still sleep, so a settled pile neither moves,
// nor is drawn, nor clangs; what wakes them, and what their sleep must not
// change (a contact that held is no new contact; a moved boundary is felt).

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { pageHelpers, setup } from './harness.mjs';

let env;
before(async () => { env = await setup(); });
after(async () => { await env?.close(); });

// Rows of pipes that touch the ground and one another from the start.
async function brickPile(page, count, width = 800, height = 600) {
  const perRow = Math.floor((width - 60) / 145);
  for (let i = 0; i < count; i++) {
    const row = Math.floor(i / perRow);
    const col = i % perRow;
    await page.mouse.click(30 + 72 + col * 145 + (row % 2) * 20, Math.round(height - 9 - row * 18.2));
  }
}

const allAsleep = (page) => page.waitForFunction(
  () => window.__probe.pipes().every((p) => p.isSleeping), null, { timeout: 20000 });

async function open(options) {
  const opened = await env.open(options);
  await opened.page.evaluate(pageHelpers);
  return opened;
}

describe('rest', () => {
  test('a settled pile stops: no pipe moves, the canvas is not drawn, nothing clangs', async () => {
    const { page, context } = await open();
    await brickPile(page, 30);
    await allAsleep(page);
    const before = await page.evaluate(() => {
      const probe = window.__probe;
      probe.drawings = 0;
      const world = Matter.Render.world;
      Matter.Render.world = function () {
        probe.drawings += 1;
        return world.apply(this, arguments);
      };
      return { plays: probe.plays.length, at: probe.pipes().map((p) => [p.position.x, p.position.y, p.angle]) };
    });
    await page.waitForTimeout(2000);
    const after = await page.evaluate(() => ({
      plays: window.__probe.plays.length,
      drawings: window.__probe.drawings,
      at: window.__probe.pipes().map((p) => [p.position.x, p.position.y, p.angle]),
    }));
    assert.equal(after.plays, before.plays);
    assert.equal(after.drawings, 0);
    assert.deepEqual(after.at, before.at);
    await context.close();
  });

  test('a pipe dropped on a sleeping pile wakes it, lands and clangs by the rules', async () => {
    const { page, context } = await open();
    await brickPile(page, 10);
    await allAsleep(page);
    const plays = await page.evaluate(() => window.__probe.plays.length);
    await page.mouse.click(300, 300);
    await page.waitForFunction(() => window.__probe.pipes().some((p) => !p.isSleeping && p.hasTouched.size === 0));
    // It lands on the pile: one clang with the pipe it hits first.
    await page.waitForFunction((n) => window.__probe.plays.length > n, plays, { timeout: 10000 });
    const landed = await page.evaluate(() => {
      const pipes = window.__probe.pipes();
      return pipes[pipes.length - 1].hasTouched.size;
    });
    assert.ok(landed >= 1);
    await allAsleep(page);
    await context.close();
  });

  test('contacts that held while both sides slept do not begin again when they wake', async () => {
    const { page, context } = await open();
    await brickPile(page, 10);
    await allAsleep(page);
    // Forget what the pile has sounded, so that a contact taken for a new one
    // would sound (every awake pipe reads at least one step of gravity, 0.28).
    const woken = await page.evaluate(() => new Promise((resolve) => {
      const probe = window.__probe;
      const pipes = probe.pipes();
      for (const p of pipes) p.hasTouched.clear();
      const plays = probe.plays.length;
      for (const p of pipes) Matter.Sleeping.set(p, false);
      let frames = 10;
      const next = () => {
        if (--frames > 0) {
          requestAnimationFrame(next);
          return;
        }
        resolve({ plays: probe.plays.length - plays, touched: pipes.filter((p) => p.hasTouched.size > 0).length });
      };
      requestAnimationFrame(next);
    }));
    assert.deepEqual(woken, { plays: 0, touched: 0 });
    await context.close();
  });

  test('a sleeping pile feels the ground move away when the window grows taller', async () => {
    const { page, context } = await open({ viewport: { width: 800, height: 500 } });
    await brickPile(page, 5, 800, 500);
    await allAsleep(page);
    await page.setViewportSize({ width: 800, height: 640 });
    await page.waitForFunction(() => {
      const pipes = window.__probe.pipes();
      return pipes.every((p) => Math.abs(p.position.y - (640 - 9)) < 1.5);
    }, null, { timeout: 10000 });
    await context.close();
  });
});
