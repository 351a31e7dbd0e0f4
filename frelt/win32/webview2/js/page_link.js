// The page's link to the command bridge on the Windows web view: each call
// and each answer is one posted web message.
(function () {
    'use strict';
    const internals = window.__FRELT_INTERNALS__;
    if (!internals.linkTransport) {
        return;
    }
    const webview = window.chrome && window.chrome.webview;
    internals.linkTransport({
        connected: Boolean(webview),
        send: function (text) {
            webview.postMessage(text);
        },
        listen: function (handler) {
            webview.addEventListener('message', function (event) {
                handler(event.data);
            });
        },
    });
})();
