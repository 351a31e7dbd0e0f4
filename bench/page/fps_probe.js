// Frame rate with many pipes, the same scenario in every program that shows
// vorle's page (injected ahead of the page): drops pipes through the page's
// own mousedown listener, lets them fall, then counts animation frames. At
// 60 frames a second the page steps the engine once per frame, so frames per
// second are steps per second too. Per frame, the time of the engine's step and of the page's
// drawing is measured as well.
(function () {
    'use strict';
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const frames = [];
    const frame = (now) => {
        frames.push(now);
        requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const rate = (from, to) => frames.filter((t) => t >= from && t < to).length / ((to - from) / 1000);

    // `count` pipes over one second, spread over the upper half of the
    // window; frames counted over `seconds` from two seconds after the last.
    window.__fpsRun = async function (count, seconds = 8) {
        while (!document.querySelector('canvas')) {
            await sleep(50);
        }
        const perTick = Math.ceil(count / 20);
        let dropped = 0;
        while (dropped < count) {
            for (let i = 0; i < perTick && dropped < count; i++, dropped++) {
                const x = 80 + ((dropped * 97) % (innerWidth - 160));
                const y = 30 + ((dropped * 37) % Math.max(1, innerHeight / 2));
                window.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientX: x, clientY: y }));
            }
            await sleep(50);
        }
        await sleep(2000);
        // Where a frame's time goes: the engine's step and the page's drawing
        // run in the page's script; the rest of the frame is the browser's
        // painting and compositing (and anything else it does).
        const spent = { step: 0, draw: 0, draws: 0 };
        const timed = (module, name, key) => {
            const real = module[name];
            module[name] = function () {
                const start = performance.now();
                try {
                    return real.apply(this, arguments);
                } finally {
                    spent[key] += performance.now() - start;
                    if (key === 'draw') spent.draws += 1;
                }
            };
            return () => { module[name] = real; };
        };
        const restore = [timed(Matter.Engine, 'update', 'step'), timed(Matter.Render, 'world', 'draw')];
        const begin = performance.now();
        await sleep(seconds * 1000);
        const end = performance.now();
        restore.forEach((undo) => undo());
        const fps = rate(begin, end);
        const frameCount = fps * (end - begin) / 1000;
        return {
            pipes: count, fps,
            step_ms: spent.step / frameCount, draw_ms: spent.draw / frameCount,
            drawn_share: spent.draws / frameCount,
        };
    };

    // Input to frame: for each of the next `count` real left presses, the
    // time from the event (its timeStamp, when the browser took it from the
    // system) to the page's handler, and to the end of the first drawing
    // that shows its pipe. What the compositor and the display add after
    // that is the same page in any browser and is not seen here.
    window.__latencyRun = function (count) {
        return new Promise((resolve) => {
            const rounds = [];
            let waiting = null;
            window.addEventListener('mousedown', (event) => {
                if (event.isTrusted && event.button === 0 && rounds.length < count) {
                    waiting = { toHandler: performance.now() - event.timeStamp, at: event.timeStamp };
                }
            }, true);
            const draw = Matter.Render.world;
            Matter.Render.world = function () {
                const result = draw.apply(this, arguments);
                if (waiting) {
                    rounds.push({ to_handler_ms: waiting.toHandler, to_drawn_ms: performance.now() - waiting.at });
                    waiting = null;
                    if (rounds.length === count) resolve(rounds);
                }
                return result;
            };
        });
    };
})();
