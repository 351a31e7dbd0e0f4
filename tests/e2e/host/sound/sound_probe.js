// Injected ahead of the vorle page by the sound probe: watches every media
// element the page starts and the page's frame rate, drives the page with
// synthetic clicks as a scenario asks, and reports to the harness.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__;
    const started = [];          // one record per play() call
    const frames = [];           // animation frame times (ms)
    let inPlayMs = 0;            // time the page's thread spent inside play()

    // An optional bound on clones sounding at once, to try out before the page
    // gets one: a clone beyond it is replaced by an element without a source,
    // so no media pipeline is made for it.
    let bound = Infinity;
    let active = 0;
    let skipped = 0;
    let reuse = false;
    const pool = [];
    const cloneNode = Node.prototype.cloneNode;
    Node.prototype.cloneNode = function (deep) {
        if (this.id !== 'pipeSound') {
            return cloneNode.call(this, deep);
        }
        if (active >= bound) {
            // What the page handles for a skipped clang: nothing that plays.
            skipped += 1;
            return {
                skipped: true, volume: 1, currentTime: 0,
                play: () => Promise.resolve(), pause() {}, load() {},
                addEventListener() {}, removeAttribute() {},
            };
        }
        let clone;
        if (reuse && pool.length > 0) {
            // A released clone takes the source again instead of a new element.
            clone = pool.pop();
            clone.setAttribute('src', this.getAttribute('src'));
        } else {
            clone = cloneNode.call(this, deep);
            clone.addEventListener('emptied', () => {
                if (reuse && !clone.hasAttribute('src')) {
                    pool.push(clone);
                }
            });
        }
        active += 1;
        let counted = true;
        const release = () => {
            if (counted) {
                counted = false;
                active -= 1;
            }
        };
        clone.addEventListener('ended', release);
        clone.addEventListener('emptied', release);
        return clone;
    };

    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function () {
        const record = { at: performance.now(), playing: false, ended: false, failed: null };
        started.push(record);
        this.addEventListener('playing', () => { record.playing = true; }, { once: true });
        this.addEventListener('ended', () => { record.ended = true; }, { once: true });
        this.addEventListener('error', () => { record.failed = record.failed || 'error event'; });
        const before = performance.now();
        const promise = play.call(this);
        inPlayMs += performance.now() - before;
        if (promise) {
            promise.catch((error) => { record.failed = record.failed || String(error); });
        }
        return promise;
    };

    function frame(now) {
        frames.push(now);
        requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);

    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

    // The page's engine, caught when the page creates it.
    let engine = null;
    document.addEventListener('DOMContentLoaded', function () {
        const create = Matter.Engine.create;
        Matter.Engine.create = function (...args) {
            engine = create.apply(this, args);
            return engine;
        };
    });

    // One clang through the page's own collision handler: a pipe's first
    // contact with the ground, without the cost of a pile's physics.
    function clang() {
        const pipe = { label: 'pipe', hasHitGround: false, hasTouched: new Set(), velocity: { x: 0, y: 3 } };
        const ground = { label: 'ground' };
        Matter.Events.trigger(engine, 'collisionStart', { pairs: [{ bodyA: pipe, bodyB: ground }] });
    }
    function soundingNow() {
        return started.filter((r) => r.playing && !r.ended).length;
    }
    function fpsBetween(from, to) {
        return frames.filter((t) => t >= from && t < to).length / ((to - from) / 1000);
    }
    function summary(from) {
        const records = started.filter((r) => r.at >= from);
        return {
            clangs: records.length,
            sounded: records.filter((r) => r.playing).length,
            failed: records.filter((r) => r.failed && !r.playing).length,
            failures: [...new Set(records.filter((r) => r.failed).map((r) => r.failed))].slice(0, 5),
            skipped: skipped,
        };
    }

    // Clangs spread evenly over a session.
    async function session(total, seconds) {
        const begin = performance.now();
        for (let i = 0; i < total; i++) {
            const due = begin + (i * seconds * 1000) / total;
            await sleep(Math.max(0, due - performance.now()));
            clang();
        }
        const deadline = performance.now() + 8000;
        while (soundingNow() > 0 && performance.now() < deadline) {
            await sleep(50);
        }
        await sleep(500);
        const result = summary(begin);
        result.seconds = (performance.now() - begin) / 1000;
        result.peak_sounding = peak;
        return result;
    }

    let peak = 0;
    setInterval(() => { peak = Math.max(peak, active); }, 100);

    // A storm: `count` clangs within one second, 30 every 100 ms.
    async function storm(count) {
        await sleep(1500);
        const begin = performance.now();
        const before = fpsBetween(begin - 1000, begin);
        for (let i = 0; i < count; i += 30) {
            for (let j = i; j < Math.min(count, i + 30); j++) {
                clang();
            }
            await sleep(100);
        }
        const issuedIn = (performance.now() - begin) / 1000;
        await sleep(40000);
        const timeline = [];
        for (let t = 0; t < 40; t += 1) {
            timeline.push(Math.round(fpsBetween(begin + t * 1000, begin + (t + 1) * 1000)));
        }
        // Recovered: the first second from which the rate stays at 50 or more.
        let recovered = null;
        for (let t = 0; t < timeline.length; t++) {
            if (timeline.slice(t).every((fps) => fps >= 50)) {
                recovered = t;
                break;
            }
        }
        const result = summary(begin);
        Object.assign(result, {
            fps_before: Math.round(before), fps_timeline: timeline, recovered_after_s: recovered,
            issued_in_s: issuedIn, ms_inside_play: Math.round(inPlayMs), peak_sounding: peak,
        });
        return result;
    }

    // Progress every five seconds, so a run that stalls still tells how far it got.
    function progress(harness) {
        const since = performance.now();
        let tick = 0;
        setInterval(() => {
            tick += 1;
            const now = performance.now();
            const body = Object.assign(summary(since), {
                t: Math.round((now - since) / 1000), active: active,
                fps_last_5s: Math.round(fpsBetween(now - 5000, now)),
            });
            fetch(harness + '/report/progress-' + tick, {
                method: 'POST', mode: 'no-cors', body: JSON.stringify(body),
            });
        }, 5000);
    }

    document.addEventListener('DOMContentLoaded', async function () {
        const harness = await internals.invoke('harness_url');
        progress(harness);
        const scenario = await internals.invoke('e2e_setting', { name: 'FRELT_E2E_SOUND' });
        const [kind, a, b, limit] = scenario.split(':');
        if (limit && !Number.isNaN(Number(limit))) {
            bound = Number(limit);
        }
        reuse = scenario.includes(':pool');
        await sleep(1000);
        if (scenario.endsWith(':gcloop')) {
            // Short-lived garbage every two seconds, so the engine collects often.
            setInterval(() => {
                let sink = 0;
                for (let i = 0; i < 30; i++) {
                    sink += new Array(1000000).fill(i).length;
                }
                window.__probeSink = sink;
            }, 2000);
        }
        const result = kind === 'storm' ? await storm(Number(a)) : await session(Number(a), Number(b));
        if (scenario.endsWith(':gc')) {
            // Enough short-lived garbage to make the engine collect.
            await sleep(8000);
            let sink = 0;
            for (let i = 0; i < 60; i++) {
                sink += new Array(1000000).fill(i).length;
                await sleep(20);
            }
            result.garbage = sink;
            await sleep(8000);
        }
        result.scenario = scenario;
        await fetch(harness + '/report/sound', { method: 'POST', mode: 'no-cors', body: JSON.stringify(result) });
    });
})();
