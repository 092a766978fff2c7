// The page's watch: the time a jump to week 20 of a recorded game takes in the page, from the
// jump typed into the bar to the moment shown there (the watch replays the record from its
// start at headless speed, unseen); a jump forward from the record's start and a jump back
// from its week 25. Also the time from opening the page to the record's timeline (the record
// read and played through once for its weeks and events). min / median / max over the runs,
// each site given measured in turn in every round. A page that keeps snapshots of the record
// as it opens (a jump then plays on from the nearest) is ready for jumps once they are kept:
// that moment and the memory they take are shown too.
// Usage: node bench/web_watch.mjs [--runs N] [--zimbro PROGRAM] [SITE_DIR...]   (default: 7
// runs of build-web/site, after tools/web.sh build; the record is made by build/zimbro)
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(root, 'web/test/package.json'))('playwright-core');
const { serveSite, findChromium } = await import(join(root, 'web/test/serve_site.mjs'));

const args = process.argv.slice(2);
let runs = 7;
let zimbro = join(root, 'build/zimbro');
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--zimbro') zimbro = args[++i];
  else sites.push(args[i]);
}
if (sites.length === 0) sites.push(join(root, 'build-web/site'));

// A record of 28 weeks: both plungers pressed every 150 polls, which leaves each week's
// machine and launches nothing that flies far.
const work = mkdtempSync(join(tmpdir(), 'zimbro-watch-bench-'));
const keys = ['1 p', '2 1'];
for (let i = 3; i < 400000 / 150; ++i) keys.push(`${i * 150} ${i % 2 ? 's' : '5'}`);
writeFileSync(join(work, 'play.keys'), keys.join('\n') + '\n');
const record = join(work, 'record.keys');
execFileSync(zimbro, ['--headless', '--dir', join(work, 'made'), '--keys', join(work, 'play.keys'),
                      '--record', record, '--polls', '399000']);

async function measure(site) {
  const copy = join(work, 'site');
  rmSync(copy, { recursive: true, force: true });
  cpSync(site, copy, { recursive: true });
  cpSync(record, join(copy, 'record.keys'));
  const { server, url } = await serveSite(copy);
  const browser = await chromium.launch({ executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    // Every report of the watch, with the page's time it came at.
    await page.addInitScript(() => {
      window.zfReports = [];
      window.addEventListener('DOMContentLoaded', () => {
        const timeline = Module.zfWatchTimeline;
        Module.zfWatchTimeline = (json) => { window.zfTimelineAt = performance.now(); timeline(json); };
        const report = Module.zfWatchStatus;
        Module.zfWatchStatus = (poll, week, seconds, paused, speed, seeking, atEnd) => {
          window.zfReports.push({ at: performance.now(), week, seeking });
          report(poll, week, seconds, paused, speed, seeking, atEnd);
        };
      });
    });
    await page.goto(url + '?watch=record.keys');
    await page.waitForFunction(() => window.zfTimelineAt, null, { timeout: 60000 });
    const loaded = await page.evaluate(() => window.zfTimelineAt);
    // The watch ready for jumps: its snapshots kept as it opened (at once for a page that
    // keeps none).
    await page.waitForFunction(() => !Module.zfSnaps || Module.zfSnaps.pass === 2, null,
                               { timeout: 60000, polling: 5 });
    const ready = await page.evaluate(() => performance.now());
    const kept = await page.evaluate(() => (Module.zfSnaps ? Module.zfSnaps.bytes / 1048576 : 0));
    await page.keyboard.press('Space');
    // A jump to a week typed into the bar; the time until the watch first stands in it.
    const jump = async (week) => {
      await page.evaluate(() => { window.zfReports = []; });
      await page.fill('#watchWeek', String(week));
      const t0 = await page.evaluate(() => {
        const t = performance.now();
        document.getElementById('watchWeek').dispatchEvent(
          new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        return t;
      });
      await page.waitForFunction((w) => window.zfReports.some((r) => r.week === w && !r.seeking),
                                 week, { timeout: 30000 });
      return page.evaluate(({ w, t }) => window.zfReports.find((r) => r.week === w && !r.seeking).at - t,
                           { w: week, t: t0 });
    };
    await jump(0);  // the start, settled
    await page.waitForTimeout(200);
    const forward = await jump(20);
    await jump(25);
    await page.waitForTimeout(200);
    const back = await jump(20);
    return { loaded, ready, kept, forward, back };
  } finally {
    await browser.close();
    server.close();
  }
}

const results = sites.map(() => []);
for (let r = 0; r < runs; ++r) {
  for (let s = 0; s < sites.length; ++s) results[s].push(await measure(sites[s]));
}
rmSync(work, { recursive: true, force: true });
const stats = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return `${v[0].toFixed(1)} / ${v[Math.floor((v.length - 1) / 2)].toFixed(1)} / ${v[v.length - 1].toFixed(1)}`;
};
sites.forEach((site, s) => {
  console.log(`${site} (${runs} runs, min / median / max)`);
  console.log(`  page opened to the record's timeline: ${stats(results[s].map((x) => x.loaded))} ms`);
  console.log(`  page opened to the watch ready:       ${stats(results[s].map((x) => x.ready))} ms`);
  console.log(`  snapshots kept:                       ${stats(results[s].map((x) => x.kept))} MB`);
  console.log(`  a jump to week 20 from the start:      ${stats(results[s].map((x) => x.forward))} ms`);
  console.log(`  a jump back to week 20 from week 25:   ${stats(results[s].map((x) => x.back))} ms`);
});
