// Takes a picture of the page after a few clicks, once the pipes have come to rest.
// Usage: node tests/page/screenshot.mjs OUT.png

import { pageHelpers, setup } from './harness.mjs';

const out = process.argv[2] || 'screenshot.png';
const env = await setup();
try {
  const { page } = await env.open();
  await page.evaluate(pageHelpers);
  const clicks = [[200, 420], [330, 300], [250, 180], [520, 450], [600, 330], [460, 200], [380, 60], [660, 120], [150, 80]];
  for (const [x, y] of clicks) {
    await page.mouse.click(x, y);
    await page.waitForTimeout(450);
  }
  await page.waitForFunction(() => window.__probe.pipes()
    .every((b) => Math.hypot(b.velocity.x, b.velocity.y) < 0.02), null, { timeout: 20000 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: out });
  console.log(`wrote ${out} (${env.server.kind} server)`);
} finally {
  await env.close();
}
