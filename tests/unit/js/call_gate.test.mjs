// The call gate with the GTK relay around it, in a fresh script context with a
// fake message handler: what crosses to the host, what is answered at once,
// and how the bytes still waiting for an answer are counted.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const read = (path) => readFileSync(fileURLToPath(new URL('../../../' + path, import.meta.url)), 'utf8');
const gate = read('frelt/js/call_gate.js');
const relay = read('frelt/gtk/js/isolated_bridge.js');

const tooLarge = 'invalid command call: the message is too large';
const inFlight = 'waiting {held}, this one {size}';

// A relay world with small limits; `posted` holds what reached the host, each
// with its settle functions; `answers` what went back to the page world.
function relayWorld({ messageBytes = 16, inFlightBytes = 24 } = {}) {
  const posted = [];
  const answers = [];
  const listeners = [];
  const context = vm.createContext({});
  context.window = context;
  context.CustomEvent = class {
    constructor(type, init) {
      this.type = type;
      this.detail = init.detail;
    }
  };
  context.document = {
    addEventListener: (type, fn) => listeners.push({ type, fn }),
    dispatchEvent: (event) => event.type === '__frelt_answer' && answers.push(event.detail),
  };
  context.webkit = {
    messageHandlers: {
      frelt: {
        postMessage: (text) =>
          new Promise((resolve, reject) => posted.push({ text, resolve, reject })),
      },
    },
  };
  vm.runInContext(
    `Object.defineProperty(window, '__FRELT_CALL_LIMITS__', { value: ${JSON.stringify({
      messageBytes,
      inFlightBytes,
      tooLarge,
      inFlight,
    })} });`,
    context,
  );
  vm.runInContext(gate + relay, context);
  const call = (detail) =>
    listeners.filter((l) => l.type === '__frelt_call').forEach((l) => l.fn({ detail }));
  return { posted, answers, call };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test('a message over the bound is answered at once and never crosses', () => {
  const cases = [
    // [text, crosses]: the bound is on the message's UTF-8 bytes, id apart.
    ['1\n' + 'a'.repeat(16), true],
    ['2\n' + 'a'.repeat(17), false],
    ['3\n' + 'é'.repeat(8), true],
    ['4\n' + 'é'.repeat(8) + 'a', false],
    ['5\n' + '日'.repeat(5) + 'a', true],
    ['6\n' + '😀'.repeat(4) + 'a', false],
    // A lone surrogate reaches the host as U+FFFD, three bytes.
    ['7\n' + '\ud800'.repeat(5) + 'a', true],
    ['8\n' + '\ud800'.repeat(6), false],
  ];
  for (const [text, crosses] of cases) {
    const world = relayWorld({ inFlightBytes: 1000 });
    world.call(text);
    assert.deepEqual(world.posted.map((p) => p.text), crosses ? [text] : [], JSON.stringify(text));
    const id = text.slice(0, text.indexOf('\n'));
    assert.deepEqual(world.answers, crosses ? [] : [id + '\nerror\n' + tooLarge]);
  }
  // A text without the transport's id has nobody to answer: dropped when too
  // large, carried as before otherwise (the host ignores it).
  const world = relayWorld();
  world.call('x'.repeat(100));
  world.call('no id');
  world.call(5);
  assert.deepEqual(world.posted.map((p) => p.text), ['no id']);
  assert.deepEqual(world.answers, []);
});

test('calls waiting for the host are bounded in bytes, freed by their answers', async () => {
  const world = relayWorld({ messageBytes: 16, inFlightBytes: 24 });
  world.call('1\n' + 'a'.repeat(10));
  world.call('2\n' + 'b'.repeat(10));
  world.call('3\n' + 'c'.repeat(10));
  assert.deepEqual(world.posted.map((p) => p.text.slice(0, 1)), ['1', '2']);
  assert.deepEqual(world.answers, ['3\nerror\nwaiting 20, this one 10']);
  // What still fits goes.
  world.call('4\nddd');
  assert.equal(world.posted.length, 3);

  // An answer frees its call's bytes and reaches the page as it is; so does a
  // failed post, once.
  world.posted[0].resolve('1\nreply\nnull');
  world.posted[1].reject(new Error('gone'));
  await settle();
  assert.deepEqual(world.answers.slice(1), ['1\nreply\nnull']);
  world.call('5\n' + 'e'.repeat(16));
  assert.equal(world.posted.length, 4);
  world.call('6\n' + 'f'.repeat(6));
  assert.equal(world.posted.length, 4);
  assert.equal(world.answers.at(-1), '6\nerror\nwaiting 19, this one 6');
});
