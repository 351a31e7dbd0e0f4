// The frame-rate scenario of fps_probe.js in headless Chromium, on vorle's
// page served as the host serves it. Prints one JSON line per pipe count.
//
// Usage: node bench/page/fps.mjs COUNT...

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../../tests/page/harness.mjs';
import { startServer } from '../../tests/page/server.mjs';

const probe = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'fps_probe.js'), 'utf8');
const server = await startServer();
const browser = await launchBrowser();
try {
  for (const count of process.argv.slice(2).map(Number)) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.addInitScript(probe);
    await page.goto(server.origin + '/', { waitUntil: 'load' });
    console.log(JSON.stringify(await page.evaluate((n) => window.__fpsRun(n), count)));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
