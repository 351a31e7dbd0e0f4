// Loads the shell's page-side scripts into a fresh script context with a fake
// transport, the way a backend injects them into a frame.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const jsDir = fileURLToPath(new URL('../../../frelt/js/', import.meta.url));

export function source(name) {
  return readFileSync(jsDir + name, 'utf8');
}

// `answer(message)` is the fake transport: it gets the message text and
// returns what the transport's promise settles with (or throws).
export function loadPage({ scripts = ['bridge.js'], answer } = {}) {
  const sent = [];
  const listeners = [];
  // Errors a script raises from a timer, as a page would report them.
  const thrown = [];
  const context = vm.createContext({
    btoa,
    atob,
    URL,
    console,
    setTimeout: (fn) => {
      try {
        fn();
      } catch (error) {
        thrown.push(error);
      }
    },
  });
  context.window = context;
  context.addEventListener = (type, fn) => listeners.push({ type, fn });
  context.__FRELT_INTERNALS__ = {
    transport(message) {
      sent.push(message);
      return answer ? answer(message) : Promise.resolve({ kind: 'reply', payload: 'null' });
    },
  };
  for (const name of scripts) {
    vm.runInContext(source(name), context, { filename: name });
  }
  return {
    context,
    sent,
    listeners,
    thrown,
    run: (code) => vm.runInContext(code, context),
    messages: () => sent.map((text) => JSON.parse(text)),
  };
}
