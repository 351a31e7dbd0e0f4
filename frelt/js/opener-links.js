// Link clicks that would leave the application (a new window, or Ctrl/Shift
// held) open in the system's default handler instead of the web view.
(function () {
  'use strict';
  const internals = window.__FRELT_INTERNALS__;
  if (!internals || typeof internals.invoke !== 'function') {
    return;
  }
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];

  function linkOnPath(event) {
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (const node of path) {
      if (node && typeof node.localName === 'string' && node.localName === 'a' &&
          typeof node.href === 'string' && node.href !== '') {
        return node;
      }
    }
    return null;
  }

  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) {
      return;
    }
    const link = linkOnPath(event);
    if (!link || !(link.target === '_blank' || event.ctrlKey || event.shiftKey)) {
      return;
    }
    let url;
    try {
      url = new URL(link.href);
    } catch (_) {
      return;
    }
    if (!schemes.includes(url.protocol)) {
      return;
    }
    event.preventDefault();
    internals.invoke('plugin:opener|open_url', { url: link.href }).catch(function (error) {
      console.error('Opening a link failed:', error);
    });
  });
})();
