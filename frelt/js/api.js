// The shell's global API: window.__FRELT__, a thin layer over the bridge's
// invoke for the shell's own plug-ins. Every function returns a promise;
// failures reject with the host's error text.
(function () {
  'use strict';
  const internals = window.__FRELT_INTERNALS__;
  if (!internals || typeof internals.invoke !== 'function' || window.__FRELT__) {
    return;
  }
  const invoke = internals.invoke;

  function call(plugin, command, args) {
    return invoke('plugin:' + plugin + '|' + command, args);
  }

  // Commands without arguments, or with the optional label of a window or web
  // view (the calling page's own when left out).
  function commands(plugin, names) {
    const out = {};
    for (const [name, command] of Object.entries(names)) {
      out[name] = function (label) {
        return call(plugin, command, label === undefined ? {} : { label: label });
      };
    }
    return out;
  }

  const app = commands('app', {
    getName: 'name',
    getVersion: 'version',
    getIdentifier: 'identifier',
    getShellVersion: 'frelt_version',
    getBundleType: 'bundle_type',
  });

  // A handler gets {event, id, payload}. listen() resolves with a function
  // that ends the subscription.
  const event = {
    async listen(name, handler) {
      const handlerId = internals.registerCallback(handler);
      let id;
      try {
        id = await call('event', 'listen', { event: name, handler: handlerId });
      } catch (error) {
        internals.unregisterCallback(handlerId);
        throw error;
      }
      return async function unlisten() {
        internals.unregisterCallback(handlerId);
        await call('event', 'unlisten', { event: name, id: id });
      };
    },
    async once(name, handler) {
      let unlisten = null;
      let done = false;
      unlisten = await event.listen(name, function (message) {
        if (done) {
          return;
        }
        done = true;
        if (unlisten) {
          unlisten().catch(function () {});
        }
        handler(message);
      });
      return unlisten;
    },
    emit(name, payload) {
      return call('event', 'emit', { event: name, payload: payload });
    },
    emitTo(target, name, payload) {
      return call('event', 'emit_to', { target: target, event: name, payload: payload });
    },
  };

  const directories = {
    audioDir: 'audio', cacheDir: 'cache', configDir: 'config', dataDir: 'data',
    localDataDir: 'localData', documentDir: 'document', downloadDir: 'download',
    pictureDir: 'picture', publicDir: 'public', videoDir: 'video', resourceDir: 'resource',
    tempDir: 'temp', appConfigDir: 'appConfig', appDataDir: 'appData',
    appLocalDataDir: 'appLocalData', appCacheDir: 'appCache', appLogDir: 'appLog',
    desktopDir: 'desktop', executableDir: 'executable', fontDir: 'font', homeDir: 'home',
    runtimeDir: 'runtime', templateDir: 'template',
  };
  const path = {
    resolveDirectory(directory, subpath) {
      return call('path', 'resolve_directory', { directory: directory, path: subpath });
    },
    resolve(...paths) {
      return call('path', 'resolve', { paths: paths });
    },
    normalize(p) {
      return call('path', 'normalize', { path: p });
    },
    join(...paths) {
      return call('path', 'join', { paths: paths });
    },
    dirname(p) {
      return call('path', 'dirname', { path: p });
    },
    extname(p) {
      return call('path', 'extname', { path: p });
    },
    basename(p, ext) {
      return call('path', 'basename', { path: p, ext: ext });
    },
    isAbsolute(p) {
      return call('path', 'is_absolute', { path: p });
    },
  };
  for (const [name, directory] of Object.entries(directories)) {
    path[name] = function () {
      return path.resolveDirectory(directory);
    };
  }

  const windowApi = commands('window', {
    getAll: 'get_all_windows',
    getTitle: 'title',
    getTheme: 'theme',
    scaleFactor: 'scale_factor',
    innerSize: 'inner_size',
    outerSize: 'outer_size',
    innerPosition: 'inner_position',
    outerPosition: 'outer_position',
    currentMonitor: 'current_monitor',
    availableMonitors: 'available_monitors',
    primaryMonitor: 'primary_monitor',
    cursorPosition: 'cursor_position',
    isAlwaysOnTop: 'is_always_on_top',
    isClosable: 'is_closable',
    isDecorated: 'is_decorated',
    isEnabled: 'is_enabled',
    isFocused: 'is_focused',
    isFullscreen: 'is_fullscreen',
    isMaximizable: 'is_maximizable',
    isMaximized: 'is_maximized',
    isMinimizable: 'is_minimizable',
    isMinimized: 'is_minimized',
    isResizable: 'is_resizable',
    isVisible: 'is_visible',
    toggleMaximize: 'internal_toggle_maximize',
  });
  windowApi.monitorFromPoint = function (x, y) {
    return call('window', 'monitor_from_point', { x: x, y: y });
  };

  const webview = commands('webview', {
    getAll: 'get_all_webviews',
    position: 'webview_position',
    size: 'webview_size',
  });

  // An image the host holds; close() lets go of it.
  function image(rid) {
    return Object.freeze({
      rid: rid,
      rgba() {
        // The host answers with raw bytes: a Uint8Array.
        return call('image', 'rgba', { rid: rid });
      },
      size() {
        return call('image', 'size', { rid: rid });
      },
      close() {
        return call('resources', 'close', { rid: rid });
      },
    });
  }
  const imageApi = {
    async new(rgba, width, height) {
      return image(await call('image', 'new', { rgba: Array.from(rgba), width: width, height: height }));
    },
    // The bytes of a PNG file (ArrayBuffer, typed array or array) travel raw.
    async fromBytes(bytes) {
      return image(await call('image', 'from_bytes', bytes));
    },
    async fromPath(p) {
      return image(await call('image', 'from_path', { path: p }));
    },
  };

  const resources = {
    close(rid) {
      return call('resources', 'close', { rid: rid });
    },
  };

  // Menus and tray icons: each command takes its arguments object as the
  // shell's README lists it and answers as listed there.
  function passThrough(plugin, names) {
    const out = {};
    for (const [name, command] of Object.entries(names)) {
      out[name] = function (args) {
        return call(plugin, command, args === undefined ? {} : args);
      };
    }
    return out;
  }
  const menu = passThrough('menu', {
    new: 'new', append: 'append', prepend: 'prepend', insert: 'insert', remove: 'remove',
    removeAt: 'remove_at', items: 'items', get: 'get', text: 'text', setText: 'set_text',
    isEnabled: 'is_enabled', setEnabled: 'set_enabled', isChecked: 'is_checked',
    setChecked: 'set_checked', setAccelerator: 'set_accelerator', setIcon: 'set_icon',
    setAsWindowMenu: 'set_as_window_menu', setAsAppMenu: 'set_as_app_menu',
    createDefault: 'create_default', popup: 'popup',
    setAsHelpMenuForNSApp: 'set_as_help_menu_for_nsapp',
    setAsWindowsMenuForNSApp: 'set_as_windows_menu_for_nsapp',
  });
  const tray = passThrough('tray', {
    new: 'new', getById: 'get_by_id', removeById: 'remove_by_id', setIcon: 'set_icon',
    setMenu: 'set_menu', setTooltip: 'set_tooltip', setTitle: 'set_title',
    setVisible: 'set_visible', setShowMenuOnLeftClick: 'set_show_menu_on_left_click',
    setTempDirPath: 'set_temp_dir_path', setIconAsTemplate: 'set_icon_as_template',
  });

  const api = {
    core: Object.freeze({
      invoke: invoke,
      registerCallback: internals.registerCallback,
      unregisterCallback: internals.unregisterCallback,
    }),
    app: Object.freeze(app),
    event: Object.freeze(event),
    path: Object.freeze(path),
    window: Object.freeze(windowApi),
    webview: Object.freeze(webview),
    image: Object.freeze(imageApi),
    resources: Object.freeze(resources),
    menu: Object.freeze(menu),
    tray: Object.freeze(tray),
  };
  // The object itself stays open so plug-in scripts can add their members.
  Object.defineProperty(window, '__FRELT__', { value: api, enumerable: true });
})();
