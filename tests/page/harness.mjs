// Browser side of the page tests: one Chromium per test file, one fresh
// browser context per page, and an init script that watches the page only
// through public surfaces (the engine's factory functions and the media
// element's play and pause).

import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from './server.mjs';

// Runs in the page before any of its scripts. The engine assigns the global
// `Matter` when its script runs; a setter catches that moment and wraps the
// factories the page calls, so the engine, renderer, runner and world can be
// read later through the engine's own API.
function instrument() {
  const probe = {
    engine: null,
    render: null,
    runner: null,
    added: [],          // one entry per World.add call: the ids of the bodies added
    clears: 0,
    plays: [],          // one entry per play() call on a media element
    pauses: [],         // the elements on which pause() was called, in order
    clones: [],         // media elements the page played, in order of first play
    ended: [],          // the elements whose 'ended' event has been dispatched
    playing: [],        // the elements whose 'playing' event has been dispatched (first time)
    handlerMs: {},      // time spent in the page's engine event handlers, by event name
    handlerCalls: {},
    playMs: 0,          // time spent inside the browser's play()
  };
  window.__probe = probe;

  const realPlay = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    if (!probe.clones.includes(this)) {
      probe.clones.push(this);
      this.addEventListener('ended', () => probe.ended.push(this));
      this.addEventListener('playing', () => probe.playing.push(this), { once: true });
    }
    probe.plays.push({
      element: this,
      volume: this.volume,
      src: this.src,
      inDocument: this.isConnected,
      step: probe.engine ? probe.engine.timing.timestamp : null,
      at: performance.now(),
    });
    if (probe.playbackRate) this.playbackRate = probe.playbackRate;
    const start = performance.now();
    try {
      return realPlay.apply(this, arguments);
    } finally {
      probe.playMs += performance.now() - start;
    }
  };
  const realPause = HTMLMediaElement.prototype.pause;
  HTMLMediaElement.prototype.pause = function () {
    probe.pauses.push(this);
    return realPause.apply(this, arguments);
  };

  function wrap(Matter) {
    const { Engine, Events, Render, Runner, World } = Matter;
    const on = Events.on;
    Events.on = function (object, names, callback) {
      if (object !== probe.engine) return on.apply(this, arguments);
      const timed = function () {
        const start = performance.now();
        try {
          return callback.apply(this, arguments);
        } finally {
          probe.handlerMs[names] = (probe.handlerMs[names] || 0) + performance.now() - start;
          probe.handlerCalls[names] = (probe.handlerCalls[names] || 0) + 1;
        }
      };
      return on.call(this, object, names, timed);
    };
    const create = Engine.create;
    Engine.create = function () {
      const engine = create.apply(this, arguments);
      probe.engine = engine;
      return engine;
    };
    const renderCreate = Render.create;
    Render.create = function () {
      const render = renderCreate.apply(this, arguments);
      probe.render = render;
      return render;
    };
    const runnerCreate = Runner.create;
    Runner.create = function () {
      const runner = runnerCreate.apply(this, arguments);
      probe.runner = runner;
      return runner;
    };
    const add = World.add;
    World.add = function (world, bodies) {
      probe.added.push([].concat(bodies).map((b) => b.id));
      return add.apply(this, arguments);
    };
    const clear = World.clear;
    World.clear = function () {
      probe.clears += 1;
      return clear.apply(this, arguments);
    };
  }

  let matter;
  Object.defineProperty(window, 'Matter', {
    configurable: true,
    enumerable: true,
    get() { return matter; },
    set(value) {
      matter = value;
      wrap(value);
    },
  });
}

// Debian's chromium, found on PATH (CHROMIUM may name another build).
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium not found on PATH');
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--autoplay-policy=no-user-gesture-required',
      '--host-resolver-rules=MAP main.localhost 127.0.0.1',
    ],
  });
}

// Starts the server and a browser; returns helpers and a close().
export async function setup() {
  const server = await startServer();
  const browser = await launchBrowser();
  return {
    server,
    browser,
    // Opens the page in a fresh context. Options: viewport, instrument (default true),
    // paused (stop the engine's runner once the page is up, for crafted events),
    // deviceScaleFactor, and initScripts ([function, argument] pairs run before
    // the page's own scripts, after the instrumentation).
    async open({ viewport = { width: 800, height: 600 }, instrumented = true, paused = false,
      deviceScaleFactor = 1, initScripts = [] } = {}) {
      const context = await browser.newContext({ viewport, deviceScaleFactor });
      const page = await context.newPage();
      const errors = [];
      const consoleErrors = [];
      page.on('pageerror', (error) => errors.push(error));
      page.on('console', (message) => {
        if (message.type() === 'error') consoleErrors.push(message);
      });
      if (instrumented) await page.addInitScript(instrument);
      for (const [script, arg] of initScripts) await page.addInitScript(script, arg);
      await page.goto(server.origin + '/', { waitUntil: 'load' });
      if (instrumented) {
        await page.waitForFunction(() => window.__probe && window.__probe.runner && document.querySelector('canvas'));
        if (paused) await page.evaluate(() => { window.__probe.runner.enabled = false; });
      }
      return { page, context, errors, consoleErrors };
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Runs in the page before its scripts: animation frames from a timer. Frame k
// is stamped with the sum of the first k intervals (cycled); `gap` makes the
// next interval that long once; `afterFrame` runs after each frame's callbacks.
// The page steps its world on the frame's stamp alone, so the next frame comes
// as soon as the page's event loop is free rather than after the interval
// itself: through a message the page posts itself, as timers set from timers
// are held back to 4 ms each (700 frames of 1.8 ms took 2.8 s).
export function frameDriver(intervals) {
  const driver = { time: 1000, queue: [], gap: null, afterFrame: null };
  window.__frames = driver;
  let next = 0;
  window.requestAnimationFrame = (callback) => {
    driver.queue.push(callback);
    return driver.queue.length;
  };
  window.cancelAnimationFrame = () => {};
  const tick = () => {
    const interval = driver.gap ?? intervals[next++ % intervals.length];
    driver.gap = null;
    driver.time += interval;
    const callbacks = driver.queue;
    driver.queue = [];
    for (const callback of callbacks) callback(driver.time);
    if (driver.afterFrame) driver.afterFrame(driver.time);
    channel.port2.postMessage(null);
  };
  const channel = new MessageChannel();
  channel.port1.onmessage = tick;
  channel.port2.postMessage(null);
}

// Page-side helpers, installed with page.evaluate(pageHelpers) where needed.
export function pageHelpers() {
  const probe = window.__probe;
  const { Composite } = Matter;
  probe.bodies = () => Composite.allBodies(probe.engine.world);
  probe.pipes = () => probe.bodies().filter((b) => b.label === 'pipe');
  probe.boundary = (label) => probe.bodies().find((b) => b.label === label);
  probe.byId = (id) => probe.bodies().find((b) => b.id === id);
  // Raises a collision-start event with the given pairs of bodies (or body ids).
  probe.collide = (pairs) => {
    const body = (b) => (typeof b === 'object' ? b : typeof b === 'number' ? probe.byId(b) : probe.boundary(b));
    Matter.Events.trigger(probe.engine, 'collisionStart', {
      pairs: pairs.map(([a, b]) => ({ bodyA: body(a), bodyB: body(b) })),
    });
  };
  probe.setSpeed = (id, x, y) => {
    const b = probe.byId(id);
    b.velocity.x = x;
    b.velocity.y = y;
  };
  // A media element that has given up its source holds no data and loads nothing.
  probe.released = (el) => !el.hasAttribute('src') && el.readyState === HTMLMediaElement.HAVE_NOTHING &&
    (el.networkState === HTMLMediaElement.NETWORK_EMPTY || el.networkState === HTMLMediaElement.NETWORK_NO_SOURCE);
  probe.step = (n = 1) => {
    for (let i = 0; i < n; i++) Matter.Engine.update(probe.engine, 1000 / 60);
  };
}
