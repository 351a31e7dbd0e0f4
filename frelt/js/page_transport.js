// The page's end of the command bridge, as every backend frames it. A call
// leaves as "ID\nMESSAGE"; its one answer comes back as "ID\nKIND\nPAYLOAD"
// (KIND is "reply", "bytes" or "error"; the payload may hold line breaks).
// Only the top frame is heard by the host, so in any other frame a call is
// answered at once with the host's refusal, which the host's first init
// script leaves on the internals object as `frameRefusal`.
//
// A backend completes this script with its link, in the text injected right
// after it:
//
//   window.__FRELT_INTERNALS__.linkTransport({
//     connected,        // false: the host cannot be reached from this page
//     send(text),       // hands one call to the host
//     listen(handler),  // handler(text) for each answer from the host
//   })
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__ || {};
    if (!window.__FRELT_INTERNALS__) {
        Object.defineProperty(window, '__FRELT_INTERNALS__', { value: internals });
    }
    if (internals.transport || internals.linkTransport) {
        return;
    }

    function linkTransport(link) {
        delete internals.linkTransport;
        const heard = window === window.top && link.connected;
        const pending = new Map();
        let nextId = 1;

        if (heard) {
            link.listen(function (answer) {
                if (typeof answer !== 'string') {
                    return;
                }
                const first = answer.indexOf('\n');
                const second = answer.indexOf('\n', first + 1);
                if (first < 0 || second < 0) {
                    return;
                }
                const id = Number(answer.slice(0, first));
                const resolve = pending.get(id);
                if (resolve) {
                    pending.delete(id);
                    resolve({ kind: answer.slice(first + 1, second), payload: answer.slice(second + 1) });
                }
            });
        }

        Object.defineProperty(internals, 'transport', {
            value: function (messageText) {
                if (!heard) {
                    return Promise.resolve({
                        kind: 'error',
                        payload: internals.frameRefusal,
                    });
                }
                const id = nextId++;
                return new Promise(function (resolve) {
                    pending.set(id, resolve);
                    link.send(id + '\n' + String(messageText));
                });
            },
        });
    }

    Object.defineProperty(internals, 'linkTransport', { value: linkTransport, configurable: true });
})();
