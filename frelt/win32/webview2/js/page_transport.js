// The page's end of the command bridge on the Windows web view. A call leaves
// as one posted web message "ID\nMESSAGE"; the host answers with one posted
// message "ID\nKIND\nPAYLOAD" (KIND is "reply", "bytes" or "error"). The host
// hears only the top frame, so in any other frame a call is answered with an
// error at once.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__ || {};
    if (!window.__FRELT_INTERNALS__) {
        Object.defineProperty(window, '__FRELT_INTERNALS__', { value: internals });
    }
    if (internals.transport) {
        return;
    }

    const webview = window.chrome && window.chrome.webview;
    const inTopFrame = window === window.top;
    const pending = new Map();
    let nextId = 1;

    if (inTopFrame && webview) {
        webview.addEventListener('message', function (event) {
            const data = event.data;
            if (typeof data !== 'string') {
                return;
            }
            const first = data.indexOf('\n');
            const second = data.indexOf('\n', first + 1);
            if (first < 0 || second < 0) {
                return;
            }
            const id = Number(data.slice(0, first));
            const resolve = pending.get(id);
            if (resolve) {
                pending.delete(id);
                resolve({ kind: data.slice(first + 1, second), payload: data.slice(second + 1) });
            }
        });
    }

    Object.defineProperty(internals, 'transport', {
        value: function (messageText) {
            if (!inTopFrame || !webview) {
                return Promise.resolve({
                    kind: 'error',
                    payload: 'the command bridge is only available to the main frame',
                });
            }
            const id = nextId++;
            return new Promise(function (resolve) {
                pending.set(id, resolve);
                webview.postMessage(id + '\n' + String(messageText));
            });
        },
    });
})();
