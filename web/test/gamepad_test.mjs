// The page's gamepads: headless Chromium with a stub navigator.getGamepads plays the pad cases
// that the window's test plays too, and every key that the game's keyboard takes from the
// page is checked against the case's; the page's line says which pad plays which company.
// Usage: node gamepad_test.mjs SITE_DIR CASES.json
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { serveSite, findChromium } from './serve_site.mjs';

const [site, casesFile] = process.argv.slice(2);
const { cases } = JSON.parse(readFileSync(casesFile, 'utf8'));

// The standard mapping's places for the cases' button and axis names.
const buttons = { a: 0, b: 1, x: 2, y: 3, leftshoulder: 4, rightshoulder: 5, back: 8, start: 9,
                  up: 12, down: 13, left: 14, right: 15, guide: 16 };
const axes = { leftx: 0, lefty: 1, rightx: 2, righty: 3 };
const triggers = { lefttrigger: 6, righttrigger: 7 };

// A case's steps as the page's stub applies them, taps split into a press and a release.
function expand(steps) {
  const out = [];
  let at = 0;
  for (const s of steps) {
    at = s.at ?? at;
    if ('tap' in s) {
      out.push({ ...s, at, press: s.tap, tap: undefined });
      out.push({ ...s, at: at + 50, release: s.tap, tap: undefined });
      at += 50;
    } else {
      out.push({ ...s, at });
    }
  }
  return out;
}

const { server, url } = await serveSite(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
let failures = 0, passes = 0;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => { console.error('page error:', e.message); ++failures; });
  // The stub: pads are plain objects shaped as the Gamepad API's, changed by the test.
  await page.addInitScript(() => {
    window.zfStub = { pads: [], reads: 0 };
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
      configurable: true,
      value: function () { ++window.zfStub.reads; return window.zfStub.pads.slice(); },
    });
  });
  // With no pad connected the page reads none: it has no frame loop to wake it.
  const readsInASecond = async () => {
    const before = await page.evaluate(() => window.zfStub.reads);
    await page.waitForTimeout(1000);
    return (await page.evaluate(() => window.zfStub.reads)) - before;
  };
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  await page.keyboard.press('Space');  // starts the page; the game then reads keys
  await page.evaluate(() => {
    // Every key the game's keyboard takes from the page, and the pads' own clock.
    const next = Module.zfNextKey;
    window.zfLog = [];
    Module.zfNextKey = function () {
      const k = next();
      if (k >= 0) window.zfLog.push(k);
      return k;
    };
    window.zfMs = 0;
    Module.zfPads.now = () => window.zfMs;
  });
  // The running game reads the pads at its own wake-ups: a step is seen once a read follows it.
  // With no pad left in the stub the page has already read its last one, or reads once more.
  const frames = async () => {
    const { reads, any } = await page.evaluate(() => ({
      reads: window.zfStub.reads, any: window.zfStub.pads.some((p) => p),
    }));
    if (any) {
      await page.waitForFunction((r) => window.zfStub.reads > r, reads, { timeout: 5000 });
    } else {
      await page.waitForTimeout(100);
    }
  };
  const idleReads = await readsInASecond();
  if (idleReads > 0) {
    console.error(`FAIL: with no pad the page read the pads ${idleReads} times in a second`);
    ++failures;
  }

  for (const c of cases) {
    await page.evaluate(() => { window.zfSlots = []; });  // case pad => index in the list
    for (const s of expand(c.steps)) {
      await page.evaluate(({ s, buttons, axes, triggers }) => {
        const pads = window.zfStub.pads, slots = window.zfSlots;
        window.zfMs = s.at;
        if ('people' in s) Module.zfPads.setPersonCompanies(s.people);
        if ('plug' in s) {
          let index = pads.indexOf(null);
          if (index < 0) index = pads.length;
          pads[index] = {
            index, id: `Test Pad ${s.plug + 1} (STANDARD GAMEPAD Vendor: 0000 Product: 0000)`,
            connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
            buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
          };
          slots[s.plug] = index;
          window.dispatchEvent(new Event('gamepadconnected'));  // as the browser says so
        }
        if ('unplug' in s) pads[slots[s.unplug]] = null;
        const pad = 'pad' in s ? pads[slots[s.pad]] : null;
        if (pad && 'press' in s) pad.buttons[buttons[s.press]] = { pressed: true, value: 1 };
        if (pad && 'release' in s) pad.buttons[buttons[s.release]] = { pressed: false, value: 0 };
        if (pad && 'axis' in s) {
          if (s.axis in axes) pad.axes[axes[s.axis]] = s.value / 32767;
          else pad.buttons[triggers[s.axis]] = { pressed: s.value > 0, value: s.value / 32767 };
        }
      }, { s, buttons, axes, triggers });
      await frames();
    }
    if (c.name.startsWith("the second pad's")) {
      const line = await page.textContent('#pads');
      const want = 'Pad 1 plays company 1 (Test Pad 1). Pad 2 plays company 2 (Test Pad 2).';
      if (line !== want) {
        console.error(`FAIL: the page says "${line}", not "${want}"`);
        ++failures;
      }
    }
    await page.waitForTimeout(300);  // the game takes the page's keys at its next poll or wait
    const typed = await page.evaluate(() => String.fromCharCode(...window.zfLog));
    if (typed === c.typed) {
      ++passes;
    } else {
      console.error(`FAIL: ${c.name}: typed "${typed}", expected "${c.typed}"`);
      ++failures;
    }
    // Every pad unplugged, both companies people's again, and a clean log for the next case.
    await page.evaluate(() => {
      window.zfStub.pads = [];
      Module.zfPads.setPersonCompanies([1, 2]);
    });
    await frames();
    await page.waitForTimeout(100);
    await page.evaluate(() => { window.zfLog = []; });
  }
  const none = await page.textContent('#pads');
  if (!/press a button/.test(none)) {
    console.error(`FAIL: with no pad the page says "${none}"`);
    ++failures;
  }
  const readsAfter = await readsInASecond();
  if (readsAfter > 0) {
    console.error(`FAIL: the last pad gone, the page still read the pads ${readsAfter} times a second`);
    ++failures;
  }
} catch (e) {
  console.error('FAIL:', e.message);
  ++failures;
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
