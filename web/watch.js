// Watching a record on the page: "?watch=URL" (a record served beside the page), a shared
// link ("#watch=..."), a record file opened or dropped on the page, or one of the records the
// page kept of its last games. The game's own watch, compiled into the page, plays it; the bar
// under the screen steers it: pause, one poll or one second on, the speed (1/4 to 16 times),
// a timeline of the weeks and events, each company's last keys beside it (K), and a jump to
// any week or poll. No key of the person
// reaches the watched game: while watching, the keys steer the bar.
'use strict';
(function () {
  const M = Module;
  const kLongestFile = 8 * 1024 * 1024;  // a 20-week record is some 60 KB
  const kRecordFile = '/watch/record.keys';
  const kSpeeds = ['1/4', '1/2', '1', '2', '4', '8', '16'];
  const kNormalSpeed = 2;
  const startButton = document.getElementById('start');
  let watching = false;
  let recordText = null;
  let status = { poll: 0, week: 0, seconds: 0, paused: false, speed: kNormalSpeed, end: 0 };
  const commands = [];
  let entry = '';  // digits typed for a jump ("p" first: a poll)

  // --- The page's setting for the kept records -------------------------------------------
  // ?keep-records=N for this visit, else the number the records panel stored, else 10.
  function keepRecords() {
    const asked = new URLSearchParams(location.search).get('keep-records');
    const stored = localStorage.getItem('zf-keep-records');
    for (const text of [asked, stored]) {
      if (text !== null && /^\d{1,4}$/.test(text) && Number(text) <= 1000) return Number(text);
    }
    return -1;  // the game's own default
  }
  M.zfKeepRecords = keepRecords;

  // --- The bar ------------------------------------------------------------------------------
  function element(tag, props, parent) {
    const e = document.createElement(tag);
    Object.assign(e, props || {});
    if (parent) parent.appendChild(e);
    return e;
  }
  const bar = element('div', { id: 'watchBar', hidden: true });
  document.body.insertBefore(bar, document.querySelector('nav'));
  const pauseButton = element('button', { type: 'button', textContent: 'Pause', title: 'Space' }, bar);
  const stepButton = element('button', { type: 'button', textContent: '+1 poll', title: 'Right' }, bar);
  const secondButton = element('button', { type: 'button', textContent: '+1 s', title: 'Shift+Right' }, bar);
  const speedSelect = element('select', { title: 'Up and Down: faster, slower' }, bar);
  kSpeeds.forEach(function (name, i) {
    element('option', { value: String(i), textContent: name + '\u00d7' }, speedSelect);
  });
  speedSelect.value = String(kNormalSpeed);
  // Each company's last keys, as the game took them: company 1's left of the timeline,
  // company 2's right of it, the newest nearest the timeline (K shows and hides them).
  const keysOf1 = element('span', { id: 'watchKeys1', className: 'keys', hidden: true,
                                    title: "company 1's last keys" }, bar);
  const line = element('div', { id: 'watchLine' }, bar);
  const keysOf2 = element('span', { id: 'watchKeys2', className: 'keys', hidden: true,
                                    title: "company 2's last keys" }, bar);
  const keysButton = element('button', { type: 'button', textContent: 'Keys', id: 'watchKeysButton',
                                         title: "K: each company's last keys" }, bar);
  const timeline = element('input', { type: 'range', min: '0', max: '1', value: '0',
                                      id: 'watchTimeline', title: 'The record, poll by poll' }, line);
  const marks = element('div', { id: 'watchMarks' }, line);
  const weekInput = element('input', { type: 'number', min: '0', placeholder: 'week',
                                       id: 'watchWeek', title: 'Jump to a week (Enter)' }, bar);
  const pollInput = element('input', { type: 'number', min: '0', placeholder: 'poll',
                                       id: 'watchPoll', title: 'Jump to a poll (Enter)' }, bar);
  const shareButton = element('button', { type: 'button', textContent: 'Share', id: 'watchShare' }, bar);
  const where = element('span', { id: 'watchWhere', role: 'status' }, bar);
  const said = element('span', { id: 'watchSaid', role: 'status' }, bar);

  function command(op, value) {
    if (commands.length < 32) commands.push({ op: op, value: value || 0 });
    if (M.zfWake) M.zfWake();
  }
  // The operations, as src/host/web/web_watch.cpp reads them.
  const op = { pause: 1, speed: 2, poll: 3, week: 4, step: 5, second: 6, time: 7 };
  M.zfNextWatchCommand = function () { return commands.length ? commands.shift() : null; };

  function setPaused(p) { command(op.pause, p ? 1 : 0); }
  function setSpeed(i) { command(op.speed, Math.max(0, Math.min(kSpeeds.length - 1, i))); }
  function toggleKeys() {
    keysOf1.hidden = keysOf2.hidden = !keysOf1.hidden;
    keysButton.classList.toggle('on', !keysOf1.hidden);
  }
  keysButton.addEventListener('click', toggleKeys);
  pauseButton.addEventListener('click', function () { setPaused(!status.paused); });
  stepButton.addEventListener('click', function () { command(op.step); });
  secondButton.addEventListener('click', function () { command(op.second); });
  speedSelect.addEventListener('change', function () { setSpeed(Number(speedSelect.value)); });
  timeline.addEventListener('change', function () { command(op.poll, Number(timeline.value)); });
  let dragging = false;
  timeline.addEventListener('pointerdown', function () { dragging = true; });
  timeline.addEventListener('pointerup', function () { dragging = false; });
  function jumpOnEnter(input, which) {
    input.addEventListener('keydown', function (e) {
      e.stopPropagation();  // typed into the field, never to the game
      if (e.key === 'Enter' && /^\d+$/.test(input.value)) {
        command(which, Number(input.value));
        input.blur();
      }
    });
  }
  jumpOnEnter(weekInput, op.week);
  jumpOnEnter(pollInput, op.poll);

  // The game's watch says where it stands (after every look at the page).
  M.zfWatchStatus = function (poll, week, seconds, paused, speed, seeking, atEnd, keys1, keys2) {
    keysOf1.textContent = keys1 || '';
    keysOf2.textContent = (keys2 || '').split('').reverse().join('');
    status = { poll: poll, week: week, seconds: seconds, paused: !!paused, speed: speed,
               end: status.end };
    pauseButton.textContent = paused ? 'Play' : 'Pause';
    if (document.activeElement !== speedSelect) speedSelect.value = String(speed);
    if (!dragging) timeline.value = String(poll);
    const minutes = Math.floor(seconds / 60);
    const secs = String(Math.floor(seconds % 60)).padStart(2, '0');
    where.textContent = 'week ' + week + ', poll ' + poll + ' of ' + status.end + ', ' +
      minutes + ':' + secs + (seeking ? ', seeking' : '') + (atEnd ? ', the end' : '');
  };

  // The weeks and events of the record, once it is loaded: a tick a week, a dot an event.
  const eventNames = { auction: 'won the auction', launch: 'launched', winner: 'won the game' };
  let events = [];
  M.zfWatchTimeline = function (json) {
    const t = JSON.parse(json);
    events = t.events;
    status.end = t.end;
    timeline.max = String(Math.max(1, t.end));
    marks.textContent = '';
    const place = function (poll) { return (100 * poll / Math.max(1, t.end)) + '%'; };
    for (const w of t.weeks) {
      const tick = element('button', { type: 'button', className: 'week', textContent: String(w.week),
                                       title: 'week ' + w.week }, marks);
      tick.style.left = place(w.poll);
      tick.addEventListener('click', function () { command(op.week, w.week); });
    }
    for (const e of t.events) {
      const dot = element('button', { type: 'button', className: 'event ' + e.kind + ' company' + e.company,
                                      title: 'week ' + e.week + ': company ' + e.company + ' ' +
                                             eventNames[e.kind] }, marks);
      dot.style.left = place(e.poll);
      dot.addEventListener('click', function () {
        if (e.byTime) command(op.time, e.time); else command(op.poll, e.poll);
      });
    }
  };

  M.zfWatchRefused = function (why) {
    bar.hidden = true;
    startButton.hidden = false;
    startButton.classList.add('message');
    startButton.textContent = 'This record cannot be watched: ' + why;
  };

  // --- Keys while watching: the bar's, never the game's -------------------------------------
  window.addEventListener('keydown', function (e) {
    if (!watching) return;
    if (e.target === weekInput || e.target === pollInput) return;  // the field's own
    if (e.altKey || e.ctrlKey || e.metaKey) return;  // the browser's own, and Alt+Enter
    e.stopImmediatePropagation();
    if (M.zfStartAudio) M.zfStartAudio();
    const code = e.code;
    const key = e.key;
    if (/^[0-9]$/.test(key)) entry += key;
    else if (key === 'p' || key === 'P') entry = 'p';
    else if (key === 'k' || key === 'K') toggleKeys();
    else if (code === 'Escape') entry = '';
    else if (code === 'Enter' || code === 'NumpadEnter') {
      // A week's number, or "p" and a poll's, as the window takes them.
      if (/^p\d+$/.test(entry)) command(op.poll, Number(entry.slice(1)));
      else if (/^\d+$/.test(entry)) command(op.week, Number(entry));
      entry = '';
    } else if (code === 'Space') setPaused(!status.paused);
    else if (code === 'ArrowRight') command(e.shiftKey ? op.second : op.step);
    else if (code === 'ArrowUp' || key === '+') setSpeed(status.speed + 1);
    else if (code === 'ArrowDown' || key === '-') setSpeed(status.speed - 1);
    else if (code === 'PageDown') command(op.week, status.week + 1);
    else if (code === 'PageUp') command(op.week, Math.max(0, status.week - 1));
    else if (code === 'Home') command(op.poll, 0);
    else if (code === 'End') command(op.poll, status.end);
    else if (key === ']' || key === '[') {
      // The next or the previous event from where the watch stands.
      const next = key === ']'
        ? events.find(function (v) { return v.poll > status.poll; })
        : events.filter(function (v) { return v.poll < status.poll; }).pop();
      if (next) {
        if (next.byTime) command(op.time, next.time); else command(op.poll, next.poll);
      }
    } else return;
    e.preventDefault();
  }, true);
  window.addEventListener('keyup', function (e) { if (watching) e.stopImmediatePropagation(); }, true);

  // --- Starting to watch ------------------------------------------------------------------
  function say(text) { said.textContent = text; }

  // Hands the record to the game's watch once the game's files are there. Before the game
  // starts it watches at once; a game under way is left for a fresh page that watches.
  function watch(text) {
    if (M.zfStarted && !watching) {
      if (!confirm('Leave this game to watch the record?')) return;
      try {
        sessionStorage.setItem('zf-watch', text);
      } catch (e) {
        alert('The record is too large to hand over: open it on a fresh page.');
        return;
      }
      location.href = location.pathname;
      return;
    }
    watching = true;
    recordText = text;
    startButton.hidden = true;
    bar.hidden = false;
    if (M.zfFit) M.zfFit();
    const begin = function () {
      if (typeof FS === 'undefined' || !M.zfFilesReady) { setTimeout(begin, 20); return; }
      try { FS.mkdir('/watch'); } catch (e) { /* there already */ }
      FS.writeFile(kRecordFile, text);
      M.zfWatching = true;
      M.zfStarted = true;
    };
    begin();
  }
  M.zfWatchFile = function () { return kRecordFile; };
  // A network game watched live (?watch-net, web/net.js): the bar and its keys, no record.
  M.zfWatchLive = function () {
    watching = true;
    startButton.hidden = true;
    shareButton.hidden = true;
    bar.hidden = false;
    if (M.zfFit) M.zfFit();
  };

  function refuse(why) {
    watching = false;
    M.zfWatchRefused(why);
  }

  async function readFile(file) {
    if (file.size > kLongestFile) {
      refuse(file.name + ' is ' + Math.round(file.size / 1048576) + ' MB, larger than any record');
      return;
    }
    watch(await file.text());
  }

  // A record served beside the page: the same origin only, so that a link cannot make the page
  // fetch from anywhere else.
  async function fetchRecord(wanted) {
    let url;
    try {
      url = new URL(wanted, location.href);
    } catch (e) {
      refuse('"' + wanted.slice(0, 40) + '" is no address');
      return;
    }
    if (url.origin !== location.origin) {
      refuse('only a record served beside the page is watched, not one from ' + url.origin);
      return;
    }
    try {
      const response = await fetch(url, { credentials: 'same-origin' });
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      const length = Number(response.headers.get('Content-Length') || 0);
      if (length > kLongestFile) throw new Error('it is larger than any record');
      const text = await response.text();
      if (text.length > kLongestFile) throw new Error('it is larger than any record');
      watch(text);
    } catch (e) {
      refuse('cannot fetch ' + url.pathname + ': ' + (e.message || e));
    }
  }

  async function fromFragment() {
    try {
      const text = await ZfShare.recordOf(location.hash);
      if (text !== null) watch(text);
    } catch (e) {
      refuse(e.message);
    }
  }

  // What the page was opened to watch, if anything: a record handed over by the page itself,
  // a shared link, or ?watch=URL.
  const handed = sessionStorage.getItem('zf-watch');
  const asked = new URLSearchParams(location.search).get('watch');
  if (handed !== null) {
    sessionStorage.removeItem('zf-watch');
    watch(handed);
  } else if (location.hash.startsWith('#watch=')) {
    watching = true;  // the keys steer the watch from the first
    startButton.hidden = true;
    fromFragment();
  } else if (asked !== null) {
    watching = true;
    startButton.hidden = true;
    fetchRecord(asked);
  }
  window.addEventListener('hashchange', function () {
    if (location.hash.startsWith('#watch=')) location.reload();
  });

  // A record file dropped on the page, or opened from the records panel.
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) readFile(file);
  });

  // --- Share --------------------------------------------------------------------------------
  async function share(text) {
    const made = await ZfShare.linkFor(text, location.href);
    if (made.tooLarge) {
      say('This record is ' + made.tooLarge + ' KB as a link, more than the ' + made.most +
          ' KB a link holds: share the file instead.');
      return null;
    }
    try {
      await navigator.clipboard.writeText(made.link);
      say('The link is copied: opening it plays this record.');
    } catch (e) {
      say('The link: ' + made.link);
    }
    M.zfSharedLink = made.link;
    return made.link;
  }
  M.zfShare = share;
  shareButton.addEventListener('click', function () { if (recordText) share(recordText); });

  // --- The records panel: the kept records, the setting, a file to open ---------------------
  const nav = document.querySelector('nav');
  const recordsButton = element('button', { type: 'button', id: 'recordsButton', textContent: 'Records',
                                            title: 'Watch a record' });
  nav.insertBefore(recordsButton, document.getElementById('helpButton'));
  const panel = element('section', { id: 'records', hidden: true });
  document.getElementById('room').appendChild(panel);
  function showPanel() {
    panel.textContent = '';
    element('h2', { textContent: 'Records' }, panel);
    element('p', { textContent: 'Open a record file, or drop one on the page, to watch it. ' +
                                'The page keeps the records of its last games here.' }, panel);
    const open = element('input', { type: 'file', accept: '.keys,.txt,text/plain', id: 'recordFile' }, panel);
    element('button', { type: 'button', id: 'watchNet', textContent: 'Watch a network game' }, panel)
      .addEventListener('click', function () { if (M.zfAskWatchNet) M.zfAskWatchNet(); });
    open.addEventListener('change', function () { if (open.files[0]) readFile(open.files[0]); });
    const setting = element('p', {}, panel);
    element('span', { textContent: 'Keep the last ' }, setting);
    const keep = element('input', { type: 'number', min: '0', max: '1000', id: 'keepRecords',
                                    value: String(keepRecords() >= 0 ? keepRecords() : 10) }, setting);
    element('span', { textContent: " games' records (0: none; from the next game)." }, setting);
    keep.addEventListener('change', function () {
      if (/^\d{1,4}$/.test(keep.value) && Number(keep.value) <= 1000) {
        localStorage.setItem('zf-keep-records', keep.value);
      }
    });
    const list = element('ul', { id: 'keptRecords' }, panel);
    let names = [];
    try {
      names = FS.readdir('/data/records').filter(function (n) { return n.endsWith('.keys'); });
    } catch (e) { /* none kept yet */ }
    names.sort().reverse();  // the newest first
    if (!names.length) element('li', { textContent: 'No game kept yet.' }, list);
    for (const name of names) {
      const item = element('li', {}, list);
      element('span', { textContent: name.replace(/\.keys$/, '') + ' ' }, item);
      const text = function () { return FS.readFile('/data/records/' + name, { encoding: 'utf8' }); };
      element('button', { type: 'button', textContent: 'Watch' }, item)
        .addEventListener('click', function () { watch(text()); });
      element('button', { type: 'button', textContent: 'Download' }, item)
        .addEventListener('click', function () {
          const a = element('a', { href: URL.createObjectURL(new Blob([text()])), download: name });
          a.click();
          URL.revokeObjectURL(a.href);
        });
    }
  }
  recordsButton.addEventListener('click', function () {
    if (panel.hidden) showPanel();
    panel.hidden = !panel.hidden;
    if (M.zfFit) M.zfFit();
  });
})();
