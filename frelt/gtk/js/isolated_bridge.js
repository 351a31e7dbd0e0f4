// The command bridge's own script world, injected into the top frame only. The
// message handler is registered for this world alone, so neither the page's
// world nor any frame can post to it; this script relays calls that the page
// world raises as DOM events on the document, and raises the answers the same
// way.
(function () {
    'use strict';
    const handler = window.webkit.messageHandlers.frelt;

    // A call arrives as "ID\nMESSAGE"; its answer leaves as "ID\nKIND\nPAYLOAD".
    function answer(id, kind, payload) {
        const detail = id + '\n' + kind + '\n' + payload;
        document.dispatchEvent(new CustomEvent('__frelt_answer', { detail: detail }));
    }

    document.addEventListener('__frelt_call', function (event) {
        const detail = event.detail;
        if (typeof detail !== 'string') {
            return;
        }
        const split = detail.indexOf('\n');
        const id = split > 0 ? detail.slice(0, split) : '';
        if (!/^[0-9]+$/.test(id)) {
            return;
        }
        handler.postMessage(detail.slice(split + 1)).then(
            // The host answers "R" + reply, "B" + bytes in base64 or "E" + error text.
            function (result) {
                const kind = { R: 'reply', B: 'bytes' }[result[0]] || 'error';
                answer(id, kind, result.slice(1));
            },
            function (error) {
                answer(id, 'error', String(error && error.message ? error.message : error));
            },
        );
    });
})();
