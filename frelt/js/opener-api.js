// Adds window.__FRELT__.opener: open addresses and files with the system's
// default handlers. The member is read-only.
(function () {
  'use strict';
  const api = window.__FRELT__;
  if (!api || !api.core || api.opener) {
    return;
  }
  const invoke = api.core.invoke;
  const opener = Object.freeze({
    openPath(path, openWith) {
      return invoke('plugin:opener|open_path', { path: path, with: openWith });
    },
    openUrl(url, openWith) {
      return invoke('plugin:opener|open_url', { url: url, with: openWith });
    },
    revealItemInDir(paths) {
      return invoke('plugin:opener|reveal_item_in_dir', {
        paths: Array.isArray(paths) ? paths.slice() : [paths],
      });
    },
  });
  Object.defineProperty(api, 'opener', { value: opener, enumerable: true, writable: false });
})();
