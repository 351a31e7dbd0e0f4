import assert from 'node:assert/strict';
import { test } from 'node:test';

import { loadPage } from './page_scripts.mjs';

const reply = (value) => Promise.resolve({ kind: 'reply', payload: JSON.stringify(value) });

test('invoke sends JSON arguments (an empty object by default) and resolves with the reply', async () => {
  const page = loadPage({ answer: () => reply({ greeting: 'hi' }) });
  const internals = page.context.__FRELT_INTERNALS__;
  // The reply is built in the page's own realm; compare its content.
  assert.deepEqual(JSON.parse(JSON.stringify(await internals.invoke('greet'))), { greeting: 'hi' });
  await internals.invoke('greet', { name: 'Ann', extra: [1, 2] });
  await internals.invoke('greet', null);
  assert.deepEqual(page.messages(), [
    { cmd: 'greet', args: {} },
    { cmd: 'greet', args: { name: 'Ann', extra: [1, 2] } },
    { cmd: 'greet', args: null },
  ]);
});

test('byte arguments travel as base64 of exactly the viewed bytes', async () => {
  const page = loadPage();
  const cases = [
    ['new Uint8Array([0, 1, 254, 255]).buffer', [0, 1, 254, 255]],
    ['new Uint8Array([9, 8, 7, 6, 5]).subarray(1, 4)', [8, 7, 6]],
    ['new Uint16Array([0x0201])', [1, 2]],
    ['new DataView(new Uint8Array([3, 4, 5]).buffer, 1)', [4, 5]],
    ['[1, 2, 255]', [1, 2, 255]],
    ['[]', []],
  ];
  for (const [expression, bytes] of cases) {
    await page.run(`__FRELT_INTERNALS__.invoke('plugin:image|from_bytes', ${expression})`);
    const message = page.messages().at(-1);
    assert.equal(message.cmd, 'plugin:image|from_bytes', expression);
    assert.equal('args' in message, false, expression);
    assert.deepEqual([...Buffer.from(message.bytes, 'base64')], bytes, expression);
  }
});

test('arguments that cannot be sent reject without reaching the transport', async () => {
  const page = loadPage();
  for (const expression of ['[1, 256]', '[0.5]', "['a']", '(() => { const o = {}; o.self = o; return o; })()',
                            '{ n: 10n }']) {
    const error = await page.run(`__FRELT_INTERNALS__.invoke('x', ${expression})`).then(
      () => null, (e) => e);
    assert.equal(typeof error, 'string', expression);
    assert.match(error, /^invoke x: /, expression);
  }
  assert.equal(page.sent.length, 0);
});

test('a bytes answer resolves with a Uint8Array of exactly those bytes', async () => {
  for (const [payload, bytes] of [['', []], ['AP8Q', [0, 255, 16]], ['AQIDBAU=', [1, 2, 3, 4, 5]]]) {
    const page = loadPage({ answer: () => Promise.resolve({ kind: 'bytes', payload }) });
    const value = await page.context.__FRELT_INTERNALS__.invoke('plugin:image|rgba', { rid: 1 });
    assert.ok(page.run('(v) => v instanceof Uint8Array')(value), payload);
    assert.deepEqual([...value], bytes, payload);
  }
});

test('every failure of the host or the transport rejects with a string, once', async () => {
  const cases = [
    [() => Promise.resolve({ kind: 'error', payload: 'Command nope not found' }), 'Command nope not found'],
    [() => Promise.reject(new Error('the page went away')), 'the page went away'],
    [() => Promise.reject('gone'), 'gone'],
    [() => { throw new Error('no channel'); }, 'no channel'],
    [() => Promise.resolve({ kind: 'reply', payload: 'not json' }), 'invoke x: the reply is not JSON'],
    [() => Promise.resolve({ kind: 'bytes', payload: 'A*==' }), 'invoke x: the reply is not base64'],
    [() => Promise.resolve({ kind: 'bytes', payload: 5 }), 'invoke x: the host gave no answer'],
    [() => Promise.resolve({ kind: 'other', payload: '1' }), 'invoke x: the host gave no answer'],
    [() => Promise.resolve(undefined), 'invoke x: the host gave no answer'],
  ];
  for (const [answer, expected] of cases) {
    const page = loadPage({ answer });
    let settlements = 0;
    const error = await page.context.__FRELT_INTERNALS__.invoke('x').then(
      () => { settlements += 1; return null; },
      (e) => { settlements += 1; return e; });
    assert.equal(error, expected);
    assert.equal(settlements, 1);
  }
});

test('without a transport a call fails instead of hanging', async () => {
  const page = loadPage();
  delete page.context.__FRELT_INTERNALS__.transport;
  await assert.rejects(page.context.__FRELT_INTERNALS__.invoke('greet'),
                       (e) => e === 'invoke greet: this page has no connection to the host');
});

test('the host reaches page callbacks by id; unknown and dropped ids are ignored', () => {
  const page = loadPage();
  const internals = page.context.__FRELT_INTERNALS__;
  const seen = [];
  const id = internals.registerCallback((data) => seen.push(['always', data]));
  const once = internals.registerCallback((data) => seen.push(['once', data]), true);
  page.run(`window.__FRELT_INTERNALS__.runCallback(${id}, {"event":"drop","id":1,"payload":[1]});`);
  internals.runCallback(once, 'a');
  internals.runCallback(once, 'b');
  internals.runCallback(9999, 'c');
  internals.unregisterCallback(id);
  internals.runCallback(id, 'd');
  assert.deepEqual(JSON.parse(JSON.stringify(seen)),
                   [['always', { event: 'drop', id: 1, payload: [1] }], ['once', 'a']]);
});

test('one event delivery reaches every listed callback with its own copy', () => {
  const page = loadPage();
  const internals = page.context.__FRELT_INTERNALS__;
  const seen = [];
  const first = internals.registerCallback((m) => { seen.push(['first', m]); m.payload.n = 'changed'; });
  const throws = internals.registerCallback(() => { throw new Error('listener failed'); });
  const last = internals.registerCallback((m) => seen.push(['last', m]));
  // The form the host's event delivery script takes.
  page.run(`window.__FRELT_INTERNALS__.deliverEvent(${JSON.stringify(
    JSON.stringify({ event: 'e', id: 0, payload: { n: 'ü' } }))}, [[${first}, 4], [${throws}, 5], ` +
    `[${last}, 6], [9999, 7]]);`);
  assert.deepEqual(JSON.parse(JSON.stringify(seen)), [
    ['first', { event: 'e', id: 4, payload: { n: 'changed' } }],
    ['last', { event: 'e', id: 6, payload: { n: 'ü' } }],
  ]);
  assert.deepEqual(page.thrown.map((e) => e.message), ['listener failed']);
});
