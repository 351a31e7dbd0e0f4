// The command bridge's own script world, injected into the top frame only. The
// message handler is registered for this world alone, so neither the page's
// world nor any frame can post to it; this script relays calls that the page
// world raises as DOM events on the document, and raises the answers the same
// way.
(function () {
    'use strict';
    const handler = window.webkit.messageHandlers.frelt;

    function answer(id, kind, payload) {
        const detail = JSON.stringify({ id: id, kind: kind, payload: payload });
        document.dispatchEvent(new CustomEvent('__frelt_answer', { detail: detail }));
    }

    document.addEventListener('__frelt_call', function (event) {
        if (typeof event.detail !== 'string') {
            return;
        }
        let call;
        try {
            call = JSON.parse(event.detail);
        } catch (error) {
            return;
        }
        if (typeof call.id !== 'number' || typeof call.message !== 'string') {
            return;
        }
        handler.postMessage(call.message).then(
            function (result) {
                answer(call.id, result.kind, result.payload);
            },
            function (error) {
                answer(call.id, 'error', String(error && error.message ? error.message : error));
            },
        );
    });
})();
