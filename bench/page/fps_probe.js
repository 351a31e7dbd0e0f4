// Frame rate with many pipes, the same scenario in every program that shows
// vorle's page (injected ahead of the page): drops pipes through the page's
// own mousedown listener, lets them fall, then counts animation frames. The
// page steps the engine once per frame, so frames per second are steps per
// second too.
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
        const begin = performance.now();
        await sleep(seconds * 1000);
        return { pipes: count, fps: rate(begin, performance.now()) };
    };
})();
