// Input to frame in headless Chromium on vorle's page served as the host
// serves it (the latency scenario of fps_probe.js): prints one JSON line.
//
// Usage: node bench/page/latency.mjs COUNT

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../../tests/page/harness.mjs';
import { startServer } from '../../tests/page/server.mjs';

const probe = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'fps_probe.js'), 'utf8');
const count = Number(process.argv[2] || 10);
const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.addInitScript(probe);
  await page.goto(server.origin + '/', { waitUntil: 'load' });
  await page.waitForFunction(() => document.querySelector('canvas'));
  await page.waitForTimeout(1000);
  const rounds = page.evaluate((n) => window.__latencyRun(n), count);
  for (let i = 0; i < count; i++) {
    await page.mouse.click(80 + i * 70, 100);
    await page.waitForTimeout(400);
  }
  console.log(JSON.stringify({ rounds: await rounds }));
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
