// The world: boundaries and their resizing, spawning pipes, clearing.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameDriver, pageHelpers, setup } from './harness.mjs';

let env;
before(async () => { env = await setup(); });
after(async () => { await env?.close(); });

async function open(options) {
  const opened = await env.open(options);
  await opened.page.evaluate(pageHelpers);
  return opened;
}

// Reads the four boundary bodies and compares them with where they belong
// for the current viewport.
async function boundaries(page) {
  return page.evaluate(() => {
    const probe = window.__probe;
    const W = window.innerWidth;
    const H = window.innerHeight;
    const table = {
      ground: [W / 2, H + 10, W, 20],
      ceiling: [W / 2, -10, W, 20],
      leftWall: [-10, H / 2, 20, H],
      rightWall: [W + 10, H / 2, 20, H],
    };
    const statics = probe.bodies().filter((b) => b.isStatic);
    const off = [];
    for (const [label, [x, y, w, h]] of Object.entries(table)) {
      const b = probe.boundary(label);
      const corners = [[x - w / 2, y - h / 2], [x + w / 2, y - h / 2], [x + w / 2, y + h / 2], [x - w / 2, y + h / 2]];
      const verticesOk = b.vertices.length === 4 && b.vertices.every((v, i) =>
        Math.abs(v.x - corners[i][0]) < 1e-6 && Math.abs(v.y - corners[i][1]) < 1e-6);
      if (!verticesOk || Math.abs(b.position.x - x) > 1e-6 || Math.abs(b.position.y - y) > 1e-6) {
        off.push({ label, position: b.position, vertices: b.vertices.map((v) => [v.x, v.y]), expected: corners });
      }
      if (!b.isStatic || b.render.visible !== false || b.inverseMass !== 0) off.push({ label, notStaticOrVisible: true });
    }
    return {
      off,
      ids: statics.map((b) => [b.label, b.id]),
      canvas: [probe.render.canvas.width, probe.render.canvas.height],
      options: [probe.render.options.width, probe.render.options.height],
      viewport: [W, H],
    };
  });
}

describe('boundaries', () => {
  test('are four static invisible bodies added in one call, in table order', async () => {
    const { page, context } = await open({ paused: true });
    const first = await page.evaluate(() => window.__probe.added[0].map((id) => window.__probe.byId(id).label));
    assert.deepEqual(first, ['ground', 'ceiling', 'leftWall', 'rightWall']);
    const state = await boundaries(page);
    assert.deepEqual(state.off, []);
    assert.equal(state.ids.length, 4);
    const options = await page.evaluate(() => {
      const o = window.__probe.render.options;
      return [o.width, o.height, o.background, o.wireframes];
    });
    assert.deepEqual(options, [800, 600, '#ffffff', false]);
    await context.close();
  });

  test('follow every resize with the same four bodies; a pipe inside them stays put', async () => {
    const { page, context } = await open();
    const before = await boundaries(page);
    await page.mouse.click(150, 100);
    await page.evaluate(() => { window.__probe.runner.enabled = false; });
    const pipeBefore = await page.evaluate(() => ({ ...window.__probe.pipes()[0].position }));
    // Registered after the page's own listener, so it runs after it.
    await page.evaluate(() => {
      window.__resized = [];
      window.addEventListener('resize', () => window.__resized.push([innerWidth, innerHeight]));
    });
    for (const size of [[1024, 700], [320, 480], [321, 239], [1280, 720], [800, 600]]) {
      await page.setViewportSize({ width: size[0], height: size[1] });
      await page.waitForFunction(([w, h]) => window.__resized.some(([a, b]) => a === w && b === h), size);
      const state = await boundaries(page);
      assert.deepEqual(state.off, [], `after resizing to ${size}`);
      assert.deepEqual(state.ids, before.ids, 'boundaries replaced');
      assert.deepEqual(state.canvas, size);
      assert.deepEqual(state.options, size);
    }
    // The throw-away outlines never entered the world.
    const counts = await page.evaluate(() => [window.__probe.bodies().length, window.__probe.added.length]);
    assert.deepEqual(counts, [5, 2]);
    assert.deepEqual(await page.evaluate(() => ({ ...window.__probe.pipes()[0].position })), pipeBefore);
    await context.close();
  });

  // Frames from a timer, so that the world sees the same frames however busy
  // the machine is: a fast display, and a slow page taking several steps a frame.
  for (const [name, interval] of [['60 Hz', 1000 / 60], ['12 Hz', 1000 / 12]]) {
    test(`every pipe stays inside the walls through shrinking and growing the window (${name})`, async () => {
      const { page, context, errors } = await open({ initScripts: [[frameDriver, [interval]]] });
      await page.evaluate(() => {
        // Where each pipe's outline reaches past the walls by more than `slack`
        // (its bounds are stretched by its velocity).
        window.__outside = (slack) => window.__probe.pipes().filter((p) => {
          const o = Matter.Bounds.create(p.vertices);
          return o.min.x < -slack || o.max.x > innerWidth + slack || o.min.y < -slack || o.max.y > innerHeight + slack;
        }).map((p) => [p.position.x, p.position.y, p.angle]);
        // Counts the frames since any pipe last moved.
        window.__calm = 0;
        window.__frames.afterFrame = () => {
          const still = window.__probe.pipes().every((p) => Math.hypot(p.velocity.x, p.velocity.y) < 0.2 &&
            Math.abs(p.angularVelocity) < 0.002);
          window.__calm = still ? window.__calm + 1 : 0;
        };
      });
      // Settled: a whole second of simulated time with every pipe at rest.
      const settled = () => page.waitForFunction((frames) => window.__calm >= frames,
        Math.ceil(1000 / interval), { timeout: 60000 });
      for (const x of [100, 300, 500, 700]) await page.mouse.click(x, 500);
      await settled();
      // Registered after the page's own listener, so it sees the world as the
      // resize left it, before the next step.
      await page.evaluate(() => {
        window.__resized = [];
        window.addEventListener('resize', () => {
          window.__resized.push([innerWidth, innerHeight, window.__outside(1)]);
          window.__calm = 0;
        });
      });
      for (const [width, height] of [[300, 200], [800, 600], [800, 580], [250, 120], [1000, 700]]) {
        await page.setViewportSize({ width, height });
        const atOnce = await page.waitForFunction(([w, h]) =>
          window.__resized.find(([a, b]) => a === w && b === h), [width, height]);
        assert.deepEqual((await atOnce.jsonValue())[2], [], `pipes outside ${width}x${height} at once`);
        await settled();
        // A pipe at rest under others may sink a little into the floor.
        assert.deepEqual(await page.evaluate(() => window.__outside(3)), [],
          `pipes outside ${width}x${height}, settled`);
        assert.equal(await page.evaluate(() => window.__probe.pipes().length), 4);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a falling pipe the moved floor leaves below it is put at rest on the floor, not above it', async () => {
    const { page, context } = await open({ paused: true });
    await page.mouse.click(150, 500);
    // Falling fast, its bounds stretched by its speed as after an engine step.
    await page.evaluate(() => {
      const pipe = window.__probe.pipes()[0];
      Matter.Body.setVelocity(pipe, { x: 0, y: 8 });
      Matter.Body.setPosition(pipe, { ...pipe.position });
      window.__resized = 0;
      window.addEventListener('resize', () => { window.__resized += 1; });
    });
    await page.setViewportSize({ width: 300, height: 200 });
    await page.waitForFunction(() => window.__resized > 0 && window.innerHeight === 200);
    const [bottom, speed] = await page.evaluate(() => {
      const pipe = window.__probe.pipes()[0];
      return [Matter.Bounds.create(pipe.vertices).max.y, Math.hypot(pipe.velocity.x, pipe.velocity.y)];
    });
    assert.ok(Math.abs(bottom - 200) <= 1, `pipe's underside at ${bottom}`);
    assert.equal(speed, 0);
    await context.close();
  });

  test('a pipe dropped on a narrowed world lands on the moved ground', async () => {
    const { page, context } = await open({ viewport: { width: 900, height: 700 } });
    await page.evaluate(() => {
      window.__resized = 0;
      window.addEventListener('resize', () => { window.__resized += 1; });
    });
    await page.setViewportSize({ width: 500, height: 400 });
    await page.waitForFunction(() => window.__resized > 0 && window.innerHeight === 400);
    await page.mouse.click(250, 100);
    await page.waitForFunction(() => {
      const p = window.__probe.pipes()[0];
      return p.hasHitGround && Math.hypot(p.velocity.x, p.velocity.y) < 0.05;
    }, null, { timeout: 10000 });
    const y = await page.evaluate(() => window.__probe.pipes()[0].position.y);
    assert.ok(Math.abs(y - (400 - 9)) < 1.5, `pipe rests at y ${y}`);
    await context.close();
  });
});

describe('spawning', () => {
  test('a left press adds exactly one level pipe at the pointer with its own fields', async () => {
    const { page, context } = await open({ paused: true });
    await page.mouse.click(123, 234);
    await page.mouse.click(456, 345);
    const pipes = await page.evaluate(() => {
      const probe = window.__probe;
      const [a, b] = probe.pipes();
      const describe = (p) => ({
        position: [p.position.x, p.position.y],
        size: [p.bounds.max.x - p.bounds.min.x, p.bounds.max.y - p.bounds.min.y],
        angle: p.angle,
        speed: Math.hypot(p.velocity.x, p.velocity.y),
        isStatic: p.isStatic,
        friction: p.friction,
        restitution: p.restitution,
        density: p.density,
        hasHitGround: p.hasHitGround,
        hasTouched: p.hasTouched instanceof Set ? p.hasTouched.size : 'not a set',
        sprite: p.render.sprite,
      });
      return {
        pipes: [describe(a), describe(b)],
        sharedSet: a.hasTouched === b.hasTouched,
        adds: probe.added.slice(1).map((ids) => ids.length),
      };
    });
    const sprite = { texture: './metalpipe.png', xScale: 1, yScale: 1, xOffset: 0.5, yOffset: 0.5 };
    const expected = (x, y) => ({
      position: [x, y], size: [141, 18], angle: 0, speed: 0, isStatic: false, friction: 0.5,
      restitution: 0.1, density: 0.005, hasHitGround: false, hasTouched: 0, sprite,
    });
    assert.deepEqual(pipes.pipes, [expected(123, 234), expected(456, 345)]);
    assert.equal(pipes.sharedSet, false);
    assert.deepEqual(pipes.adds, [1, 1]);
    await context.close();
  });

  test('holding the button adds one pipe; middle and right presses add none', async () => {
    const { page, context } = await open({ paused: true });
    await page.mouse.move(300, 300);
    await page.mouse.down();
    await page.waitForTimeout(300);
    await page.mouse.up();
    assert.equal(await page.evaluate(() => window.__probe.pipes().length), 1);
    await page.mouse.click(320, 200, { button: 'middle' });
    assert.equal(await page.evaluate(() => window.__probe.added.length), 2);
    await page.mouse.click(340, 100, { button: 'right' });
    const state = await page.evaluate(() => [window.__probe.added.length, window.__probe.pipes().length]);
    assert.deepEqual(state, [2, 0], 'a right press spawns nothing (and clears)');
    await context.close();
  });
  // A pipe is 141 x 18: one whose outline would reach into a boundary at the
  // pointer starts the least way off, just inside; every other starts on it.
  test('a pipe dropped at an edge or corner starts just inside and stays inside', async () => {
    const cases = [
      // pointer, where the pipe starts (800 x 600)
      [[0, 0], [70.5, 9]],
      [[0, 5], [70.5, 9]],
      [[5, 0], [70.5, 9]],
      [[30, 0], [70.5, 9]],
      [[0, 599], [70.5, 591]],
      [[30, 599], [70.5, 591]],
      [[799, 0], [729.5, 9]],
      [[799, 599], [729.5, 591]],
      [[400, 2], [400, 9]],
      [[3, 300], [70.5, 300]],
      [[797, 300], [729.5, 300]],
      // Touching a boundary or half a pixel from it, and well inside: on the pointer.
      [[71, 9], [71, 9]],
      [[729, 591], [729, 591]],
      [[71, 10], [71, 10]],
      [[400, 300], [400, 300]],
    ];
    const { page, context } = await open({ paused: true });
    const results = await page.evaluate((points) => points.map(([x, y]) => {
      const probe = window.__probe;
      window.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientX: x, clientY: y }));
      const pipe = probe.pipes()[0];
      const start = [pipe.position.x, pipe.position.y];
      // Ten seconds of the world.
      probe.step(600);
      const outline = Matter.Bounds.create(pipe.vertices);
      const end = [outline.min.x, outline.min.y, outline.max.x, outline.max.y].map((v) => Math.round(v));
      window.dispatchEvent(new MouseEvent('contextmenu', { button: 2, clientX: x, clientY: y }));
      return { start, end };
    }), cases.map(([point]) => point));
    cases.forEach(([point, start], i) => {
      const { start: started, end } = results[i];
      assert.deepEqual(started, start, `pipe dropped at ${point}`);
      const [left, top, right, bottom] = end;
      assert.ok(left >= -1 && top >= -1 && right <= 801 && bottom <= 601,
        `pipe dropped at ${point} ends outside: outline ${end}`);
    });
    await context.close();
  });

  test('a pipe dropped on the floor or a floor corner sounds in its first step', async () => {
    const { page, context } = await open({ paused: true });
    const sounded = await page.evaluate((points) => points.map(([x, y]) => {
      const probe = window.__probe;
      const plays = probe.plays.length;
      window.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientX: x, clientY: y }));
      probe.step(1);
      const result = [probe.pipes()[0].hasHitGround, probe.plays.length - plays];
      window.dispatchEvent(new MouseEvent('contextmenu', { button: 2, clientX: x, clientY: y }));
      return result;
    }), [[400, 599], [400, 591], [0, 599], [799, 595]]);
    assert.deepEqual(sounded, Array(4).fill([true, 1]));
    await context.close();
  });
});

describe('clearing', () => {
  // Drops pipes, makes each of them sound once, and returns the clones.
  async function fill(page, points) {
    for (const [x, y] of points) await page.mouse.click(x, y);
    await page.evaluate(() => {
      const probe = window.__probe;
      probe.collide(probe.pipes().filter((p) => !p.hasHitGround).map((p) => [p, 'ground']));
    });
  }

  const ways = [
    ['a right click', async (page) => page.mouse.click(400, 300, { button: 'right' })],
    ['the menu key', async (page) => page.keyboard.press('ContextMenu')],
  ];

  for (const [way, raise] of ways) {
    test(`${way} clears pipes and sounds, keeps the boundaries and shows no menu`, async () => {
      const { page, context, errors } = await open({ paused: true });
      await page.evaluate(() => {
        window.__menus = [];
        window.addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented));
      });
      const boundaryIds = await page.evaluate(() => window.__probe.bodies().map((b) => b.id));
      await fill(page, [[100, 100], [300, 150], [500, 200]]);
      assert.equal(await page.evaluate(() => window.__probe.clones.length), 3);

      await raise(page);
      const cleared = await page.evaluate(() => {
        const probe = window.__probe;
        const template = document.getElementById('pipeSound');
        return {
          menus: window.__menus,
          bodies: probe.bodies().map((b) => b.id),
          paused: probe.clones.map((c) => c.paused),
          templatePaused: probe.pauses.includes(template) && template.paused && template.currentTime === 0,
          templateSrc: template.getAttribute('src'),
          pausesBefore: probe.pauses.length,
        };
      });
      assert.deepEqual(cleared.menus, [true]);
      assert.deepEqual(cleared.bodies, boundaryIds);
      assert.deepEqual(cleared.paused, Array(3).fill(true));
      // ...and they give up their sources, which rewinds them, soon after,
      // without a new clang.
      await page.waitForFunction(() => window.__probe.clones.every((c) =>
        window.__probe.released(c) && c.paused && c.currentTime === 0));
      assert.equal(cleared.templatePaused, true);
      assert.equal(cleared.templateSrc, './tolvik-metal-pipe-falling-sound.mp3');

      // The list was emptied: a second clearing stops only what started since.
      await fill(page, [[200, 100]]);
      await raise(page);
      const second = await page.evaluate((n) => {
        const probe = window.__probe;
        const template = document.getElementById('pipeSound');
        const paused = probe.pauses.slice(n);
        // The sound started since may sound through a released clone again.
        const latest = probe.plays.at(-1).element;
        return {
          oldClonesPausedAgain: probe.clones.filter((c) => c !== latest).some((c) => paused.includes(c)),
          newClonePaused: paused.includes(latest),
          others: paused.filter((e) => e !== template && e !== latest).length,
          pipes: probe.pipes().length,
        };
      }, cleared.pausesBefore);
      assert.deepEqual(second, { oldClonesPausedAgain: false, newClonePaused: true, others: 0, pipes: 0 });
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('clearing an empty world changes nothing and pipes spawned afterwards start afresh', async () => {
    const { page, context, errors } = await open({ paused: true });
    const ids = await page.evaluate(() => window.__probe.bodies().map((b) => b.id));
    await page.mouse.click(400, 300, { button: 'right' });
    await page.mouse.click(400, 300, { button: 'right' });
    assert.deepEqual(await page.evaluate(() => window.__probe.bodies().map((b) => b.id)), ids);
    await page.mouse.click(200, 200);
    const oldId = await page.evaluate(() => window.__probe.pipes()[0].id);
    await page.mouse.click(400, 300, { button: 'right' });
    await page.mouse.click(200, 200);
    const fresh = await page.evaluate(() => {
      const p = window.__probe.pipes()[0];
      return { id: p.id, hasHitGround: p.hasHitGround, touched: p.hasTouched.size };
    });
    assert.notEqual(fresh.id, oldId);
    assert.deepEqual([fresh.hasHitGround, fresh.touched], [false, 0]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('drawing', () => {
  // Counts the renderer's drawings from now on and reads back the canvas.
  function watchDrawing() {
    const probe = window.__probe;
    const world = Matter.Render.world;
    probe.drawings = 0;
    probe.drawTimes = [];
    Matter.Render.world = function (render, time) {
      probe.drawings += 1;
      probe.drawTimes.push(time);
      return world.apply(this, arguments);
    };
    // Where no pipe is drawn the canvas is clear, and its white background shows.
    probe.shown = (x, y) => {
      const [r, g, b, a] = probe.render.canvas.getContext('2d').getImageData(x, y, 1, 1).data;
      return a === 0 || (r === 255 && g === 255 && b === 255) ? 'white' : 'pipe';
    };
  }
  const frames = (page, n) => page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);

  test('the canvas follows every change of the world and is not drawn while nothing changes', async () => {
    const { page, context } = await open({ paused: true });
    await page.evaluate(watchDrawing);
    // A still, empty world is drawn no more.
    await frames(page, 5);
    assert.equal(await page.evaluate(() => window.__probe.drawings), 0);

    // A pipe added while the engine does not step, then moved by hand: the
    // canvas shows it (its sprite included) wherever it is now.
    await page.mouse.click(200, 100);
    await page.waitForFunction(() => window.__probe.shown(200, 100) === 'pipe');
    await page.evaluate(() => Matter.Body.setPosition(window.__probe.pipes()[0], { x: 500, y: 300 }));
    await frames(page, 3);
    assert.deepEqual(await page.evaluate(() => [window.__probe.shown(200, 100), window.__probe.shown(500, 300)]),
      ['white', 'pipe']);

    // A resize wipes the canvas; it is drawn again though nothing moved.
    await page.setViewportSize({ width: 700, height: 500 });
    await page.waitForFunction(() => innerWidth === 700);
    await frames(page, 3);
    assert.equal(await page.evaluate(() => window.__probe.shown(500, 300)), 'pipe');

    // Still again: no drawing.
    const before = await page.evaluate(() => window.__probe.drawings);
    await frames(page, 5);
    assert.equal(await page.evaluate(() => window.__probe.drawings), before);

    // Clearing removes the pipe from the picture.
    await page.mouse.click(100, 100, { button: 'right' });
    await frames(page, 3);
    assert.equal(await page.evaluate(() => window.__probe.shown(500, 300)), 'white');
    await context.close();
  });

  test('a falling pipe is drawn every frame and a resting one stops being drawn', async () => {
    const { page, context } = await open();
    await page.evaluate(watchDrawing);
    await page.mouse.click(400, 100);
    // Once the pipe falls fast, every frame of the fall is drawn, and no frame
    // twice. Frames are told apart by their timestamps, which every callback
    // of one frame shares, so the order of the callbacks within a frame and a
    // busy machine's slow frames do not matter.
    const { frameTimes, drawTimes } = await page.evaluate(() => new Promise((resolve) => {
      const probe = window.__probe;
      const frameTimes = [];
      const next = (time) => {
        const pipe = probe.pipes()[0];
        if (frameTimes.length > 0 || (pipe.velocity.y > 3 && !pipe.hasHitGround)) {
          frameTimes.push(time);
        }
        if (frameTimes.length < 10) {
          requestAnimationFrame(next);
        } else {
          // Read the drawings a frame later, once the tenth frame's own ran.
          requestAnimationFrame(() => resolve({ frameTimes, drawTimes: probe.drawTimes.slice() }));
        }
      };
      requestAnimationFrame(next);
    }));
    for (const time of frameTimes) {
      const drawn = drawTimes.filter((t) => t === time).length;
      assert.equal(drawn, 1, `frame at ${time} of the fall drawn ${drawn} times`);
    }
    await page.waitForFunction(() => {
      const p = window.__probe.pipes()[0];
      return p.hasHitGround && Math.hypot(p.velocity.x, p.velocity.y) < 0.01;
    }, null, { timeout: 10000 });
    await frames(page, 30);
    const settled = await page.evaluate(() => window.__probe.drawings);
    await frames(page, 30);
    assert.equal(await page.evaluate(() => window.__probe.drawings), settled, 'drawn while at rest');
    // The picture is where the pipe is.
    const place = await page.evaluate(() => {
      const p = window.__probe.pipes()[0];
      return window.__probe.shown(Math.round(p.position.x), Math.round(p.position.y));
    });
    assert.equal(place, 'pipe');
    await context.close();
  });

  // Turned pipes are drawn from copies turned in advance; they must look as
  // the sprite turned by the pipe's own angle at its own centre does.
  for (const scale of [1, 1.5]) test(`turned pipes look as their sprite drawn turned at their centre does (device pixel ratio ${scale})`, async () => {
    const { page, context } = await open({ paused: true, deviceScaleFactor: scale });
    // Angles in radians: level, upside down, a hair off level, near a step's
    // edge, steep, and past a whole turn either way.
    const angles = [0, Math.PI, 0.0004, 0.00872, 0.7, 1.5708, 2.9, 4.4, -0.35, 7.1];
    const spots = angles.map((_, i) => [110 + (i % 4) * 190, 90 + Math.floor(i / 4) * 190]);
    for (const [x, y] of spots) await page.mouse.click(x, y);
    await page.waitForFunction(() => {
      const texture = window.__probe.render.textures['./metalpipe.png'];
      return texture && texture.complete && texture.naturalWidth > 0;
    });
    const compare = () => page.evaluate(([angles, scale]) => {
      const probe = window.__probe;
      const canvas = probe.render.canvas;
      const pipes = probe.pipes();
      pipes.forEach((pipe, i) => Matter.Body.setAngle(pipe, angles[i]));
      Matter.Render.world(probe.render, performance.now());
      const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const wanted = document.createElement('canvas');
      wanted.width = canvas.width;
      wanted.height = canvas.height;
      const c = wanted.getContext('2d');
      const texture = probe.render.textures['./metalpipe.png'];
      for (const pipe of pipes) {
        c.setTransform(scale, 0, 0, scale, 0, 0);
        c.translate(pipe.position.x, pipe.position.y);
        c.rotate(pipe.angle);
        c.drawImage(texture, -texture.width / 2, -texture.height / 2);
        c.setTransform(1, 0, 0, 1, 0, 0);
      }
      const expected = c.getImageData(0, 0, wanted.width, wanted.height).data;
      // Pixels that are clearly pipe in one picture and clearly not in the
      // other, and the pipes' areas in both.
      const dark = (data, i) => data[i + 3] > 128 && data[i] < 200;
      let differ = 0;
      let area = 0;
      let areaShown = 0;
      for (let i = 0; i < expected.length; i += 4) {
        const want = dark(expected, i);
        const got = dark(shown, i);
        area += want ? 1 : 0;
        areaShown += got ? 1 : 0;
        differ += want !== got ? 1 : 0;
      }
      return { differ, area, areaShown };
    }, [angles, scale]);
    const first = await compare();
    assert.ok(first.area > angles.length * 1500 * scale * scale, `pipes drawn in the reference: ${first.area} pixels`);
    assert.ok(Math.abs(first.areaShown - first.area) < first.area * 0.03, JSON.stringify(first));
    // Edges may be a pixel off (about 1 % of the area here); a wrong angle,
    // place or scale, or steps of a few degrees, are far more.
    assert.ok(first.differ < first.area * 0.04, JSON.stringify(first));

    // A pipe resting on a rounding edge does not flicker between two places
    // while others move.
    const still = await page.evaluate(() => {
      const probe = window.__probe;
      const [pipe] = probe.pipes();
      const canvas = probe.render.canvas;
      const r = window.devicePixelRatio;
      const picture = () => Array.from(canvas.getContext('2d').getImageData(40 * r, 70 * r, 150 * r, 40 * r).data).join();
      const states = [];
      // Either side of the edge between two device pixels.
      const edge = (Math.round(110 * r) + 0.5) / r;
      for (const x of [edge - 0.05 / r, edge + 0.05 / r, edge - 0.08 / r, edge + 0.08 / r]) {
        Matter.Body.setPosition(pipe, { x, y: 90 });
        Matter.Render.world(probe.render, performance.now());
        states.push(picture());
      }
      return new Set(states).size;
    });
    assert.equal(still, 1);
    await context.close();
  });
});

describe('display scaling', () => {
  // The canvas's backing and CSS sizes, and the pipe at (200, 100) as drawn:
  // its extent in device pixels along the row and the column through its centre.
  const drawnPipe = (page) => page.evaluate(() => {
    const probe = window.__probe;
    const canvas = probe.render.canvas;
    const ratio = window.devicePixelRatio;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const isPipe = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return data[i + 3] > 0 && !(data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255);
    };
    const cx = Math.round(200 * ratio);
    const cy = Math.round(100 * ratio);
    let across = 0;
    for (let x = 0; x < canvas.width; x++) across += isPipe(x, cy);
    let down = 0;
    for (let y = 0; y < canvas.height; y++) down += isPipe(cx, y);
    const box = canvas.getBoundingClientRect();
    return {
      ratio,
      backing: [canvas.width, canvas.height],
      css: [box.width, box.height],
      pipe: probe.pipes().map((p) => [p.position.x, p.position.y]),
      across,
      down,
    };
  });

  for (const ratio of [1, 1.25, 1.5, 2]) {
    test(`at a ratio of ${ratio} the canvas backs every device pixel, and the world stays in CSS pixels`, async () => {
      const { page, context } = await env.open({ paused: true, deviceScaleFactor: ratio });
      await page.evaluate(pageHelpers);
      await page.mouse.click(200, 100);
      await page.waitForFunction(() => window.__probe.render.textures['./metalpipe.png']?.complete);
      await page.waitForFunction(() => {
        const canvas = window.__probe.render.canvas;
        const r = window.devicePixelRatio;
        const [, , , a] = canvas.getContext('2d').getImageData(Math.round(200 * r), Math.round(100 * r), 1, 1).data;
        return a > 0;
      });
      const shown = await drawnPipe(page);
      assert.equal(shown.ratio, ratio);
      assert.deepEqual(shown.backing, [Math.round(800 * ratio), Math.round(600 * ratio)]);
      assert.deepEqual(shown.css, [800, 600]);
      assert.deepEqual(shown.pipe, [[200, 100]]);
      // 141 by 18 CSS pixels, drawn over that many device pixels (the sprite's
      // lightest ends count as white).
      assert.ok(shown.across > 110 * ratio && shown.across <= Math.ceil(141 * ratio) + 1, JSON.stringify(shown));
      assert.ok(shown.down >= 13 * ratio && shown.down <= 16 * ratio, JSON.stringify(shown));
      await context.close();
    });
  }

  test('a change of ratio without a resize gives the canvas its new backing', async () => {
    const { page, context } = await env.open({ paused: true });
    await page.evaluate(pageHelpers);
    await page.mouse.click(200, 100);
    const cdp = await context.newCDPSession(page);
    for (const ratio of [2, 1.5, 1]) {
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 600, deviceScaleFactor: ratio, mobile: false });
      await page.waitForFunction((r) => window.__probe.render.canvas.width === Math.round(800 * r), ratio);
      const shown = await drawnPipe(page);
      assert.deepEqual(shown.backing, [Math.round(800 * ratio), Math.round(600 * ratio)]);
      assert.deepEqual(shown.css, [800, 600]);
      await page.waitForFunction(([r]) => {
        const canvas = window.__probe.render.canvas;
        const [, , , a] = canvas.getContext('2d').getImageData(Math.round(200 * r), Math.round(100 * r), 1, 1).data;
        return a > 0;
      }, [ratio]);
    }
    await context.close();
  });
});

describe('selection and dragging', () => {
  test('select-all, double and triple clicks and drags select and drag nothing; a right click still clears', async () => {
    const { page, context } = await open();
    await page.evaluate(() => {
      window.__drags = 0;
      window.__menus = [];
      window.addEventListener('dragstart', () => { window.__drags += 1; });
      window.addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented));
    });
    const selected = () => page.evaluate(() => {
      const selection = window.getSelection();
      return selection.type === 'Range' ? selection.getRangeAt(0).toString() || 'a range' : '';
    });
    const ways = [
      ['Ctrl+A', () => page.keyboard.press('Control+A')],
      ['a double click', () => page.mouse.dblclick(300, 200)],
      ['a triple click', () => page.mouse.click(500, 200, { clickCount: 3 })],
      ['a drag', async () => {
        await page.mouse.move(200, 150);
        await page.mouse.down();
        await page.mouse.move(600, 450, { steps: 10 });
        await page.mouse.up();
      }],
      ['Ctrl+A after the pipes', () => page.keyboard.press('Control+A')],
    ];
    for (const [way, act] of ways) {
      await act();
      assert.equal(await selected(), '', `${way} selected something`);
    }
    assert.equal(await page.evaluate(() => window.__drags), 0, 'a drag started');
    await page.mouse.click(400, 300, { button: 'right' });
    assert.deepEqual(await page.evaluate(() => [window.__menus, window.__probe.pipes().length]), [[true], 0]);
    await context.close();
  });
});
