// The Windows web view's page transport, in a fresh script context with a fake
// chrome.webview: what it posts, how it settles each call from the host's
// posted answers, and what it does where the host cannot hear it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const transportSource = readFileSync(
  fileURLToPath(new URL('../../../frelt/win32/webview2/js/page_transport.js', import.meta.url)),
  'utf8',
);

function loadFrame({ top = true, webview = true } = {}) {
  const posted = [];
  const listeners = [];
  const context = vm.createContext({});
  context.window = context;
  context.top = top ? context : {};
  if (webview) {
    context.chrome = {
      webview: {
        postMessage: (message) => posted.push(message),
        addEventListener: (type, fn) => listeners.push({ type, fn }),
      },
    };
  }
  vm.runInContext(transportSource, context);
  const transport = context.__FRELT_INTERNALS__.transport;
  return {
    posted,
    send: (text) => transport(text),
    // The host posts an answer: the runtime raises 'message' with its data.
    answer: (data) => listeners.filter((l) => l.type === 'message').forEach((l) => l.fn({ data })),
  };
}

const plain = (value) => JSON.parse(JSON.stringify(value));

test('a call is posted as its id and message, and settles with the answer for that id', async () => {
  const frame = loadFrame();
  const first = frame.send('{"cmd":"greet","args":{}}');
  const second = frame.send('{"cmd":"other","args":{}}');
  assert.deepEqual(frame.posted, ['1\n{"cmd":"greet","args":{}}', '2\n{"cmd":"other","args":{}}']);
  // Answers may come in any order; a payload keeps its line breaks and NULs.
  frame.answer('2\nerror\nCommand other not found');
  frame.answer('1\nreply\n"a\nb\u0000c"');
  assert.deepEqual(plain(await first), { kind: 'reply', payload: '"a\nb\u0000c"' });
  assert.deepEqual(plain(await second), { kind: 'error', payload: 'Command other not found' });
});

test('answers for no pending call, or not in the answer form, change nothing', async () => {
  const frame = loadFrame();
  const call = frame.send('{}');
  const cases = ['9\nreply\n1', '1\nreply', 'no breaks', '', 42, { id: 1 }];
  for (const data of cases) {
    frame.answer(data);
  }
  frame.answer('1\nreply\n"late but first"');
  assert.deepEqual(plain(await call), { kind: 'reply', payload: '"late but first"' });
});

test('where the host cannot hear, a call is answered with an error at once', async () => {
  const cases = [
    ['a frame inside the page', { top: false }],
    ['no web view object', { webview: false }],
  ];
  for (const [name, options] of cases) {
    const frame = loadFrame(options);
    assert.deepEqual(plain(await frame.send('{}')), {
      kind: 'error',
      payload: 'the command bridge is only available to the main frame',
    }, name);
    assert.deepEqual(frame.posted, [], name);
  }
});
