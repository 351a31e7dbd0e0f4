// Injected ahead of the vorle page by the sound probe: watches every media
// element the page starts and the page's frame rate, drives the page as a
// scenario asks, and reports to the harness. Of the clangs it asks for, each
// either starts a clone (which then sounds or is refused) or is skipped by
// the page.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__;
    const started = [];          // one record per play() call
    const frames = [];           // animation frame times (ms)
    let inPlayMs = 0;            // time the page's thread spent inside play()

    // Clangs asked of the page; a clang beyond the page's bound starts nothing.
    let issued = 0;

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
        issued += 1;
        Matter.Events.trigger(engine, 'collisionStart', { pairs: [{ bodyA: pipe, bodyB: ground }] });
    }
    function soundingNow() {
        return started.filter((r) => r.playing && !r.ended).length;
    }
    function fpsBetween(from, to) {
        return frames.filter((t) => t >= from && t < to).length / ((to - from) / 1000);
    }
    function summary(from, issuedBefore) {
        const records = started.filter((r) => r.at >= from);
        return {
            clangs: issued - issuedBefore,
            started: records.length,
            sounded: records.filter((r) => r.playing).length,
            failed: records.filter((r) => r.failed && !r.playing).length,
            failures: [...new Set(records.filter((r) => r.failed).map((r) => r.failed))].slice(0, 5),
            skipped: issued - issuedBefore - records.length,
        };
    }

    // Clangs spread evenly over a session.
    async function session(total, seconds) {
        const begin = performance.now();
        const issuedBefore = issued;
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
        const result = summary(begin, issuedBefore);
        result.seconds = (performance.now() - begin) / 1000;
        result.peak_sounding = peak;
        return result;
    }

    let peak = 0;
    setInterval(() => { peak = Math.max(peak, soundingNow()); }, 100);

    // A storm: `count` clangs within one second, 30 every 100 ms.
    async function storm(count) {
        await sleep(1500);
        const begin = performance.now();
        const issuedBefore = issued;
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
        const result = summary(begin, issuedBefore);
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
            const body = Object.assign(summary(since, 0), {
                t: Math.round((now - since) / 1000), sounding: soundingNow(),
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
        const [kind, a, b] = scenario.split(':');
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
        let result;
        if (kind === 'fps') {
            result = await window.__fpsRun(Number(a));
        } else if (kind === 'latency') {
            fetch(harness + '/report/latency-ready', { method: 'POST', mode: 'no-cors', body: '{}' });
            result = { rounds: await window.__latencyRun(Number(a)) };
        } else if (kind === 'storm') {
            result = await storm(Number(a));
        } else {
            result = await session(Number(a), Number(b));
        }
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
