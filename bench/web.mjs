// The browser version's figures: the page's size, the time from loading the page to the
// title, and the tab's main-thread time while both players play (each holds a direction key
// for a second at a time, its repeats coming at a keyboard's rate); min / median / max over
// several runs, each site given measured in turn in every round. With --week, also the length
// of that first week (the field's 15500 passes take about 78 s at the game's pace), which
// shows that the page keeps the game's pace.
// With --pad, a gamepad stands connected all along (a stub of the Gamepad API, its buttons
// untouched), as a player's idle pad does.
// Also the same two figures over five seconds in the silent menu, before the game.
// Beside the main thread's share, the CPU time that the whole browser (every process: the
// renderer's other threads, the compositor, the browser) and the tab's renderer process spent
// meanwhile, from /proc: work moved off the main thread shows there.
// With --profile, Chromium's profiler samples the tab's main thread while both play, and the
// functions that took the most of it are listed for each site (summed over the runs).
// With --threads, the CPU time of each of the browser's threads while both play (summed over
// the runs; the profiler's own thread counts too when both are given).
// With --trace, Chromium's trace of the tab's main thread while both play: each event's own
// time and how often it came (a frame sent to the compositor, a timer, a key's event).
// With --size WxH, the browser's window has that size (1280x720 unless given): the canvas
// has as many pixels as fit it.
// Usage: node bench/web.mjs [--runs N] [--week] [--pad] [--profile] [--threads] [--trace]
//                           [--size WxH] [SITE_DIR...]
// (default: 5 runs of build-web/site, after tools/web.sh build; uses web/test's playwright-core)
import { createRequire } from 'node:module';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(root, 'web/test/package.json'))('playwright-core');
const { serveSite, findChromium } = await import(join(root, 'web/test/serve_site.mjs'));

const args = process.argv.slice(2);
let runs = 5;
let week = false;
let pad = false;
let profile = false;
let threadsShown = false;
let traceShown = false;
let viewport = { width: 1280, height: 720 };
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--week') week = true;
  else if (args[i] === '--pad') pad = true;
  else if (args[i] === '--profile') profile = true;
  else if (args[i] === '--threads') threadsShown = true;
  else if (args[i] === '--trace') traceShown = true;
  else if (args[i] === '--size') {
    const [width, height] = args[++i].split('x').map(Number);
    viewport = { width, height };
  }
  else sites.push(args[i]);
}
if (sites.length === 0) sites.push(join(root, 'build-web/site'));

for (const site of sites) {
  let bytes = 0, gzipped = 0;
  for (const f of ['zimbro.js', 'zimbro.wasm']) {
    bytes += statSync(join(site, f)).size;
    gzipped += gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
  }
  console.log(`${site}: wasm + js ${(bytes / 1024).toFixed(0)} KB, gzipped ${(gzipped / 1024).toFixed(0)} KB`);
}

// The profile's samples by function: self time in ms, added into `into`.
function addSelfTimes(p, into) {
  const byId = new Map(p.nodes.map((n) => [n.id, n]));
  for (let i = 0; i < p.samples.length; ++i) {
    const f = byId.get(p.samples[i]).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`;
    into.set(name, (into.get(name) || 0) + (p.timeDeltas[i] || 0) / 1000);
  }
}

// The trace's events of the tab's main thread by name: their own time in ms (an event's
// time less that of the events inside it), added into `into`.
function addTraceTimes(events, into) {
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
                           events.some((f) => f.pid === e.pid && f.name === 'TracingStartedInBrowser' || f.pid === e.pid && f.name === 'FunctionCall'));
  if (!main) return;
  const spans = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const open = [];
  for (const e of spans) {
    while (open.length && open[open.length - 1].end <= e.ts) open.pop();
    if (open.length) open[open.length - 1].child += e.dur;
    const it = { e, end: e.ts + e.dur, child: 0 };
    open.push(it);
    e.self = it;
  }
  for (const e of spans) {
    const had = into.get(e.name) || { ms: 0, count: 0 };
    into.set(e.name, { ms: had.ms + (e.dur - e.self.child) / 1000, count: had.count + 1 });
  }
}

// CPU seconds (user + system) of the browser: every process that this one started (playwright
// starts the browser as its child), and of the renderers among them, as far as /proc tells (a
// process that ended meanwhile is lost).
const ticksPerSecond = 100;
function browserCpu() {
  const root = process.pid;
  const procs = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = readFileSync(`/proc/${name}/cmdline`, 'utf8');
      procs.set(Number(name), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / ticksPerSecond,
        renderer: cmd.includes('--type=renderer'),
        kind: (cmd.match(/--type=([a-z-]+)/) || [null, 'browser'])[1] });
    } catch { /* it ended while read */ }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = procs.get(p)?.ppid ?? 0) if (p === root) return true;
    return false;
  };
  let all = 0, renderer = 0;
  const threads = new Map();  // 'process kind: thread name' => CPU seconds
  for (const [pid, p] of procs) {
    if (pid === root || !inTree(pid)) continue;
    all += p.cpu;
    if (p.renderer) renderer += p.cpu;
    if (!threadsShown) continue;
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const t of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${t}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${p.kind}: ${name}`;
        threads.set(key, (threads.get(key) || 0) + (Number(f[11]) + Number(f[12])) / ticksPerSecond);
      } catch { /* it ended while read */ }
    }
  }
  return { all, renderer, threads };
}

// One run: the page loaded, the title, the menu, a game where both players steer.
async function measure(site, selfTimes, threadTimes, traceTimes) {
  const { server, url } = await serveSite(site);
  const browser = await chromium.launch({ executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'] });
  try {
    const page = await browser.newPage({ viewport });
    if (pad) {
      await page.addInitScript(() => {
        const idle = { index: 0, id: 'Bench Pad (STANDARD GAMEPAD)', connected: true,
          mapping: 'standard', axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
        Object.defineProperty(Navigator.prototype, 'getGamepads', {
          configurable: true, value: () => [idle] });
      });
    }
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true);
    await page.keyboard.press('Space');
    if (pad) await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    await page.waitForFunction(() => {
      const e = document.getElementById('screen');
      const d = e.getContext('2d').getImageData(0, 0, e.width, e.height).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) return true;
      return false;
    });
    const title = Date.now() - t0;
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    // The title and the landing, then the menu, which waits in silence: its figures over five
    // seconds, from two and a half seconds after it came.
    await page.waitForTimeout(23500);
    const menuBefore = await busy(), menuCpuBefore = browserCpu(), menuStart = Date.now();
    await page.waitForTimeout(5000);
    const menuSeconds = (Date.now() - menuStart) / 1000;
    const menu = { cpu: 100 * (await busy() - menuBefore) / menuSeconds,
                   all: 100 * (browserCpu().all - menuCpuBefore.all) / menuSeconds };
    // Play at the Beginner level, both steer.
    await page.keyboard.press('p');
    await page.waitForTimeout(300);
    await page.keyboard.press('1');
    const weekStart = Date.now();
    await page.waitForTimeout(3000);
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    const traced = [];
    if (traceShown) {
      cdp.on('Tracing.dataCollected', (e) => traced.push(...e.value));
      await cdp.send('Tracing.start', { transferMode: 'ReportEvents',
        traceConfig: { includedCategories: ['toplevel', 'blink', 'cc', 'gpu', 'v8', 'viz',
          'devtools.timeline', 'disabled-by-default-devtools.timeline'] } });
    }
    const before = await busy(), start = Date.now();
    const cpuBefore = browserCpu();
    // A person holds a key: after half a second the keyboard repeats it some 30 times a
    // second, for each of the two players.
    const one = ['w', 'd', 'x', 'a'], two = ['Numpad8', 'Numpad6', 'Numpad2', 'Numpad4'];
    for (let i = 0; i < 10; ++i) {
      await page.keyboard.down(one[i % 4]);
      await page.keyboard.down(two[i % 4]);
      await page.waitForTimeout(500);
      for (let r = 0; r < 15; ++r) {
        await page.keyboard.down(one[i % 4]);  // a repeat: the key is down already
        await page.keyboard.down(two[i % 4]);
        await page.waitForTimeout(33);
      }
      await page.keyboard.up(one[i % 4]);
      await page.keyboard.up(two[i % 4]);
    }
    const seconds = (Date.now() - start) / 1000;
    const share = (await busy() - before) / seconds;
    const cpuAfter = browserCpu();
    const used = { renderer: 100 * (cpuAfter.renderer - cpuBefore.renderer) / seconds,
                   all: 100 * (cpuAfter.all - cpuBefore.all) / seconds };
    if (traceShown) {
      const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
      await cdp.send('Tracing.end');
      await done;
      addTraceTimes(traced, traceTimes);
    }
    if (profile) addSelfTimes((await cdp.send('Profiler.stop')).profile, selfTimes);
    if (threadsShown) {
      for (const [name, cpu] of cpuAfter.threads) {
        const spent = cpu - (cpuBefore.threads.get(name) || 0);
        threadTimes.set(name, (threadTimes.get(name) || 0) + 1000 * spent);
      }
    }
    if (!week) return { title, cpu: 100 * share, ...used, menu };
    // The week ends when the field gives way to the profit graphs: the band through the Rufs
    // stands changes by far more than a stand's figures do.
    const stands = () => page.evaluate(() => {
      const e = document.getElementById('screen');
      const d = e.getContext('2d').getImageData(0, Math.floor(e.height * 0.66), e.width,
                                                Math.floor(e.height * 0.16)).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++lit;
      return lit;
    });
    const field = await stands();
    while (Math.abs(await stands() - field) < 0.3 * field) {
      if (Date.now() - weekStart > 200000) throw new Error('the week never ended');
      await page.waitForTimeout(200);
    }
    return { title, cpu: 100 * share, ...used, menu, week: (Date.now() - weekStart) / 1000 };
  } finally {
    await browser.close();
    server.close();
  }
}

const results = sites.map(() => []);
const selfTimes = sites.map(() => new Map());
const threadTimes = sites.map(() => new Map());
const traceTimes = sites.map(() => new Map());
for (let r = 0; r < runs; ++r) {
  for (let s = 0; s < sites.length; ++s) results[s].push(await measure(sites[s], selfTimes[s], threadTimes[s], traceTimes[s]));
}
const stats = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return `${v[0].toFixed(1)} / ${v[Math.floor((v.length - 1) / 2)].toFixed(1)} / ${v[v.length - 1].toFixed(1)}`;
};
sites.forEach((site, s) => {
  console.log(site);
  console.log(`  page load to the title: ${stats(results[s].map((x) => x.title))} ms`);
  console.log(`  tab main thread while playing: ${stats(results[s].map((x) => x.cpu))} % of one core`);
  console.log(`  the tab's renderer process: ${stats(results[s].map((x) => x.renderer))} %, ` +
              `the whole browser: ${stats(results[s].map((x) => x.all))} %`);
  console.log(`  the silent menu: the tab's main thread ${stats(results[s].map((x) => x.menu.cpu))} %, ` +
              `the whole browser ${stats(results[s].map((x) => x.menu.all))} %`);
  if (week) console.log(`  the first week: ${stats(results[s].map((x) => x.week))} s`);
  if (profile) {
    const top = [...selfTimes[s]].filter(([n]) => !n.startsWith('(idle)'))
      .sort((a, b) => b[1] - a[1]).slice(0, 20);
    console.log('  the most main-thread time while playing, self ms over all runs:');
    for (const [name, ms] of top) console.log(`    ${ms.toFixed(1).padStart(8)}  ${name}`);
  }
  if (traceShown) {
    console.log('  the tab\'s main thread by trace event, own ms over all runs:');
    for (const [name, t] of [...traceTimes[s]].sort((a, b) => b[1].ms - a[1].ms).slice(0, 25)) {
      console.log(`    ${t.ms.toFixed(1).padStart(8)}  ${String(t.count).padStart(6)}x  ${name}`);
    }
  }
  if (threadsShown) {
    console.log('  the browser\'s threads while playing, CPU ms over all runs:');
    for (const [name, ms] of [...threadTimes[s]].filter(([, ms]) => ms > 0)
      .sort((a, b) => b[1] - a[1]).slice(0, 12)) {
      console.log(`    ${ms.toFixed(0).padStart(8)}  ${name}`);
    }
  }
});
