// The page side of the command bridge.
//
// Transport contract (what each backend provides): before this script runs,
// the backend defines
//
//   window.__FRELT_INTERNALS__.transport(messageText)
//     -> Promise<{ kind: "reply" | "bytes" | "error", payload: string }>
//
// `messageText` is the JSON text of one call, {"cmd": NAME, "args": VALUE} or
// {"cmd": NAME, "bytes": BASE64}. The backend hands it to the host together
// with what it knows of the sender (the page's URL, the window and web-view
// labels; never anything read from the message) and settles the promise with
// the host's one answer: for "reply" the payload is the JSON text of the
// reply, for "bytes" it is a reply of raw bytes in base64 (the call resolves
// with a Uint8Array), for "error" it is the error text. A transport that cannot deliver
// rejects its promise (or throws); the call then fails with that reason.
//
// This script defines, on the same object:
//   invoke(cmd, args = {})         -> Promise of the reply; rejects with a string
//   registerCallback(fn, once?)    -> numeric id the host can call back with
//   unregisterCallback(id)
//   runCallback(id, data)          the host's way in
//   deliverEvent(text, listeners)  the host's event delivery (below)
(function () {
  'use strict';
  const internals = window.__FRELT_INTERNALS__ || {};
  if (typeof internals.invoke === 'function') {
    return;  // already set up in this frame
  }
  if (!window.__FRELT_INTERNALS__) {
    Object.defineProperty(window, '__FRELT_INTERNALS__', { value: internals });
  }

  function toBase64(bytes) {
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    }
    return btoa(binary);
  }

  // An ArrayBuffer, a typed array (or DataView) or a plain array of byte
  // values travels as raw bytes; anything else as JSON. Returns the message
  // text or throws a string that explains why the arguments cannot be sent.
  function encode(cmd, args) {
    let bytes = null;
    if (Object.prototype.toString.call(args) === '[object ArrayBuffer]') {
      bytes = new Uint8Array(args);
    } else if (ArrayBuffer.isView(args)) {
      bytes = new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
    } else if (Array.isArray(args)) {
      bytes = new Uint8Array(args.length);
      for (let i = 0; i < args.length; i += 1) {
        const value = args[i];
        if (!Number.isInteger(value) || value < 0 || value > 255) {
          throw 'invoke ' + cmd + ': an array of arguments must hold byte values (0 to 255)';
        }
        bytes[i] = value;
      }
    }
    if (bytes !== null) {
      return JSON.stringify({ cmd: cmd, bytes: toBase64(bytes) });
    }
    try {
      return JSON.stringify({ cmd: cmd, args: args === undefined ? {} : args });
    } catch (error) {
      throw 'invoke ' + cmd + ': the arguments cannot be sent as JSON: ' + String(error);
    }
  }

  // Null when the text is not base64.
  function fromBase64(text) {
    let binary;
    try {
      binary = atob(text);
    } catch (error) {
      return null;
    }
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  function reason(error) {
    if (typeof error === 'string') {
      return error;
    }
    if (error && typeof error.message === 'string') {
      return error.message;
    }
    return String(error);
  }

  function invoke(cmd, args = {}) {
    return new Promise(function (resolve, reject) {
      // Settles once, whatever the transport does afterwards.
      let settled = false;
      function fail(error) {
        if (!settled) {
          settled = true;
          reject(reason(error));
        }
      }
      function answer(result) {
        if (settled) {
          return;
        }
        if (!result || typeof result.payload !== 'string') {
          fail('invoke ' + cmd + ': the host gave no answer');
          return;
        }
        if (result.kind === 'reply') {
          let value;
          try {
            value = JSON.parse(result.payload);
          } catch (error) {
            fail('invoke ' + cmd + ': the reply is not JSON');
            return;
          }
          settled = true;
          resolve(value);
        } else if (result.kind === 'bytes') {
          const bytes = fromBase64(result.payload);
          if (bytes === null) {
            fail('invoke ' + cmd + ': the reply is not base64');
            return;
          }
          settled = true;
          resolve(bytes);
        } else if (result.kind === 'error') {
          fail(result.payload);
        } else {
          fail('invoke ' + cmd + ': the host gave no answer');
        }
      }
      if (typeof cmd !== 'string') {
        fail('invoke: the command name must be a string');
        return;
      }
      if (typeof internals.transport !== 'function') {
        fail('invoke ' + cmd + ': this page has no connection to the host');
        return;
      }
      try {
        const message = encode(cmd, args);
        Promise.resolve(internals.transport(message)).then(answer, fail);
      } catch (error) {
        fail(error);
      }
    });
  }

  const callbacks = new Map();
  let nextCallback = 1;

  function registerCallback(fn, once = false) {
    const id = nextCallback;
    nextCallback += 1;
    callbacks.set(id, { fn: fn, once: once });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  // Unknown ids (a listener the page already dropped) are ignored.
  function runCallback(id, data) {
    const entry = callbacks.get(id);
    if (!entry) {
      return;
    }
    if (entry.once) {
      callbacks.delete(id);
    }
    entry.fn(data);
  }

  // One event for every listener of this page that hears it: `text` is the
  // JSON of the message {event, id, payload}, `listeners` the [callback id,
  // listener id] pairs. The host sends the payload once however many listen;
  // each callback still gets its own copy, and one that throws does not keep
  // the others from theirs.
  function deliverEvent(text, listeners) {
    for (const [handler, id] of listeners) {
      const message = JSON.parse(text);
      message.id = id;
      try {
        runCallback(handler, message);
      } catch (error) {
        setTimeout(function () {
          throw error;
        });
      }
    }
  }

  for (const [name, value] of Object.entries({
    invoke: invoke,
    registerCallback: registerCallback,
    unregisterCallback: unregisterCallback,
    runCallback: runCallback,
    deliverEvent: deliverEvent,
  })) {
    Object.defineProperty(internals, name, { value: value, enumerable: true });
  }
})();
