import assert from 'node:assert/strict';
import { test } from 'node:test';

import { loadPage } from './page_scripts.mjs';

function click({ href = 'https://example.com/', target = '_blank', localName = 'a', ...event } = {}) {
  const link = { localName, href, target };
  return {
    button: 0, altKey: false, metaKey: false, ctrlKey: false, shiftKey: false,
    defaultPrevented: false,
    composedPath: () => [{ localName: 'span' }, link, { localName: 'body' }],
    ...event,
    prevented: false,
    preventDefault() { this.prevented = true; },
  };
}

test('link clicks that would leave the page go to the opener', async (t) => {
  const cases = [
    ['target _blank', click(), true],
    ['ctrl held', click({ target: '', ctrlKey: true }), true],
    ['shift held', click({ target: '', shiftKey: true }), true],
    ['mailto', click({ href: 'mailto:someone@example.com' }), true],
    ['tel', click({ href: 'tel:+123' }), true],
    ['http', click({ href: 'http://example.com/' }), true],
    ['plain click in place', click({ target: '' }), false],
    ['middle button', click({ button: 1 }), false],
    ['alt held', click({ altKey: true }), false],
    ['meta held', click({ metaKey: true }), false],
    ['already cancelled', click({ defaultPrevented: true }), false],
    ['other scheme', click({ href: 'file:///etc/hosts' }), false],
    ['javascript scheme', click({ href: 'javascript:alert(1)' }), false],
    ['empty address', click({ href: '' }), false],
    ['not a link', click({ localName: 'div' }), false],
  ];
  for (const [name, event, opens] of cases) {
    await t.test(name, async () => {
      const page = loadPage({ scripts: ['bridge.js', 'opener-links.js'] });
      const handlers = page.listeners.filter((l) => l.type === 'click');
      assert.equal(handlers.length, 1);
      handlers[0].fn(event);
      await Promise.resolve();
      assert.equal(event.prevented, opens);
      assert.deepEqual(page.messages(),
                       opens ? [{ cmd: 'plugin:opener|open_url', args: { url: event.composedPath()[1].href } }] : []);
    });
  }
});
