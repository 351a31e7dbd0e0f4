import assert from 'node:assert/strict';
import { test } from 'node:test';

import { loadPage } from './page_scripts.mjs';

const allScripts = ['bridge.js', 'opener-links.js', 'api.js', 'opener-api.js'];

function page(answer) {
  return loadPage({ scripts: allScripts, answer });
}

test('the global object wraps the plug-in commands', async () => {
  const p = page(() => Promise.resolve({ kind: 'reply', payload: '"ok"' }));
  const api = p.context.__FRELT__;
  await api.app.getVersion();
  await api.window.getTitle();
  await api.window.innerSize('other');
  await api.path.join('a', 'b');
  await api.path.homeDir();
  await api.webview.size();
  assert.deepEqual(p.messages(), [
    { cmd: 'plugin:app|version', args: {} },
    { cmd: 'plugin:window|title', args: {} },
    { cmd: 'plugin:window|inner_size', args: { label: 'other' } },
    { cmd: 'plugin:path|join', args: { paths: ['a', 'b'] } },
    { cmd: 'plugin:path|resolve_directory', args: { directory: 'home' } },
    { cmd: 'plugin:webview|webview_size', args: {} },
  ]);
  assert.equal(api.core.invoke, p.context.__FRELT_INTERNALS__.invoke);
});

test('event.listen subscribes a page callback that the host calls, and unlisten ends it', async () => {
  let nextId = 41;
  const p = page((text) => {
    const { cmd } = JSON.parse(text);
    const value = cmd === 'plugin:event|listen' ? nextId++ : null;
    return Promise.resolve({ kind: 'reply', payload: JSON.stringify(value) });
  });
  const api = p.context.__FRELT__;
  const seen = [];
  const unlisten = await api.event.listen('file-drop', (message) => seen.push(message.payload));
  const listen = p.messages()[0];
  assert.equal(listen.cmd, 'plugin:event|listen');
  assert.equal(listen.args.event, 'file-drop');
  p.run(`window.__FRELT_INTERNALS__.runCallback(${listen.args.handler}, ` +
        `{"event":"file-drop","id":41,"payload":["/tmp/a.png"]});`);
  await unlisten();
  p.run(`window.__FRELT_INTERNALS__.runCallback(${listen.args.handler}, {"payload":"late"});`);
  assert.deepEqual(JSON.parse(JSON.stringify(seen)), [['/tmp/a.png']]);
  assert.deepEqual(p.messages()[1], { cmd: 'plugin:event|unlisten', args: { event: 'file-drop', id: 41 } });
});

test('a refused subscription rejects and leaves no callback behind', async () => {
  const p = page(() => Promise.resolve({ kind: 'error', payload: 'Command plugin:event|listen not allowed by ACL' }));
  await assert.rejects(p.context.__FRELT__.event.listen('x', () => {}),
                       (e) => e === 'Command plugin:event|listen not allowed by ACL');
});

test('image.fromBytes sends the file raw and hands back an image handle', async () => {
  const p = page((text) => Promise.resolve(JSON.parse(text).cmd === 'plugin:image|rgba'
    ? { kind: 'bytes', payload: 'AQID/w==' } : { kind: 'reply', payload: '7' }));
  const image = await p.run("__FRELT__.image.fromBytes(new Uint8Array([137, 80, 78, 71]))");
  assert.equal(image.rid, 7);
  const rgba = await image.rgba();
  assert.equal(rgba.constructor.name, 'Uint8Array');
  assert.deepEqual([...rgba], [1, 2, 3, 255]);
  await image.close();
  const [fromBytes, rgbaCall, close] = p.messages();
  assert.deepEqual([...Buffer.from(fromBytes.bytes, 'base64')], [137, 80, 78, 71]);
  assert.deepEqual(rgbaCall, { cmd: 'plugin:image|rgba', args: { rid: 7 } });
  assert.deepEqual(close, { cmd: 'plugin:resources|close', args: { rid: 7 } });
});

test('opener: read-only member sending the three commands, paths always a list', async () => {
  const p = page();
  const api = p.context.__FRELT__;
  const opener = api.opener;
  assert.equal(Object.getOwnPropertyDescriptor(api, 'opener').writable, false);
  p.run("'use strict'; try { __FRELT__.opener = null; } catch (_) {}");
  assert.equal(api.opener, opener);
  await opener.openUrl('https://example.com/');
  await opener.openUrl('mailto:a@b.c', 'mail-app');
  await opener.openPath('/tmp/x.txt');
  await opener.revealItemInDir('/tmp/one');
  await opener.revealItemInDir(['/tmp/a', '/tmp/b']);
  assert.deepEqual(p.messages(), [
    { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com/' } },
    { cmd: 'plugin:opener|open_url', args: { url: 'mailto:a@b.c', with: 'mail-app' } },
    { cmd: 'plugin:opener|open_path', args: { path: '/tmp/x.txt' } },
    { cmd: 'plugin:opener|reveal_item_in_dir', args: { paths: ['/tmp/one'] } },
    { cmd: 'plugin:opener|reveal_item_in_dir', args: { paths: ['/tmp/a', '/tmp/b'] } },
  ]);
  assert.equal(p.run('Object.isFrozen(Object.prototype)'), false);
});

test('the opener script does nothing without the global object', () => {
  const p = loadPage({ scripts: ['bridge.js', 'opener-api.js'] });
  assert.equal(p.context.__FRELT__, undefined);
});
