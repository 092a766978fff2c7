// The page's watch in headless Chromium, against the native headless run: a record served
// beside the page (?watch=URL) jumped to a table of polls (forward, back, at several speeds,
// a step) shows the state, the text grid and the screen of `zimbro --headless --polls N`, byte
// for byte; its Share link, opened on a fresh page, plays the same record; a record too large
// for a link says so; K (and the Keys button) shows each company's last keys beside the
// timeline, the record's own at the moment watched; a bad record is refused with its line and
// reason; a record file opened
// on the page plays; and the page keeps its last games' records, the oldest removed.
// Usage: node watch_test.mjs SITE_DIR ZIMBRO [WORK_DIR]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveSite, findChromium } from './serve_site.mjs';

const [siteDir, zimbro] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'zimbro-watch-'));
const site = join(work, 'site');
cpSync(siteDir, site, { recursive: true });
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// A record of four weeks: both plungers pressed now and then through the weeks' ends.
const keys = ['1 p', '2 1'];
for (let i = 3; i < 400; ++i) keys.push(`${i * 150} ${i % 2 ? 's' : '5'}`);
writeFileSync(join(work, 'play.keys'), keys.join('\n') + '\n');
execFileSync(zimbro, ['--headless', '--dir', join(work, 'made'), '--keys', join(work, 'play.keys'),
                      '--record', join(site, 'record.keys'), '--polls', '60000']);
writeFileSync(join(site, 'bad.keys'), '1 p\n2 1\n30 banana\n');

// What `zimbro --headless --keys RECORD --polls N` shows.
function fnv(bytes) {
  let h = 0xcbf29ce484222325n;
  for (const b of bytes) h = BigInt.asUintN(64, (h ^ BigInt(b)) * 0x100000001b3n);
  return h.toString(16).padStart(16, '0');
}
function headlessAt(poll) {
  const out = join(work, `at-${poll}`);
  execFileSync(zimbro, ['--headless', '--dir', join(work, 'replay'), '--keys', join(site, 'record.keys'),
                        '--polls', String(poll), '--state', out + '.json', '--text', out + '.txt',
                        '--screen', out + '.ppm']);
  const ppm = readFileSync(out + '.ppm');
  const header = 'P6\n320 200\n255\n'.length;
  return { state: readFileSync(out + '.json', 'utf8'), text: readFileSync(out + '.txt', 'utf8'),
           hash: fnv(ppm.subarray(header)) };
}

const { server, url } = await serveSite(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});

async function open(address) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  await page.addInitScript(() => {
    window.zfArrivals = [];
    window.addEventListener('DOMContentLoaded', () => {
      Module.zfWatchArrived = (poll, state, text, hash) => window.zfArrivals.push({ poll, state, text, hash });
    });
  });
  await page.goto(address);
  return page;
}

async function timelineLoaded(page) {
  await page.waitForFunction(() => Number(document.getElementById('watchTimeline').max) > 1,
                             null, { timeout: 30000 });
}

// A jump typed into the bar's poll field, as a person does; what the watch arrived at.
async function jumpTo(page, poll) {
  const before = await page.evaluate(() => window.zfArrivals.length);
  await page.fill('#watchPoll', String(poll));
  await page.press('#watchPoll', 'Enter');
  await page.waitForFunction((n) => window.zfArrivals.length > n, before, { timeout: 20000 });
  return page.evaluate(() => window.zfArrivals[window.zfArrivals.length - 1]);
}

function same(seen, poll, where) {
  const want = headlessAt(poll);
  check(seen.poll === poll, `${where}: arrived at poll ${seen.poll}, not ${poll}`);
  check(seen.state === want.state, `${where}: the state at poll ${poll} differs from the headless run's`);
  check(seen.text === want.text, `${where}: the text grid at poll ${poll} differs`);
  check(seen.hash === want.hash, `${where}: the screen at poll ${poll} differs (${seen.hash} / ${want.hash})`);
}

try {
  // --- ?watch=URL: a table of jumps, forward and back, at several speeds, and a step -----
  const page = await open(url + '?watch=record.keys');
  await timelineLoaded(page);
  const weeks = await page.$$eval('#watchMarks .week', (e) => e.map((x) => x.textContent));
  check(weeks.length >= 4, `the timeline shows ${weeks.length} weeks, not 4 or more`);
  await page.keyboard.press('Space');  // paused: every jump stays where it arrives
  const table = [[2, 1], [3, 2], [500, 6], [16000, 4], [45000, 0], [3000, 2], [59999, 6], [36000, 5],
                 [1, 3]];
  for (const [poll, speed] of table) {
    await page.selectOption('#watchBar select', String(speed));
    same(await jumpTo(page, poll), poll, `a jump at speed ${speed}`);
  }
  // The jumps went on from the snapshots the page kept of the record's weeks as it opened,
  // forward and back, the start's and later ones.
  const snaps = await page.evaluate(() => ({ kept: Module.zfSnaps.list.map((s) => s.poll),
                                             restores: Module.zfSnaps.restores }));
  check(snaps.kept.length >= 2 && snaps.kept.some((p) => p > 0 && p < 36000) && snaps.restores >= 4,
        `the page kept snapshots at polls ${snaps.kept} and went on from them ${snaps.restores} times`);
  await jumpTo(page, 3000);
  const before = await page.evaluate(() => window.zfArrivals.length);
  await page.click('text=+1 poll');
  await page.waitForFunction((n) => window.zfArrivals.length > n, before);
  same(await page.evaluate(() => window.zfArrivals[window.zfArrivals.length - 1]), 3001, 'a step');
  // The window's keys: "p", a poll's number and Enter; a week's number and Enter.
  for (const [typed, poll] of [['p16000', 16000]]) {
    const n = await page.evaluate(() => window.zfArrivals.length);
    await page.focus('#screen');
    for (const k of typed) await page.keyboard.press(k);
    await page.keyboard.press('Enter');
    await page.waitForFunction((m) => window.zfArrivals.length > m, n);
    same(await page.evaluate(() => window.zfArrivals[window.zfArrivals.length - 1]), poll, `"${typed}" Enter`);
  }
  const n2 = await page.evaluate(() => window.zfArrivals.length);
  for (const k of ['2', 'Enter']) await page.keyboard.press(k);
  await page.waitForFunction((m) => window.zfArrivals.length > m, n2);
  const week2 = await page.evaluate(() => JSON.parse(window.zfArrivals[window.zfArrivals.length - 1].state).weekNumber);
  check(week2 === 2, `"2" Enter went to week ${week2}`);
  // K shows each company's last keys beside the timeline: the record's (the keys the game
  // took) up to the poll watched, company 2's newest first; at the start none; K hides them.
  const lastKeys = (poll, company) => readFileSync(join(site, 'record.keys'), 'utf8').split('\n')
    .map((l) => l.split(' ')).filter(([n, k]) => Number(n) <= poll && k && k.length === 1 &&
                                                 (company === 1 ? 'wadxs' : '84625').includes(k))
    .map(([, k]) => k).slice(-6).join('');
  const shownKeys = () => page.evaluate(() => ['watchKeys1', 'watchKeys2'].map((id) => {
    const e = document.getElementById(id);
    return e.hidden || getComputedStyle(e).display === 'none' ? null : e.textContent;
  }));
  await jumpTo(page, 36000);
  check((await shownKeys()).every((k) => k === null), 'the keys are shown before K');
  await page.focus('#screen');
  await page.keyboard.press('k');
  await page.waitForFunction(() => !document.getElementById('watchKeys1').hidden);
  const want36 = [lastKeys(36000, 1), [...lastKeys(36000, 2)].reverse().join('')];
  const seen36 = await shownKeys();
  check(want36[0].length === 6 && want36[1].length === 6 &&
        JSON.stringify(seen36) === JSON.stringify(want36),
        `the keys at poll 36000: ${JSON.stringify(seen36)}, not ${JSON.stringify(want36)}`);
  await page.keyboard.press('Home');
  await page.waitForFunction(() => document.getElementById('watchKeys1').textContent === '' &&
                                   document.getElementById('watchKeys2').textContent === '');
  await page.click('#watchKeysButton');
  check((await shownKeys()).every((k) => k === null), 'the Keys button did not hide the keys');
  await page.keyboard.press('k');
  check((await shownKeys()).every((k) => k === ''), 'K did not show the keys again');
  await page.keyboard.press('k');
  // No key of the person reaches the watched game.
  const typed = await page.evaluate(() => { let n = 0; while (Module.zfNextKey() >= 0) ++n; return n; });
  await page.keyboard.press('w');
  check((await page.evaluate(() => Module.zfNextKey())) < 0 && typed === 0,
        'a key typed while watching went to the game');

  // --- Share: the link carries the record, and a fresh page plays it ---------------------
  await page.click('#watchShare');
  await page.waitForFunction(() => Module.zfSharedLink);
  const link = await page.evaluate(() => Module.zfSharedLink);
  check(link.startsWith(url + '#watch=') && link.length < 48 * 1024,
        `the shared link is ${link.length} characters: ${link.slice(0, 60)}`);
  const shared = await open(link);
  await timelineLoaded(shared);
  await shared.keyboard.press('Space');
  same(await jumpTo(shared, 16000), 16000, 'the shared link');
  await shared.close();
  // A damaged link is refused, not played.
  const damaged = await open(link.slice(0, -40) + '!!');
  await damaged.waitForFunction(() => document.getElementById('start').textContent.includes('cannot be watched'));
  await damaged.close();

  // A record too large for a link says so.
  const big = ['1 p', '2 1'];
  let seed = 7;
  for (let poll = 3; big.length < 60000; poll += 1 + (seed % 97)) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    big.push(`${poll} ${'wadxs8462'[seed % 9]}`);
  }
  const said = await page.evaluate(async (text) => {
    await Module.zfShare(text);
    return document.getElementById('watchSaid').textContent;
  }, big.join('\n') + '\n');
  check(/This record is \d+ KB as a link, more than the 48 KB/.test(said), `a large record: "${said}"`);
  await page.close();

  // --- A bad record is refused with its line and its reason ------------------------------
  const bad = await open(url + '?watch=bad.keys');
  await bad.waitForFunction(() => document.getElementById('start').textContent.includes('cannot be watched'));
  const refusal = await bad.textContent('#start');
  check(/key script line 3: expected "N KEY"/.test(refusal), `the refusal: "${refusal}"`);
  await bad.close();
  const elsewhere = await open(url + '?watch=' + encodeURIComponent('http://example.com/r.keys'));
  await elsewhere.waitForFunction(() => document.getElementById('start').textContent.includes('only a record served beside'));
  await elsewhere.close();

  // --- A record file opened on the page -------------------------------------------------
  const opened = await open(url);
  await opened.click('#recordsButton');
  await opened.setInputFiles('#recordFile', join(site, 'record.keys'));
  await timelineLoaded(opened);
  await opened.keyboard.press('Space');
  same(await jumpTo(opened, 500), 500, 'a record file opened');
  await opened.close();

  // --- The page keeps its last games' records, the oldest removed ------------------------
  const context = await browser.newContext();  // one browser store for the three games
  for (let game = 0; game < 3; ++game) {
    const p = await context.newPage();
    p.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
    await p.goto(url + '?keep-records=2');
    await p.waitForFunction(() => Module.calledRun === true && Module.zfFilesReady);
    await p.keyboard.press('Space');
    await p.keyboard.down('Tab');  // the title and the landing, fast
    await p.waitForTimeout(6500);
    await p.keyboard.up('Tab');
    await p.keyboard.press('p');
    await p.waitForTimeout(300);
    await p.keyboard.press('1');
    await p.waitForTimeout(600);
    await p.keyboard.press('w');
    await p.waitForTimeout(300);
    // The tab goes out of sight: the record is written and copied to the browser's store.
    await p.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await p.waitForFunction(() => {
      try { return FS.readdir('/data/records').some((n) => n.endsWith('.keys')); } catch (e) { return false; }
    }, null, { timeout: 10000 });
    await p.waitForTimeout(500);  // the store's copy
    await p.close();
  }
  const p = await context.newPage();
  await p.goto(url);
  await p.waitForFunction(() => Module.calledRun === true && Module.zfFilesReady);
  const kept = await p.evaluate(() => FS.readdir('/data/records').filter((n) => n.endsWith('.keys'))
    .map((n) => ({ n, text: FS.readFile('/data/records/' + n, { encoding: 'utf8' }) })));
  check(kept.length === 2, `the page kept ${kept.length} records, not 2: ${kept.map((k) => k.n)}`);
  for (const k of kept) {
    check(/^\d{4}-\d\d-\d\d-\d{6}-person-vs-person(-\d+)?\.keys$/.test(k.n), `a kept record's name: ${k.n}`);
    check(k.text.startsWith('; Zimbro Fandle record\n') && /\n\d+ p\n\d+ 1\n\d+ w\n/.test(k.text),
          `the kept record ${k.n}: ${k.text.slice(-80)}`);
  }
  await p.click('#recordsButton');
  const listed = await p.$$eval('#keptRecords li', (e) => e.length);
  check(listed === 2, `the records panel lists ${listed} records`);
  await context.close();
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures.length) {
  console.error('FAILED:\n  ' + failures.join('\n  '));
  process.exit(1);
}
console.log('the page watches as the headless run plays, shares, refuses and keeps its records');
