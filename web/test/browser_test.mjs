// The browser test: headless Chromium opens the served page, starts the game with a key,
// holds Tab to fast-forward through the title, waits for the menu, plays "p" and "1", and
// checks that the canvas (sampled at the middle of each of the frame's pixels) shows the
// same play field as the native headless build; then steers company 1 and sees its piece
// move, types on the digit row of a French layout, and hides the tab. A second visit
// chooses "t" at the menu and sees the tutorial's welcome, as the native build shows it.
// Usage: node browser_test.mjs SITE_DIR MENU.png FIELD.png TUTORIAL.png
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { serveSite, findChromium } from './serve_site.mjs';
import { inflateSync } from 'node:zlib';
import { resolve } from 'node:path';

const [site, menuPng, fieldPng, tutorialPng] = process.argv.slice(2);

// A PNG of 8-bit RGB rows, as the native headless build writes them, into 0xRRGGBB pixels.
function readPng(file) {
  const data = readFileSync(file);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('ascii', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 3, out = new Uint32Array(width * height);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= 3 ? row[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[y * width + x] = (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
    }
    prev = row;
  }
  return out;
}

function differences(a, b, y0, y1) {
  let n = 0;
  for (let i = y0 * 320; i < y1 * 320; ++i) if (a[i] !== b[i]) ++n;
  return n;
}

const { server, url } = await serveSite(site);
const executablePath = findChromium();
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => { console.error('page error:', e.message); failed = true; });
  const loadStart = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  console.log(`page loaded in ${Date.now() - loadStart} ms`);
  // The frame as the canvas shows it: each of the 320x200 pixels read at its middle.
  const canvas = async () => Uint32Array.from(await page.evaluate(() => {
    const e = document.getElementById('screen');
    const c = e.getContext('2d').getImageData(0, 0, e.width, e.height).data;
    const out = [];
    for (let y = 0; y < 200; ++y) {
      const cy = Math.floor((y + 0.5) * e.height / 200);
      for (let x = 0; x < 320; ++x) {
        const i = 4 * (cy * e.width + Math.floor((x + 0.5) * e.width / 320));
        out.push((c[i] << 16) | (c[i + 1] << 8) | c[i + 2]);
      }
    }
    return out;
  }));

  // The page fits the window: the game at 4:3, in device pixels, nothing to scroll.
  const layout = await page.evaluate(() => {
    const e = document.getElementById('screen');
    return { w: e.width, h: e.height, ratio: window.devicePixelRatio,
             cssW: e.getBoundingClientRect().width, pageH: document.documentElement.scrollHeight,
             windowH: window.innerHeight, favicon: document.querySelector('link[rel=icon]').href };
  });
  console.log(`canvas ${layout.w}x${layout.h} in a ${layout.windowH} px tall window`);
  if (Math.abs(layout.w * 3 - layout.h * 4) > 4) throw new Error('the canvas is not 4:3');
  if (layout.pageH > layout.windowH) throw new Error('the page is taller than the window');
  if (Math.abs(layout.cssW * layout.ratio - layout.w) > 0.5) throw new Error('the canvas is scaled');
  const icon = await page.request.get(layout.favicon);
  if (!icon.ok()) throw new Error('no favicon');

  await page.keyboard.press('Space');  // the start screen: sound may begin now
  const menu = readPng(menuPng), field = readPng(fieldPng);
  // Tab held: the title and the landing pass four times as fast (about 25 s at their pace).
  await page.keyboard.down('Tab');
  const menuStart = Date.now();
  let shown = await canvas();
  while (differences(shown, menu, 0, 200) !== 0) {
    if (Date.now() - menuStart > 90000) throw new Error('the menu never appeared');
    await page.waitForTimeout(250);
    shown = await canvas();
  }
  await page.keyboard.up('Tab');
  const menuMs = Date.now() - menuStart;
  console.log(`menu after ${menuMs} ms with Tab held`);
  if (menuMs > 15000) throw new Error('fast-forward did not speed up the title');
  await page.keyboard.press('p');
  await page.waitForTimeout(300);
  await page.keyboard.press('1');
  // The field is drawn, Hyam Mighty walks in; then the lower field stands still.
  await page.waitForTimeout(4000);
  shown = await canvas();
  const lower = differences(shown, field, 128, 200);
  console.log(`lower field: ${lower} pixels differ from the native build`);
  if (lower !== 0) throw new Error('the play field differs from the native build');
  const before = await canvas();
  for (let i = 0; i < 6; ++i) { await page.keyboard.press('w'); await page.waitForTimeout(150); }
  await page.waitForTimeout(500);
  const after = await canvas();
  const moved = differences(before, after, 40, 128);
  console.log(`${moved} pixels of the field changed while company 1 steered`);
  if (process.env.ZIMBRO_SCREENSHOT) await page.screenshot({ path: process.env.ZIMBRO_SCREENSHOT });
  if (moved === 0) throw new Error('company 1 did not move');

  // The digit row by its place: what a French layout types there unshifted.
  const french = await page.evaluate(() => [
    ['Digit8', '_'], ['Digit5', '('], ['Digit1', '&'], ['Digit0', '\u00e0'],
  ].map(([code, key]) => ZfWindow.keyCode(new KeyboardEvent('keydown', { code, key }))));
  if (french.join() !== '56,53,49,48') throw new Error(`French digit row typed ${french}`);
  const us = await page.evaluate(() => [
    ['Digit9', '(', true], ['Minus', '_', true],
  ].map(([code, key, shiftKey]) => ZfWindow.keyCode(new KeyboardEvent('keydown', { code, key, shiftKey }))));
  if (us.join() !== '40,95') throw new Error(`US shifted keys typed ${us}`);
  // Company 2 steers up with the French "8" key: the game goes on (an "_" would stop it).
  const beforeFrench = await canvas();
  for (let i = 0; i < 6; ++i) {
    await page.evaluate(() => window.dispatchEvent(
      new KeyboardEvent('keydown', { code: 'Digit8', key: '_', bubbles: true, cancelable: true })));
    await page.waitForTimeout(150);
  }
  await page.waitForTimeout(500);
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  if (status !== '') throw new Error(`the French 8 key ended the game: ${status}`);
  const movedTwo = differences(beforeFrench, await canvas(), 40, 128);
  console.log(`${movedTwo} pixels changed while company 2 steered with the French 8 key`);
  if (movedTwo === 0) throw new Error('company 2 did not move');

  // A hidden tab: the picture stands still (the game's clock does), and goes on when shown.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const hiddenA = await canvas();
  await page.waitForTimeout(2500);
  const hiddenB = await canvas();
  const whileHidden = differences(hiddenA, hiddenB, 0, 200);
  await setHidden(false);
  await page.waitForTimeout(2500);
  const afterShown = differences(hiddenB, await canvas(), 0, 200);
  console.log(`hidden: ${whileHidden} pixels changed; shown again: ${afterShown}`);
  if (whileHidden !== 0) throw new Error('the game went on in a hidden tab');
  if (afterShown === 0) throw new Error('the game did not go on when shown again');

  // Keys that would scroll a page never scroll this one.
  for (const k of ['PageDown', 'End', 'ArrowDown', 'Space']) await page.keyboard.press(k);
  const scrolled = await page.evaluate(() => window.scrollY + document.scrollingElement.scrollTop);
  if (scrolled !== 0) throw new Error(`the keys scrolled the page by ${scrolled} px`);

  // Opened from a file, the page says in words that it needs a web server, and which.
  const local = await browser.newPage();
  await local.goto('file://' + resolve(site, 'index.html'));
  const said = await local.evaluate(() => document.getElementById('start').textContent);
  console.log(`from a file: "${said}"`);
  if (!said.includes('web server') || !said.includes('tools/web.sh serve')) {
    throw new Error('opened from a file, the page does not say it needs a web server');
  }

  // F2: company 2 to the computer player, which the button and the title say; it drives off.
  const rightHalf = (a, b) => {
    let n = 0;
    for (let y = 40; y < 128; ++y) for (let x = 160; x < 320; ++x) if (a[y * 320 + x] !== b[y * 320 + x]) ++n;
    return n;
  };
  const still = await canvas();
  await page.keyboard.press('F2');
  await page.waitForFunction(() => document.getElementById('seat2').textContent === 'Company 2: computer',
                             null, { timeout: 5000 });
  console.log(`after F2: "${await page.title()}"`);
  const handStart = Date.now();
  while (rightHalf(still, await canvas()) === 0) {
    if (Date.now() - handStart > 20000) throw new Error('the computer did not move company 2');
    await page.waitForTimeout(250);
  }
  console.log(`the computer moved company 2 after ${Date.now() - handStart} ms`);

  // The menu's tutorial, in the same page: no second program to fetch.
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  await page.keyboard.press('Space');
  const again = Date.now();
  shown = await canvas();
  while (differences(shown, menu, 0, 200) !== 0) {
    if (Date.now() - again > 90000) throw new Error('the menu never appeared the second time');
    await page.waitForTimeout(250);
    shown = await canvas();
  }
  await page.keyboard.press('t');
  const tutorial = readPng(tutorialPng);
  const tutorialStart = Date.now();
  shown = await canvas();
  while (differences(shown, tutorial, 0, 200) !== 0) {
    if (Date.now() - tutorialStart > 10000) throw new Error('the tutorial never appeared');
    await page.waitForTimeout(250);
    shown = await canvas();
  }
  console.log(`the tutorial's welcome after ${Date.now() - tutorialStart} ms`);

  // "index.html?tutorial" starts with it, as --tutorial does.
  await page.goto(url + '?tutorial');
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  await page.keyboard.press('Space');
  const directStart = Date.now();
  shown = await canvas();
  while (differences(shown, tutorial, 0, 200) !== 0) {
    if (Date.now() - directStart > 10000) throw new Error('?tutorial did not start the tutorial');
    await page.waitForTimeout(250);
    shown = await canvas();
  }
  console.log(`?tutorial: the welcome after ${Date.now() - directStart} ms`);
} catch (e) {
  console.error('FAIL:', e.message);
  failed = true;
} finally {
  await browser.close();
  server.close();
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
