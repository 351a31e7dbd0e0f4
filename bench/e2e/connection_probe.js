// Run ahead of vorle's page by the connection benchmark: times what the page's
// origin serves again and again, once the page has loaded. Reports one JSON
// line to the "report" handler.
//   reload_ms  the page's four files fetched one after the other, bypassing
//              the cache, as a reload asks for them (per round of the four)
//   clone_ms   a clone of the page's sound element, from its making until it
//              can play through (per clone, one after the other)
(function () {
    'use strict';
    const files = ['/index.html', '/matter.min.js', '/metalpipe.png', '/tolvik-metal-pipe-falling-sound.mp3'];
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

    async function reloads(rounds) {
        const start = performance.now();
        for (let i = 0; i < rounds; i++) {
            for (const file of files) {
                await (await fetch(file, { cache: 'no-store' })).arrayBuffer();
            }
        }
        return (performance.now() - start) / rounds;
    }

    function clone(template) {
        return new Promise((resolve) => {
            const sound = template.cloneNode(false);
            sound.volume = 0;
            const done = () => {
                sound.removeAttribute('src');
                sound.load();
                resolve();
            };
            sound.addEventListener('canplaythrough', done, { once: true });
            sound.addEventListener('error', done, { once: true });
            sound.load();
        });
    }

    async function clones(count) {
        const template = document.getElementById('pipeSound');
        const start = performance.now();
        for (let i = 0; i < count; i++) {
            await clone(template);
        }
        return (performance.now() - start) / count;
    }

    window.addEventListener('load', async function () {
        await sleep(1000);
        const result = { reload_ms: await reloads(20), clone_ms: await clones(16) };
        window.webkit.messageHandlers.report.postMessage(JSON.stringify(result));
    });
})();
