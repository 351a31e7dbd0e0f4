// The page world's end of the command bridge. The message handler lives in a
// separate script world that only the top frame has; this script hands each
// message to it through DOM events on the document and resolves the call's
// promise when the answer comes back the same way. In any other frame there is
// nobody to hand it to, so a call is answered with an error at once.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__ || {};
    if (!window.__FRELT_INTERNALS__) {
        Object.defineProperty(window, '__FRELT_INTERNALS__', { value: internals });
    }
    if (internals.transport) {
        return;
    }

    const inTopFrame = window === window.top;
    const pending = new Map();
    let nextId = 1;

    if (inTopFrame) {
        // An answer is "ID\nKIND\nPAYLOAD"; the payload may hold line breaks.
        document.addEventListener('__frelt_answer', function (event) {
            const detail = event.detail;
            if (typeof detail !== 'string') {
                return;
            }
            const first = detail.indexOf('\n');
            const second = detail.indexOf('\n', first + 1);
            if (first < 0 || second < 0) {
                return;
            }
            const id = Number(detail.slice(0, first));
            const resolve = pending.get(id);
            if (resolve) {
                pending.delete(id);
                resolve({ kind: detail.slice(first + 1, second), payload: detail.slice(second + 1) });
            }
        });
    }

    Object.defineProperty(internals, 'transport', {
        value: function (messageText) {
            if (!inTopFrame) {
                return Promise.resolve({
                    kind: 'error',
                    payload: 'the command bridge is only available to the main frame',
                });
            }
            const id = nextId++;
            return new Promise(function (resolve) {
                pending.set(id, resolve);
                // A call is "ID\nMESSAGE".
                const call = id + '\n' + String(messageText);
                document.dispatchEvent(new CustomEvent('__frelt_call', { detail: call }));
            });
        },
    });
})();
