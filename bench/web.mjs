// The browser version's figures: the page's size, the time from loading the page to the
// title, and the tab's main-thread time while both players play.
// Usage: node bench/web.mjs   (after tools/web.sh build; uses web/test's playwright-core)
import { createRequire } from 'node:module';
import { readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(root, 'web/test/package.json'))('playwright-core');
const { serveSite, findChromium } = await import(join(root, 'web/test/serve_site.mjs'));
const site = join(root, 'build-web/site');

let bytes = 0, gzipped = 0;
for (const f of ['zimbro.js', 'zimbro.wasm']) {
  bytes += statSync(join(site, f)).size;
  gzipped += gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
}
console.log(`wasm + js: ${(bytes / 1024).toFixed(0)} KB, gzipped ${(gzipped / 1024).toFixed(0)} KB`);

const { server, url } = await serveSite(site);
const executablePath = findChromium();
const browser = await chromium.launch({ executablePath,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'] });
const page = await browser.newPage();
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const t0 = Date.now();
await page.goto(url);
await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
await page.keyboard.press('Space');
await page.waitForFunction(() => {
  const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
  for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) return true;
  return false;
});
console.log(`page load to the title: ${Date.now() - t0} ms`);

// The title and the landing, then the menu: play at the Beginner level and steer both pieces.
await page.waitForTimeout(21000);
await page.keyboard.press('p');
await page.waitForTimeout(300);
await page.keyboard.press('1');
await page.waitForTimeout(3000);
const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
  .find((m) => m.name === 'TaskDuration').value;
const before = await busy(), start = Date.now();
for (let i = 0; i < 40; ++i) {
  await page.keyboard.press(['w', 'd', 'x', 'a'][i % 4]);
  await page.keyboard.press(['Numpad8', 'Numpad6', 'Numpad2', 'Numpad4'][i % 4]);
  await page.waitForTimeout(250);
}
const share = (await busy() - before) / ((Date.now() - start) / 1000);
console.log(`tab main thread while playing: ${(100 * share).toFixed(1)}% of one core`);
await browser.close();
server.close();
