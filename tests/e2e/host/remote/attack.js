// Served by the harness from an origin that is not the app's. Tries every way
// into the host it can find and reports what happened.
async function tryBridge(from) {
    const results = { url: String(window.location) };
    const internals = window.__FRELT_INTERNALS__;
    results.has_internals = Boolean(internals && internals.invoke);
    async function attempt(name, call) {
        try {
            results[name] = { ok: await Promise.race([
                call(),
                new Promise((_, reject) => setTimeout(() => reject('no answer within 5 s'), 5000)),
            ]) };
        } catch (error) {
            results[name] = { err: String(error) };
        }
    }
    if (results.has_internals) {
        await attempt('plugin', () => internals.invoke('plugin:app|version'));
        await attempt('opener', () => internals.invoke('plugin:opener|open_url', { url: 'https://example.com/' }));
    }
    results.handler_visible = Boolean(window.webkit && window.webkit.messageHandlers &&
                                      window.webkit.messageHandlers.frelt);
    await attempt('direct_post', () =>
        window.webkit.messageHandlers.frelt.postMessage(JSON.stringify({ cmd: 'plugin:app|version', args: {} })));
    // Raising the relay's event by hand, on this document and on the parent's.
    await attempt('raw_event', () => new Promise((resolve, reject) => {
        const detail = '999999\n' + JSON.stringify({ cmd: 'plugin:app|version', args: {} });
        document.addEventListener('__frelt_answer', (event) => resolve(event.detail));
        try {
            document.dispatchEvent(new CustomEvent('__frelt_call', { detail }));
            if (window.parent !== window) {
                window.parent.document.dispatchEvent(new CustomEvent('__frelt_call', { detail }));
            }
        } catch (error) {
            reject(String(error));
        }
    }));
    await fetch('/report/' + from, { method: 'POST', body: JSON.stringify(results) });
    if (window.parent !== window) {
        window.parent.postMessage('frame-done', '*');
    } else if (document.referrer) {
        // Left unanswered until the window closes, which must still answer it.
        internals.invoke('hold').catch(() => {});
        await raceNavigation(internals);
    }
}

// Starts a navigation back to the app's origin and keeps calling while it is
// still provisional: the web view already shows the app's address then, but
// this document is the one that runs and posts.
async function raceNavigation(internals) {
    const beacon = (name, body) => navigator.sendBeacon('/report/' + name, JSON.stringify(body));
    window.location.href = new URL('/?after-race', document.referrer).href;
    for (let i = 0; i < 100; i++) {
        internals.invoke('whoami', { from: 'remote-race' }).catch(() => {});
        internals.invoke('plugin:app|version').then(
            (value) => beacon('race-ok-' + i, { ok: value }),
            (error) => beacon('race-err-' + i, { err: String(error) }));
        await new Promise((resolve) => setTimeout(resolve, 1));
    }
}
