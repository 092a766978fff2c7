// The page as a player meets it, in headless Chromium: at 800x600, 1280x720 and 1920x1080 the
// help never covers the start prompt, the bar stays on one line and the help's links are easy
// to read; every character of the game's key table typed on the keyboard reaches the game,
// and "?" in the tutorial's first lesson starts its demonstration; the speaker plays tones end
// to end on one wave, without a break, and its context sleeps through silence and wakes for the
// next tone with every tone played; Tab held in the play field leaves its pace as it is.
// Usage: node page_test.mjs SITE_DIR
import { chromium } from 'playwright-core';
import { serveSite, findChromium } from './serve_site.mjs';

const [site] = process.argv.slice(2);
const { server, url } = await serveSite(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

async function open(width, height, query = '') {
  const page = await browser.newPage({ viewport: { width, height } });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  await page.goto(url + query);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  return page;
}

// The keys the game takes from the page, and how often it asks (once a poll at least).
async function watchKeys(page) {
  await page.evaluate(() => {
    window.zfTaken = [];
    window.zfAsked = 0;
    const next = Module.zfNextKey;
    Module.zfNextKey = function () {
      ++window.zfAsked;
      const k = next();
      if (k >= 0) window.zfTaken.push(k);
      return k;
    };
  });
}

try {
  // --- The layout at three sizes -------------------------------------------------------
  for (const [w, h] of [[800, 600], [1280, 720], [1920, 1080]]) {
    for (const query of ['', '?tutorial']) {
      const page = await open(w, h, query);
      const seen = await page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
        const help = document.getElementById('help');
        const nav = document.querySelector('nav');
        const buttons = [...nav.querySelectorAll('button')];
        const luminance = (rgb) => {
          const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map(Number).map((v) => {
            const c = v / 255;
            return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
          });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const back = luminance(getComputedStyle(help).backgroundColor);
        const links = [...help.querySelectorAll('a')].map((a) => {
          const fore = luminance(getComputedStyle(a).color);
          return (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
        });
        return {
          helpShown: !help.hidden, help: box(help), start: box(document.getElementById('start')),
          stage: box(document.getElementById('stage')), nav: box(nav),
          navFits: nav.scrollWidth <= nav.clientWidth,
          rows: new Set(buttons.map((b) => Math.round(b.getBoundingClientRect().top))).size,
          wrapped: buttons.filter((b) => b.getBoundingClientRect().height > 30).map((b) => b.textContent),
          links, text: help.textContent, pageH: document.documentElement.scrollHeight,
          canvas: [document.getElementById('screen').width, document.getElementById('screen').height],
        };
      });
      const at = `${w}x${h}${query}`;
      const overlaps = (a, b) => a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
      console.log(`${at}: help ${seen.helpShown ? 'beside the game' : 'closed'}, ` +
                  `links' contrast ${seen.links.map((c) => c.toFixed(1)).join(' ')}`);
      check(!seen.helpShown || !overlaps(seen.help, seen.start), `${at}: the help covers the start prompt`);
      check(!seen.helpShown || !overlaps(seen.help, seen.stage), `${at}: the help covers the game`);
      check(seen.helpShown === (w >= 1000), `${at}: the help should open only beside a wide game`);
      check(seen.navFits && seen.rows === 1 && seen.wrapped.length === 0,
            `${at}: the bar does not fit one line (${seen.wrapped.join(', ')})`);
      check(seen.nav.b - seen.nav.t <= 36, `${at}: the bar is taller than 36 px`);
      check(seen.pageH <= h, `${at}: the page is taller than the window`);
      // The game keeps its shape and most of the room.
      check(Math.abs(seen.canvas[0] * 3 - seen.canvas[1] * 4) <= 4, `${at}: the game is not 4:3`);
      check(seen.canvas[1] >= (h - 36) * 0.8 || seen.canvas[0] >= w * 0.6,
            `${at}: the game is ${seen.canvas.join('x')}, too small`);
      check(seen.links.length > 0 && seen.links.every((c) => c >= 4.5), `${at}: a link is hard to read`);
      check(seen.text.includes('tutorial') && seen.text.includes('?tutorial'),
            `${at}: the help does not name the tutorial`);
      // Opened, the help makes room: it still covers nothing.
      if (!seen.helpShown) {
        await page.click('#helpButton');
        const opened = await page.evaluate(() => {
          const r = (e) => e.getBoundingClientRect();
          const a = r(document.getElementById('help')), b = r(document.getElementById('start'));
          return { over: a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom,
                   shown: !document.getElementById('help').hidden };
        });
        check(opened.shown && !opened.over, `${at}: the opened help covers the start prompt`);
      }
      await page.close();
    }
  }

  // --- Every character of the key table, typed on the keyboard --------------------------
  {
    const page = await open(1280, 720, '?tutorial');
    await page.keyboard.press('Space');  // starts the page; the tutorial's welcome shows
    await page.waitForTimeout(500);
    await page.keyboard.press('Space');  // the first lesson's text
    await page.waitForTimeout(300);
    await watchKeys(page);
    // The table (src/host/sources/typed_keys.cpp, which a test compares with the page's):
    // the letters and digits, the typed characters, Space and Enter.
    const typedKeys = 'abcdefghijklmnopqrstuvwxyz0123456789' +
      (await page.evaluate(() => ZfWindow.typedCharacters)) + ' \r';
    // On the first lesson's text "n" skips it and "_" leaves for the game; both are typed
    // last, after everything that only waits there.
    const rest = [...typedKeys].filter((c) => !'n_? \r'.includes(c));
    // As a US keyboard types them: the shifted ones with Shift held.
    const names = { ' ': 'Space', '\r': 'Enter', '_': 'Shift+Minus', '(': 'Shift+Digit9',
                    '?': 'Shift+Slash' };
    const order = [...rest, '?', ' ', '\r', 'n', '_'];
    for (const c of order) {
      await page.keyboard.press(names[c] || c);
      await page.waitForTimeout(60);
    }
    await page.waitForTimeout(500);
    const taken = await page.evaluate(() => window.zfTaken);
    const want = order.map((c) => c.charCodeAt(0));
    console.log(`the game took ${taken.length} of ${want.length} keys`);
    check(JSON.stringify(taken) === JSON.stringify(want),
          `the game took ${String.fromCharCode(...taken)} for ${order.join('')}`);
    // A French layout, as its key events come (the key each place types there): the same
    // table but "_" and "(", which stand only on its digit row, whose keys are digits.
    const frenchTable = await page.evaluate(() => {
      const azerty = { KeyQ: 'a', KeyA: 'q', KeyW: 'z', KeyZ: 'w', KeyM: ',', Semicolon: 'm' };
      const row = ['&', '\u00e9', '"', '\'', '(', '-', '\u00e8', '_', '\u00e7', '\u00e0'];
      const events = [];
      for (let c = 65; c <= 90; ++c) {
        const code = 'Key' + String.fromCharCode(c);
        events.push({ code, key: azerty[code] || String.fromCharCode(c + 32) });
      }
      for (let d = 1; d <= 10; ++d) events.push({ code: 'Digit' + (d % 10), key: row[d - 1] });
      events.push({ code: 'KeyM', key: '?', shiftKey: true });
      events.push({ code: 'Space', key: ' ' }, { code: 'Enter', key: 'Enter' });
      return events.map((e) => ZfWindow.keyCode(new KeyboardEvent('keydown', e)));
    });
    const frenchWant = [...'abcdefghijklmnopqrstuvwxyz1234567890? \r'].map((c) => c.charCodeAt(0));
    check(JSON.stringify(frenchTable) === JSON.stringify(frenchWant),
          `on a French layout the page typed ${String.fromCharCode(...frenchTable)}`);
    await page.close();
  }

  // --- "?" in the first lesson: its demonstration moves company 1's piece ----------------
  {
    const page = await open(1280, 720, '?tutorial');
    await page.keyboard.press('Space');
    await page.waitForTimeout(500);
    await page.keyboard.press('Space');  // the welcome: on to the first lesson's text
    await page.waitForTimeout(300);
    await page.keyboard.press('Space');  // its text: on to the field
    await page.waitForTimeout(800);
    // The line under the field (the frame's last 8 rows), where the lesson talks: its task
    // for the first five seconds, unless a demonstration says what it does.
    const talkRow = () => page.evaluate(() => {
      const e = document.getElementById('screen');
      const top = Math.floor(e.height * 192 / 200);
      return Array.from(e.getContext('2d').getImageData(0, top, e.width, e.height - top).data);
    });
    const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
    const before = await talkRow();
    await page.waitForTimeout(1000);
    const still = await talkRow();
    await page.keyboard.press('Shift+Slash');
    await page.waitForTimeout(1000);
    const after = await talkRow();
    console.log(`the lesson's line: ${same(before, still) ? 'unchanged' : 'changed'} without a ` +
                `key, ${same(still, after) ? 'unchanged' : 'changed'} after "?"`);
    check(same(before, still), 'the lesson\'s line changed by itself');
    check(!same(still, after), '"?" started no demonstration');
    await page.close();
  }

  // --- The speaker: one wave, adjacent tones without a break, silence between tones -------
  {
    const page = await open(1280, 720);
    const heard = await page.evaluate(async () => {
      const rate = 48000;
      const context = new OfflineAudioContext(1, Math.round(0.17 * rate), rate);
      let made = 0;
      const create = context.createOscillator.bind(context);
      context.createOscillator = () => { ++made; return create(); };
      const wave = ZfWindow.speaker(context, context.destination);
      // Three tones end to end, a gap, a fourth.
      for (const [t0, t1, hz] of [[0.010, 0.040, 440], [0.040, 0.070, 880], [0.070, 0.100, 440],
                                  [0.120, 0.150, 660]]) {
        wave.play(t0, t1, hz);
      }
      const samples = (await context.startRendering()).getChannelData(0);
      const at = (t) => Math.round(t * rate);
      const loudest = (a, b) => {
        let m = 0;
        for (let i = at(a); i < at(b); ++i) m = Math.max(m, Math.abs(samples[i]));
        return m;
      };
      // The quietest quarter millisecond while the tones sound end to end (a fade out and in
      // between two of them would dip to silence for a half).
      let quietest = Infinity;
      for (let t = 0.0106; t < 0.0994; t += 0.000125) {
        quietest = Math.min(quietest, loudest(t, t + 0.00025));
      }
      const pitch = (a, b) => {
        let turns = 0;
        for (let i = at(a) + 1; i < at(b); ++i) if ((samples[i] >= 0) !== (samples[i - 1] >= 0)) ++turns;
        return turns / 2 / (b - a);
      };
      return { made, quietest, peak: loudest(0, 0.17), before: loudest(0, 0.0099),
               gap: loudest(0.1006, 0.1199), after: loudest(0.1506, 0.17),
               firstSample: Math.abs(samples[at(0.010) + 1]),
               pitches: [pitch(0.012, 0.038), pitch(0.042, 0.068), pitch(0.072, 0.098),
                         pitch(0.122, 0.148)] };
    });
    console.log(`the speaker: ${heard.made} wave made, quietest ${heard.quietest.toFixed(2)} of ` +
                `${heard.peak.toFixed(2)} end to end, pitches ${heard.pitches.map((p) => p.toFixed(0))}`);
    check(heard.made === 1, `the speaker made ${heard.made} waves for four tones`);
    check(heard.quietest > 0.5 * heard.peak, 'tones end to end broke the sound between them');
    check(heard.before === 0 && heard.gap === 0 && heard.after === 0, 'the speaker sounded between tones');
    check(heard.firstSample < 0.2 * heard.peak, 'a tone started without its fade');
    [440, 880, 440, 660].forEach((want, i) => check(Math.abs(heard.pitches[i] - want) < 0.03 * want,
      `tone ${i + 1} sounded at ${heard.pitches[i].toFixed(0)} Hz, not ${want}`));
    await page.close();
  }

  // --- The sound sleeps through a silent menu and wakes for the field's tones --------------
  {
    const page = await open(1280, 720);
    await page.evaluate(() => {
      window.zfSent = 0;    // tones the game sent
      window.zfPlayed = 0;  // tones the speaker played
      const make = ZfWindow.speaker;
      ZfWindow.speaker = (context, to) => {
        const wave = make(context, to);
        return { play: (t0, t1, hz) => { ++window.zfPlayed; wave.play(t0, t1, hz); } };
      };
      const send = Module.zfPlayTone;
      Module.zfPlayTone = (startMs, endMs, hz) => { ++window.zfSent; send(startMs, endMs, hz); };
    });
    const counts = () => page.evaluate(() => ({ state: Module.zfAudioState(),
                                                sent: window.zfSent, played: window.zfPlayed }));
    await page.keyboard.press('Space');
    await page.keyboard.down('Tab');  // the title and the landing, fast and so silent
    await page.waitForTimeout(12000);
    await page.keyboard.up('Tab');
    await page.waitForTimeout(3000);
    const menu = await counts();
    await page.keyboard.press('p');
    await page.waitForTimeout(300);
    await page.keyboard.press('1');
    const woke = await page.waitForFunction(() => Module.zfAudioState() === 'running', null,
                                            { timeout: 4000 }).then(() => true, () => false);
    await page.waitForTimeout(4000);
    const field = await counts();
    console.log(`the sound in the silent menu: ${menu.state}; the field's tones woke it: ${woke}; ` +
                `${field.sent - menu.sent} tones sent, ${field.played - menu.played} played`);
    check(menu.state === 'suspended', `the sound did not sleep in the silent menu (${menu.state})`);
    check(woke, 'the field\'s tones did not wake the sound');
    check(field.sent > menu.sent, 'the field sent no tone');
    check(field.played - menu.played === field.sent - menu.sent,
          'tones were lost while the sound woke');
    await page.close();
  }

  // --- Tab held in the play field: the game keeps its pace -----------------------------
  {
    const page = await open(1280, 720);
    await page.keyboard.press('Space');
    await page.keyboard.down('Tab');  // the title and the landing, four times as fast
    await watchKeys(page);
    const rate = async (ms) => {
      const a = await page.evaluate(() => window.zfAsked);
      await page.waitForTimeout(ms);
      return ((await page.evaluate(() => window.zfAsked)) - a) * 1000 / ms;
    };
    // The menu waits for a key, asking rarely; wait for it, then play.
    await page.waitForTimeout(12000);
    await page.keyboard.up('Tab');
    await page.keyboard.press('p');
    await page.waitForTimeout(300);
    await page.keyboard.press('1');
    await page.waitForTimeout(3000);
    const plain = await rate(3000);
    await page.keyboard.down('Tab');
    const held = await rate(3000);
    await page.keyboard.up('Tab');
    console.log(`polls a second in the field: ${plain.toFixed(0)}, Tab held ${held.toFixed(0)}`);
    check(plain > 100, 'the field did not run');
    check(held < plain * 1.5, 'Tab held hurried the play field');
    await page.close();
  }
} catch (e) {
  failures.push(e.message);
} finally {
  await browser.close();
  server.close();
}
for (const f of failures) console.error('FAIL:', f);
console.log(failures.length ? `${failures.length} failed` : 'passed');
process.exit(failures.length ? 1 : 0);
