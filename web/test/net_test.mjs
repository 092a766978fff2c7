// The page in a network game, in headless Chromium against the native program in a window
// (Xvfb; both play the title in real time, as two players' machines do):
//   1. a page given a wrong code through its Join button is told "wrong code", and the native
//      host waits on;
//   2. a page joins that native host with the right code: the two records hold the same key
//      lines, and the page's record replayed by the native game ends in the page's own state;
//      while the host is frozen for a moment the page says "waiting for the other player";
//   3. a page hosts through `zimbro --relay` (its Host button), shows its code and the command to join, and a
//      native joiner typing that command plays the same game, with the same checks;
//   4. a native host through that relay, and a page that joins it there: the same checks; a
//      page watching that game through the relay ends in the players' state.
//   5. the page watching a native host's game (?watch-net, the Records panel's "Watch a network
//      game"): a wrong code and
//      a host that takes no watchers refused with their messages shown; a page watching a
//      headless game from before it starts ends in both headless players' state, every week end
//      compared; of a game between two windows, a page watching from its start and one that
//      comes late, catches up unseen, pauses, replays and returns to the host's edge on Space,
//      Home and End typed on its keyboard, both end in the state of the players' records.
// The page's player types on the page's keyboard; the native player's keys are its script.
// Usage: node net_test.mjs SITE_DIR ZIMBRO_EXE WORK_DIR
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveSite, findChromium } from './serve_site.mjs';

const [site, zimbro, work] = process.argv.slice(2);
const { server, url } = await serveSite(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
});
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };
const children = [];
const pages = [];
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// An X server of our own for the native window.
function startDisplay() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-screen', '0', '1024x768x24',
                           '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  children.push(x);
  return new Promise((ok, fail) => {
    let text = '';
    x.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) ok(':' + text.trim());
    });
    setTimeout(() => fail(new Error('Xvfb did not start')), 10000);
  });
}
const display = await startDisplay();

// The native program with `args`; its terminal lines gathered, `exited` once it ends.
function native(name, args) {
  const p = spawn(zimbro, args, {
    env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  children.push(p);
  p.lines = '';
  p.stdout.on('data', (d) => { p.lines += d; });
  p.stderr.on('data', (d) => { p.lines += d; });
  p.exited = new Promise((ok) => p.on('exit', (code) => ok(code)));
  p.waitFor = async (pattern, ms) => {
    for (let t = 0; t < ms; t += 50) {
      const m = p.lines.match(pattern);
      if (m) return m;
      await sleep(50);
    }
    throw new Error(`${name} never said ${pattern}; it said:\n${p.lines}`);
  };
  return p;
}

// A page at `query`, its console gathered; started (as the player's click does) unless
// `before` first opens it again at another address (the Join and Host buttons).
async function openPage(query, before) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.lines = '';
  page.on('console', (m) => { page.lines += m.text() + '\n'; });
  pages.push(page);
  await page.goto(url + query);
  if (before) await before(page);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  // The join code is off the address (and so out of the history) once the page is open.
  check(!/code/.test(page.url()), `the page keeps the join code in its address: ${page.url()}`);
  await page.click('#start');
  return page;
}

// The bare page's button `button`, its questions given `answers`: it must open the page at
// `wantedQuery`, the address that asks for the network game.
function through(button, answers, wantedQuery) {
  return async (page) => {
    page.on('dialog', (d) => d.accept(answers.shift()));
    const opened = page.waitForRequest((r) => r.url().startsWith(url + '?'));
    await page.click(button);
    const wanted = new URL(url + wantedQuery);
    const asked = new URL((await opened).url());
    check(asked.search === wanted.search, `${button} opened ${asked}`);
    // The code came after the #, which reaches no server (the request has no fragment).
    check(!asked.href.includes('code'), `${button} sent the code to the page's server: ${asked}`);
    await page.waitForURL(/\?/);
    if (wanted.hash) {
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.zfNetCode);
      check(await page.evaluate(() => Module.zfNetCode) === wanted.hash.split('=')[1],
            `${button} gave the page no code`);
    }
  };
}

const keyLines = (record) => record.split('\n').filter((l) => l !== '' && !l.startsWith(';'));

// The page's record and last state once its network game has ended.
async function pageResult(page, ms) {
  await page.waitForSelector('#netRecord', { timeout: ms });
  return page.evaluate(() => ({
    record: new TextDecoder().decode(FS.readFile('/record.keys')),
    state: new TextDecoder().decode(FS.readFile('/state.json')),
  }));
}

// The native game replaying `record` alone; its state at the end.
function replay(name, record) {
  const dir = join(work, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'record.keys'), record);
  execFileSync(zimbro, ['--headless', '--dir', dir, '--keys', join(dir, 'record.keys'),
                        '--state', join(dir, 'state.json')], { timeout: 120000 });
  return readFileSync(join(dir, 'state.json'), 'utf8');
}

// Compares the two records and the page's state with its record's replay.
function compare(what, page, nativeRecord) {
  const mine = keyLines(page.record);
  const theirs = keyLines(nativeRecord);
  console.log(`${what}: the page recorded ${mine.length} keys, the native game ${theirs.length}`);
  const keys = mine.map((l) => l.split(' ')[1]);
  check(keys.some((k) => 'wadxs'.includes(k)) && keys.some((k) => '84625'.includes(k)),
        `${what}: the record holds not both companies' moves:\n${page.record}`);
  check(mine.join('\n') === theirs.join('\n'),
        `${what}: the records differ:\npage:\n${mine.join('\n')}\nnative:\n${theirs.join('\n')}`);
  check(replay(what, page.record) === page.state,
        `${what}: the page's record, replayed by the native game, ends in another state`);
}

// The keys the polls of the page's game took so far, from its record.
const taken = (page) => page.evaluate(() => (FS.analyzePath('/record.keys').exists
  ? new TextDecoder().decode(FS.readFile('/record.keys')) : '').split('\n')
  .filter((l) => /^\d+ /.test(l)).map((l) => l.split(' ')[1]));

// A key typed on the page's keyboard, and again until a poll took it (the record shows it; a
// key typed during the title is dropped, and the menu's polls are slower than the field's).
async function type(page, key, shown = key) {
  for (let tries = 0; tries < 20; ++tries) {
    const before = (await taken(page)).length;
    await page.keyboard.press(key);
    for (let t = 0; t < 2000; t += 50) {
      const now = await taken(page);
      if (now.length > before && now[now.length - 1] === shown) return;
      await sleep(50);
    }
  }
  throw new Error(`no poll of the page took "${shown}"`);
}

// The page's player as the host: the menu's "p", the level "1", a few moves, the stop key.
async function hostOnPage(page, moves) {
  for (const key of ['p', '1', ...moves]) {
    await type(page, key);
    await sleep(200);
  }
  await type(page, 'Shift+Minus', '_');
}

// --- 5: the page watches ------------------------------------------------------------------
// A page opened to watch (it starts at once, as a record given in its address does).
async function openWatcher(query, before) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 700 } });
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  page.lines = '';
  page.on('console', (m) => { page.lines += m.text() + '\n'; });
  pages.push(page);
  await page.goto(url + query);
  if (before) await before(page);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true,
                             null, { timeout: 20000 });
  check(!/code/.test(page.url()), `the watching page keeps the join code in its address: ${page.url()}`);
  return page;
}
const netText = (page) => page.evaluate(() => document.getElementById('net').textContent);
async function refusedWith(page, pattern, what) {
  const shown = await page.waitForFunction(
    (p) => new RegExp(p).test(document.getElementById('net').textContent) &&
           document.getElementById('net').classList.contains('refused'),
    pattern.source, { timeout: 30000 }).then(() => true, () => false);
  check(shown, `${what}: the page shows no refusal ${pattern}: "${await netText(page)}"`);
  console.log(`${what}: the page says "${(await netText(page)).trim()}"`);
}
// Where the watch stands, as its bar shows it.
async function watchedAt(page) {
  const text = await page.textContent('#watchWhere');
  const m = text.match(/week (\d+), poll (\d+) of (\d+)/);
  return m ? { week: +m[1], poll: +m[2], edge: +m[3], paused: (await page.textContent(
    '#watchBar button')) === 'Play' } : { week: 0, poll: 0, edge: 0, paused: false };
}
async function until(page, wanted, ms, what) {
  let at;
  for (let t = 0; t < ms; t += 50) {
    at = await watchedAt(page);
    if (wanted(at)) return at;
    await sleep(50);
  }
  throw new Error(`the watching page never ${what}; it stands at ${JSON.stringify(at)}`);
}
// The watch's end: the page says how many week ends matched the host's; its last state.
async function watchResult(page, ms) {
  await page.waitForFunction(() => /week ends watched/.test(document.getElementById('net').textContent),
                             null, { timeout: ms });
  return page.evaluate(() => new TextDecoder().decode(FS.readFile('/state.json')));
}

async function watchSection() {
  const code = 'W7T-3KQ';
  // A host that takes no watchers refuses the page.
  mkdirSync(join(work, 'shut'), { recursive: true });
  const shut = native('the host without watchers', ['--headless', '--host', '0', '--listen',
    '127.0.0.1', '--code', code, '--watchers', '0', '--dir', join(work, 'shut')]);
  const shutPort = (await shut.waitFor(/join on port (\d+)/, 30000))[1];
  const none = await openWatcher(`?watch-net=127.0.0.1:${shutPort}&code=${code}`);
  await refusedWith(none, /this game takes no watchers/, 'a host without watchers');
  await none.close();
  shut.kill();

  // A headless game, the page watching from before it starts.
  const polls = '6000';
  for (const d of ['whost', 'wjoin']) mkdirSync(join(work, d), { recursive: true });
  // Moves every 10 polls, and every tenth of the host's a save, which ends the week.
  const script = (from, keys) => Array.from({ length: 598 }, (_, i) => `${from + 10 * i} ${keys(i)}`);
  writeFileSync(join(work, 'whost.txt'), ['1 p', '2 1', ...script(20, (i) => (i % 10 === 9 ? '('
    : 'wadxs'[i % 5]))].join('\n') + '\n');
  writeFileSync(join(work, 'wjoin.txt'), script(15, (i) => '84625'[(3 * i) % 5]).join('\n') + '\n');
  const whost = native('the headless host', ['--headless', '--host', '0', '--listen', '127.0.0.1',
    '--code', code, '--dir', join(work, 'whost'), '--keys', join(work, 'whost.txt'),
    '--polls', polls, '--state', join(work, 'whost.json')]);
  const whostPort = (await whost.waitFor(/join on port (\d+)/, 30000))[1];
  const early = await openWatcher(`?watch-net=127.0.0.1:${whostPort}&code=${code}`);
  await early.waitForFunction(() => /watching the game at/.test(document.getElementById('net').textContent),
                              null, { timeout: 30000 });
  const wjoin = native('the headless joiner', ['--headless', '--join', `127.0.0.1:${whostPort}`,
    '--code', code, '--dir', join(work, 'wjoin'), '--keys', join(work, 'wjoin.txt'),
    '--polls', polls, '--state', join(work, 'wjoin.json')]);
  check(await whost.exited === 0, `the headless host failed:\n${whost.lines}`);
  check(await wjoin.exited === 0, `the headless joiner failed:\n${wjoin.lines}`);
  const earlyState = await watchResult(early, 60000);
  const said = await netText(early);
  console.log(`a headless game watched: "${said.trim()}"`);
  // Every change of week (the first week's start among them) compared with the host's.
  const weeks = Number((said.match(/(\d+) week ends watched/) || [])[1]);
  const hostWeek = Number(readFileSync(join(work, 'whost.json'), 'utf8').match(/"weekNumber": (\d+)/)[1]);
  check(hostWeek >= 4 && weeks === hostWeek,
        `the watch compared ${weeks} week ends with the host's, of ${hostWeek}: "${said}"`);
  check(earlyState === readFileSync(join(work, 'whost.json'), 'utf8'),
        'the watching page ends in another state than the headless host');
  check(earlyState === readFileSync(join(work, 'wjoin.json'), 'utf8'),
        'the watching page ends in another state than the headless joiner');
  await early.close();

  // A game in two windows, at its own pace: a wrong code through the Watch button, a page that
  // watches from the start, and one that comes late (once the first has seen poll 200).
  for (const d of ['lhost', 'ljoin']) mkdirSync(join(work, d), { recursive: true });
  writeFileSync(join(work, 'lhost.txt'), ['1 p', '2 1', ...script(20, (i) => 'wadxs'[i % 5])
    .slice(0, 390), '4000 _'].join('\n') + '\n');
  writeFileSync(join(work, 'ljoin.txt'), script(15, (i) => '84625'[(3 * i) % 5]).slice(0, 390)
    .join('\n') + '\n');
  const lhost = native('the host in a window', ['--host', '0', '--listen', '127.0.0.1', '--code',
    code, '--dir', join(work, 'lhost'), '--keys', join(work, 'lhost.txt'),
    '--record', join(work, 'lhost.keys')]);
  const lport = (await lhost.waitFor(/join on port (\d+)/, 30000))[1];
  const asked = through('#watchNet', [`127.0.0.1:${lport}`, 'ABC-DEF'],
                        `?watch-net=127.0.0.1%3A${lport}#code=ABC-DEF`);
  const wrong = await openWatcher('', async (page) => {
    await page.click('#recordsButton');  // the Records panel asks for a network game to watch
    await asked(page);
  });
  await refusedWith(wrong, /wrong code/, 'a wrong code');
  await wrong.close();
  await lhost.waitFor(/turned away/, 10000);
  await sleep(1500);  // the host's wait after a wrong code from this address
  const first = await openWatcher(`?watch-net=127.0.0.1:${lport}&code=${code}`);
  await first.waitForFunction(() => /watching the game at/.test(document.getElementById('net').textContent),
                              null, { timeout: 30000 });
  const ljoin = native('the joiner in a window', ['--join', `127.0.0.1:${lport}`, '--code', code,
    '--dir', join(work, 'ljoin'), '--keys', join(work, 'ljoin.txt'),
    '--record', join(work, 'ljoin.keys')]);
  await until(first, (a) => a.edge >= 200, 90000, 'saw the host settle poll 200');
  const late = await openWatcher(`?watch-net=127.0.0.1:${lport}&code=${code}`);
  const from = Number((await lhost.waitFor(/is watching from poll ([1-9]\d*)/, 30000))[1]);
  const came = Date.now();
  // At the game's own pace the polls so far would take as long again: it catches up unseen.
  const caught = await until(late, (a) => a.poll >= from - 8, 3000, `caught up to poll ${from}`);
  console.log(`a late watcher, let in at poll ${from}, stands at poll ${caught.poll} ` +
              `after ${Date.now() - came} ms`);
  check(from >= 200, `the late watcher came at poll ${from}`);
  await late.keyboard.press('Space');
  const held = await until(late, (a) => a.paused, 3000, 'paused on Space');
  await sleep(1000);
  check((await watchedAt(late)).poll === held.poll, 'the watch went on while paused');
  await late.keyboard.press('Home');
  await until(late, (a) => a.poll <= 2 && a.paused, 5000, 'went back to the start on Home');
  await late.keyboard.press('End');
  const back = await until(late, (a) => !a.paused && a.poll >= from, 5000,
                           'returned to the host\'s edge on End');
  check(back.edge - back.poll <= 8 + 40, `End left the watch far behind: ${JSON.stringify(back)}`);
  check(await lhost.exited === 0, `the host in a window failed:\n${lhost.lines}`);
  check(await ljoin.exited === 0, `its joiner failed:\n${ljoin.lines}`);
  const hostState = replay('the window host', readFileSync(join(work, 'lhost.keys'), 'utf8'));
  const joinState = replay('the window joiner', readFileSync(join(work, 'ljoin.keys'), 'utf8'));
  check(hostState === joinState, 'the two windows\' records replay to different states');
  for (const [what, page] of [['the first', first], ['the late', late]]) {
    const state = await watchResult(page, 60000);
    check(state === hostState, `${what} watching page ends in another state than the players`);
  }
  await first.close();
  await late.close();
}

try {
  const code = '7KQ-M3X';
  // --- 1 and 2: a wrong code, then the page joins a native host ---------------------------
  mkdirSync(join(work, 'host'), { recursive: true });
  writeFileSync(join(work, 'host.txt'), '1 p\n2 1\n400 w\n600 d\n800 s\n1000 a\n1500 _\n');
  const host = native('the host', ['--host', '0', '--listen', '127.0.0.1', '--code', code,
                                   '--dir', join(work, 'host'), '--keys', join(work, 'host.txt'),
                                   '--record', join(work, 'host.keys')]);
  const port = (await host.waitFor(/join on port (\d+)/, 30000))[1];

  // The Join button asks for the address and the code, and opens the page at them.
  const wrong = await openPage('', through('#join', [`127.0.0.1:${port}`, 'ABC-DEF'],
                                             `?join=127.0.0.1%3A${port}#code=ABC-DEF`));
  await wrong.waitForFunction(() => /wrong code/.test(document.getElementById('net').textContent),
                              null, { timeout: 30000 });
  console.log('a wrong code: the page says "' +
              (await wrong.textContent('#net')).trim() + '"');
  await wrong.close();
  await host.waitFor(/turned away/, 10000);
  check(host.exitCode === null, 'the host stopped hosting after a wrong code');
  await sleep(1500);  // the host's wait after a wrong code from this address

  const joiner = await openPage(`?join=127.0.0.1:${port}&code=${code.toLowerCase()}`);
  await joiner.waitForFunction(() => /joined the game/.test(document.getElementById('net').textContent),
                               null, { timeout: 30000 });
  // Company 2's keys, typed on the page's keyboard once the host has chosen the level.
  for (let t = 0; !(await taken(joiner)).includes('1'); t += 100) {
    if (t > 30000) throw new Error('the host never chose the level');
    await sleep(100);
  }
  for (const key of ['8', '6']) {
    await sleep(300);
    await type(joiner, key);
  }
  // The host frozen for a second and a half: the page waits, and says so, then plays on.
  host.kill('SIGSTOP');
  const said = await joiner.waitForSelector('#netWaiting', { state: 'visible', timeout: 3000 })
    .then(() => true, () => false);
  await sleep(1500);
  host.kill('SIGCONT');
  check(said, 'the page did not say it waits for the other player while the host was frozen');
  const gone = await joiner.waitForSelector('#netWaiting', { state: 'hidden', timeout: 3000 })
    .then(() => true, () => false);
  check(gone, 'the page still says it waits once the host plays on');
  for (const key of ['5', '4']) {
    await sleep(300);
    await type(joiner, key);
  }
  const joined = await pageResult(joiner, 60000);
  const hostStatus = await host.exited;
  check(hostStatus === 0, `the native host ended with status ${hostStatus}:\n${host.lines}`);
  compare('the page joining', joined, readFileSync(join(work, 'host.keys'), 'utf8'));
  await joiner.close();

  // --- 3: the page hosts through the relay, a native joiner types the command it shows ----
  const relay = native('the relay', ['--relay', '0', '--listen', '127.0.0.1']);
  const relayPort = (await relay.waitFor(/relay listening on port (\d+)/, 10000))[1];
  const hosting = await openPage('', through('#host', [`127.0.0.1:${relayPort}`],
                                               `?host-via=127.0.0.1%3A${relayPort}`));
  await hosting.waitForSelector('#netCommand', { timeout: 30000 });
  const shownCode = (await hosting.textContent('#netCode')).trim();
  const command = (await hosting.textContent('#netCommand')).trim();
  console.log(`the hosting page shows ${shownCode} and "${command}"`);
  check(/^[0-9A-Z]{3}-[0-9A-Z]{3}$/.test(shownCode), `the page shows no code: ${shownCode}`);
  const words = command.split(/\s+/);
  check(words[0] === 'zimbro' && words[1] === '--join' && words[3] === '--code' &&
        words[4] === shownCode, `the page shows no join command: ${command}`);
  mkdirSync(join(work, 'join'), { recursive: true });
  writeFileSync(join(work, 'join.txt'), '100 8\n200 6\n300 5\n400 4\n500 2\n');
  const guest = native('the joiner', [...words.slice(1), '--dir', join(work, 'join'),
                                      '--keys', join(work, 'join.txt'),
                                      '--record', join(work, 'join.keys')]);
  await hosting.waitForFunction(
    () => /the other player joined/.test(document.getElementById('net').textContent), null,
    { timeout: 30000 });
  await hostOnPage(hosting, ['w', 'd', 's', 'a', 'x', 's']);
  const hosted = await pageResult(hosting, 30000);
  const guestStatus = await guest.exited;
  check(guestStatus === 0, `the native joiner ended with status ${guestStatus}:\n${guest.lines}`);
  compare('the page hosting', hosted, readFileSync(join(work, 'join.keys'), 'utf8'));
  await hosting.close();

  // --- 4: a native host through the relay, the page joins it there ------------------------
  const viaCode = 'H4R-9WQ';
  mkdirSync(join(work, 'via'), { recursive: true });
  writeFileSync(join(work, 'via.txt'), '1 p\n2 1\n400 w\n600 d\n800 s\n1000 a\n1500 _\n');
  const viaHost = native('the host through the relay',
                         ['--host', '--via', `127.0.0.1:${relayPort}`, '--code', viaCode,
                          '--dir', join(work, 'via'), '--keys', join(work, 'via.txt'),
                          '--record', join(work, 'via.keys')]);
  await viaHost.waitFor(/waiting for the other player at the relay/, 30000);
  // A page watching that game through the relay, as it would watch a host at its own door.
  const viaWatcher = await openWatcher(`?watch-net=127.0.0.1:${relayPort}&code=${viaCode}`);
  await viaWatcher.waitForFunction(
    () => /watching the game at/.test(document.getElementById('net').textContent), null,
    { timeout: 30000 });
  const viaJoiner = await openPage(`?join=127.0.0.1:${relayPort}&code=${viaCode}`);
  await viaJoiner.waitForFunction(
    () => /joined the game/.test(document.getElementById('net').textContent), null,
    { timeout: 30000 });
  for (let t = 0; !(await taken(viaJoiner)).includes('1'); t += 100) {
    if (t > 30000) throw new Error('the host through the relay never chose the level');
    await sleep(100);
  }
  for (const key of ['8', '6', '5', '4']) {
    await sleep(300);
    await type(viaJoiner, key);
  }
  const joinedVia = await pageResult(viaJoiner, 60000);
  const viaStatus = await viaHost.exited;
  check(viaStatus === 0, `the host through the relay ended with status ${viaStatus}:\n${viaHost.lines}`);
  compare('the page joining through the relay', joinedVia,
          readFileSync(join(work, 'via.keys'), 'utf8'));
  await viaJoiner.close();
  check(await watchResult(viaWatcher, 60000) === joinedVia.state,
        'the page watching through the relay ends in another state than the players');
  await viaWatcher.close();
  await watchSection();
} catch (e) {
  failures.push(e.stack || String(e));
  // What each side said, to see where it stopped.
  for (const c of children) failures.push(`${c.spawnargs.join(' ')}:\n${c.lines || ''}`);
  for (const p of pages) {
    const record = p.isClosed() ? '' : await p.evaluate(() => (FS.analyzePath('/record.keys').exists
      ? new TextDecoder().decode(FS.readFile('/record.keys')) : '(no record)'));
    failures.push(`the page ${p.url()}:\n${p.lines}${record}`);
  }
} finally {
  await browser.close();
  server.close();
  for (const c of children) {
    if (c.exitCode === null) c.kill();
  }
}

if (failures.length) {
  console.error('FAILED:\n' + failures.join('\n'));
  process.exit(1);
}
console.log('the page joins, hosts and watches network games: same records, same states');
