// The page transport as each backend builds it (the shell's call framing
// completed with the backend's link), in a fresh script context with a fake
// host end: what it sends, how it settles each call from the host's answers,
// and what it does where the host cannot hear it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const read = (path) => readFileSync(fileURLToPath(new URL('../../../' + path, import.meta.url)), 'utf8');
const framing = read('frelt/js/page_transport.js');

// Each backend's link and a fake of what it talks to: `sent` collects what
// reaches the host, `answer(data)` is the host answering.
const backends = {
  // WebKitGTK: DOM events on the document, to and from the isolated world.
  gtk: {
    link: read('frelt/gtk/js/page_link.js'),
    install(context, sent) {
      const listeners = [];
      context.CustomEvent = class {
        constructor(type, init) {
          this.type = type;
          this.detail = init.detail;
        }
      };
      context.document = {
        dispatchEvent: (event) => event.type === '__frelt_call' && sent.push(event.detail),
        addEventListener: (type, fn) => listeners.push({ type, fn }),
      };
      return (detail) =>
        listeners.filter((l) => l.type === '__frelt_answer').forEach((l) => l.fn({ detail }));
    },
  },
  // The Windows web view: posted web messages.
  webview2: {
    link: read('frelt/win32/webview2/js/page_link.js'),
    install(context, sent, { webview = true } = {}) {
      const listeners = [];
      if (webview) {
        context.chrome = {
          webview: {
            postMessage: (message) => sent.push(message),
            addEventListener: (type, fn) => listeners.push({ type, fn }),
          },
        };
      }
      return (data) => listeners.filter((l) => l.type === 'message').forEach((l) => l.fn({ data }));
    },
  },
};

const refusal = 'the command bridge is only available to the main frame';

function loadFrame(backend, { top = true, ...options } = {}) {
  const sent = [];
  const context = vm.createContext({});
  context.window = context;
  context.top = top ? context : {};
  const answer = backends[backend].install(context, sent, options);
  // The backend injects both as one script text, framing first; the host's
  // first init script then leaves its refusal for frames.
  vm.runInContext(framing + backends[backend].link, context);
  vm.runInContext(
    `Object.defineProperty(window.__FRELT_INTERNALS__, 'frameRefusal', { value: ${JSON.stringify(refusal)} });`,
    context,
  );
  const transport = context.__FRELT_INTERNALS__.transport;
  return { sent, answer, send: (text) => transport(text), context };
}

const plain = (value) => JSON.parse(JSON.stringify(value));

for (const backend of Object.keys(backends)) {
  test(`${backend}: a call is sent as its id and message, and settles with the answer for that id`, async () => {
    const frame = loadFrame(backend);
    const first = frame.send('{"cmd":"greet","args":{}}');
    const second = frame.send('{"cmd":"other","args":{}}');
    assert.deepEqual(frame.sent, ['1\n{"cmd":"greet","args":{}}', '2\n{"cmd":"other","args":{}}']);
    // Answers may come in any order; a payload keeps its line breaks and NULs.
    frame.answer('2\nerror\nCommand other not found');
    frame.answer('1\nreply\n"a\nb\u0000c"');
    assert.deepEqual(plain(await first), { kind: 'reply', payload: '"a\nb\u0000c"' });
    assert.deepEqual(plain(await second), { kind: 'error', payload: 'Command other not found' });
    // The hand-over to the link is not left for the page to call.
    assert.equal(frame.context.__FRELT_INTERNALS__.linkTransport, undefined);
  });

  test(`${backend}: answers for no pending call, or not in the answer form, change nothing`, async () => {
    const frame = loadFrame(backend);
    const call = frame.send('{}');
    const cases = ['9\nreply\n1', '1\nreply', 'no breaks', '', 42, { id: 1 }];
    for (const data of cases) {
      frame.answer(data);
    }
    frame.answer('1\nreply\n"late but first"');
    assert.deepEqual(plain(await call), { kind: 'reply', payload: '"late but first"' });
  });
}

test('where the host cannot hear, a call is answered with an error at once', async () => {
  const cases = [
    ['gtk: a frame inside the page', 'gtk', { top: false }],
    ['webview2: a frame inside the page', 'webview2', { top: false }],
    ['webview2: no web view object', 'webview2', { webview: false }],
  ];
  for (const [name, backend, options] of cases) {
    const frame = loadFrame(backend, options);
    assert.deepEqual(plain(await frame.send('{}')), {
      kind: 'error',
      payload: refusal,
    }, name);
    assert.deepEqual(frame.sent, [], name);
  }
});
