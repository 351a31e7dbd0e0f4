// The command bridge's own script world, injected into the top frame only. The
// message handler is registered for this world alone, so neither the page's
// world nor any frame can post to it; this script relays the texts of calls
// that the page world raises as DOM events on the document, and raises the
// texts of their answers the same way, as they are. The host frames both.
// Each text passes the shell's call gate (frelt/js/call_gate.js, injected
// before this) first: what it refuses never reaches the host.
(function () {
    'use strict';
    const handler = window.webkit.messageHandlers.frelt;
    const gate = window.__FRELT_CALL_GATE__;

    function answer(text) {
        document.dispatchEvent(new CustomEvent('__frelt_answer', { detail: text }));
    }

    document.addEventListener('__frelt_call', function (event) {
        if (typeof event.detail !== 'string') {
            return;
        }
        const admitted = gate.admit(event.detail);
        if (!admitted.release) {
            if (admitted.answer !== null) {
                answer(admitted.answer);
            }
            return;
        }
        // No answer (a text that is no call, a document that is gone) leaves
        // nobody waiting: the host answers every call of the transport.
        handler.postMessage(event.detail).then(
            function (text) {
                admitted.release();
                if (typeof text === 'string') {
                    answer(text);
                }
            },
            function () {
                admitted.release();
            },
        );
    });
})();
