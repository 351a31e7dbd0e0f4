// Every function of the global API object sends only commands that the shell
// lists and answers (the list comes from the generator: FRELT_SHELL_COMMANDS).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { loadPage } from './page_scripts.mjs';

const listFile = process.env.FRELT_SHELL_COMMANDS;

// Arguments for the functions that need more than plain texts.
const argumentsFor = {
  'event.listen': () => ['e', () => {}],
  'event.once': () => ['e', () => {}],
  'image.new': () => [new Uint8Array([1, 2, 3, 4]), 1, 1],
  'image.fromBytes': () => [new Uint8Array([137, 80, 78, 71])],
};

function answer(text) {
  const { cmd } = JSON.parse(text);
  const value = cmd === 'plugin:event|listen' ? 41 : cmd.startsWith('plugin:image|') ? 7 : null;
  return Promise.resolve({ kind: 'reply', payload: JSON.stringify(value) });
}

test('every global API function calls a listed command that has a handler', { skip: !listFile }, async () => {
  const listed = new Map(JSON.parse(readFileSync(listFile, 'utf8')).map((c) => [c.command, c]));
  const p = loadPage({ scripts: ['bridge.js', 'opener-links.js', 'api.js', 'opener-api.js'], answer });
  const api = p.context.__FRELT__;
  const checked = [];

  async function check(name, fn, args) {
    const before = p.sent.length;
    let result;
    try {
      result = await fn(...args);
    } catch (error) {
      assert.fail(`${name} threw: ${error}`);
    }
    const sent = p.messages().slice(before);
    assert.ok(sent.length > 0, `${name} sends no command`);
    for (const { cmd } of sent) {
      assert.ok(listed.has(cmd), `${name} calls ${cmd}, which the shell does not list`);
      assert.ok(listed.get(cmd).served, `${name} calls ${cmd}, which no handler answers`);
    }
    checked.push(name);
    return result;
  }

  for (const [area, member] of Object.entries(api)) {
    if (area === 'core') {
      continue;
    }
    for (const [key, fn] of Object.entries(member)) {
      assert.equal(typeof fn, 'function', `${area}.${key}`);
      const name = `${area}.${key}`;
      const result = await check(name, fn, (argumentsFor[name] || (() => ['x', 'y']))());
      // What a call hands back may itself call the host: an image handle, or
      // the function that ends a subscription.
      if (typeof result === 'function') {
        await check(`${name}()`, result, []);
      } else if (result && typeof result === 'object' && 'rid' in result) {
        for (const [method, call] of Object.entries(result)) {
          if (typeof call === 'function') {
            await check(`${name}().${method}`, call, []);
          }
        }
      }
    }
  }
  for (const name of ['app.getVersion', 'opener.openUrl', 'image.new().close', 'event.listen()']) {
    assert.ok(checked.includes(name), `${name} was not reached`);
  }
});
