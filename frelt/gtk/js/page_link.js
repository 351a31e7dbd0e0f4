// The page world's link to the command bridge: the message handler lives in a
// separate script world that only the top frame has, and calls and answers
// cross to it as DOM events on the document.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__;
    if (!internals.linkTransport) {
        return;
    }
    internals.linkTransport({
        connected: true,
        send: function (text) {
            document.dispatchEvent(new CustomEvent('__frelt_call', { detail: text }));
        },
        listen: function (handler) {
            document.addEventListener('__frelt_answer', function (event) {
                handler(event.detail);
            });
        },
    });
})();
