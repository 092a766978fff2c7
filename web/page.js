// The page side of the web host: the canvas, the keys by their place on the keyboard, the
// speaker through WebAudio, the saved games in the browser's store, fullscreen and mute; the
// gamepads (web/gamepad.js) type into the same keys.
'use strict';
var Module = (function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const startButton = document.getElementById('start');
  const statusLine = document.getElementById('status');
  // An opaque canvas, drawn apart from the page's own frames: the browser neither blends it
  // over the page nor copies the whole of it into every frame of the page.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const keys = [];
  let audio = null;
  let master = null;
  let muted = false;
  let tallPixels = true;

  // --- The game's sleeps: a timer, ended early by anything the game must see at once ------
  // Some 30 sleeps a second: each makes only its promise and its timer.
  let wakeGame = null;  // the sleeping game's resolve
  let sleepTimer = 0;
  let sleepMs = 0;
  function startSleep(resolve) {
    wakeGame = resolve;
    sleepTimer = setTimeout(wake, sleepMs);
  }
  function sleep(ms) {
    sleepIfQuiet();
    sleepMs = ms;
    return new Promise(startSleep);
  }
  function wake() {
    if (!wakeGame) return;
    const resolve = wakeGame;
    wakeGame = null;
    clearTimeout(sleepTimer);
    resolve();
  }
  // A key wakes the game at once; a held key's repeats (some 30 a second for each player)
  // wait for the game's next wake-up, a batch's length at most, as its passes do.
  function typeKey(k, repeated) {
    if (keys.length < 64) keys.push(k);
    if (!repeated) wake();
  }

  // --- The picture: the stage's room at the display's shape, drawn by the game's scaler ----
  function fit() {
    ZfWindow.fit(canvas, stage.clientWidth, stage.clientHeight, tallPixels);
    wake();  // a canvas of a new size is blank until the game draws it again
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  function presentRows(address, width, height, first, last) {
    ZfWindow.presentRows(context, HEAPU8, address, width, height, first, last);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
  }

  // --- Sound: the speaker's one wave (web/page_window.js), on the page's clock -------------
  let wave = null;
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      audio = new Context();
      master = audio.createGain();
      master.gain.value = muted ? 0 : 0.12;
      master.connect(audio.destination);
      wave = ZfWindow.speaker(audio, master);
    }
    if (audio.state === 'suspended' && !asleep && !document.hidden) audio.resume();
  }

  // Page time to audio time: a little behind, so that nothing is scheduled in the past. The
  // two clocks are tied once and again only when they part by more than the audio clock's own
  // steps (after the context was suspended, say), so that a tone that follows another starts
  // exactly where that one ends.
  const AUDIO_LEAD_S = 0.05;
  const AUDIO_RETIE_S = 0.02;
  let audioOffset = NaN;
  function schedule(startMs, endMs, hz) {
    const now = audio.currentTime;
    const offset = now - performance.now() / 1000 + AUDIO_LEAD_S;
    if (!(Math.abs(offset - audioOffset) <= AUDIO_RETIE_S)) audioOffset = offset;
    const t0 = Math.max(now, startMs / 1000 + audioOffset);
    const t1 = Math.max(t0 + 0.001, endMs / 1000 + audioOffset);
    wave.play(t0, t1, hz);
    quietFrom = Math.max(quietFrom, endMs);
  }

  // The context sleeps once the speaker has been silent for two seconds (the menu, a pause, a
  // quiet screen), so that the browser's audio threads stand still; the next tone wakes it.
  // The tones that come while it wakes wait for it and then play at their own times, which
  // the lead leaves room for. The game's sleeps look at the silence: no timer of its own.
  const QUIET_MS = 2000;
  let asleep = false;   // suspended for the silence (not for a hidden tab)
  let waking = false;
  let quietFrom = 0;    // the page time at which the last tone ends
  const waiting = [];   // [startMs, endMs, hz, ...] of the tones that came while it woke
  function sleepIfQuiet() {
    if (!audio || asleep || waking || audio.state !== 'running') return;
    if (performance.now() < quietFrom + QUIET_MS) return;
    asleep = true;
    audio.suspend();
  }
  function woken() {
    waking = false;
    if (audio.state === 'running') {
      for (let i = 0; i < waiting.length; i += 3) schedule(waiting[i], waiting[i + 1], waiting[i + 2]);
    }
    waiting.length = 0;
  }
  function playTone(startMs, endMs, hz) {
    if (!audio) return;
    if (asleep && !document.hidden) {
      asleep = false;
      waking = true;
      audio.resume().then(woken, woken);
    }
    if (waking) {
      if (waiting.length < 3 * 256) waiting.push(startMs, endMs, hz);
      return;
    }
    if (audio.state === 'running') schedule(startMs, endMs, hz);
  }

  function toggleMute() {
    muted = !muted;
    if (master) master.gain.value = muted ? 0 : 0.12;
    document.getElementById('mute').textContent = muted ? 'Sound: off' : 'Sound: on';
  }

  // --- Keys by their place on the keyboard (KeyboardEvent.code): web/page_window.js -------
  const keyCode = ZfWindow.keyCode;

  // --- Who plays each company: F2 company 2, F3 company 1, or the buttons -------------------
  const handOvers = [];
  function handOver(company) {
    if (handOvers.length < 8) handOvers.push(company);
    wake();
  }
  function showSeats(title, computer1, computer2) {
    document.title = title;
    document.getElementById('seat1').textContent = 'Company 1: ' + (computer1 ? 'computer' : 'person');
    document.getElementById('seat2').textContent = 'Company 2: ' + (computer2 ? 'computer' : 'person');
    // The pads play the person's companies, the first pad the first of them.
    const people = [];
    if (!computer1) people.push(1);
    if (!computer2) people.push(2);
    pads.setPersonCompanies(people);
  }
  document.getElementById('seat1').addEventListener('click', function () { handOver(1); });
  document.getElementById('seat2').addEventListener('click', function () { handOver(2); });

  // --- The help, beside the game (the game's room shrinks to make way) --------------------
  const help = document.getElementById('help');
  const helpButton = document.getElementById('helpButton');
  function showHelp(shown) {
    help.hidden = !shown;
    helpButton.setAttribute('aria-expanded', String(shown));
    fit();
  }
  // Open at first only where the game keeps room enough beside it.
  showHelp(window.innerWidth >= 1000);

  let started = false;
  function start() {
    if (started) return;
    started = true;
    startButton.hidden = true;
    showHelp(false);
    startAudio();
    Module.zfStarted = true;
    canvas.focus();
  }
  startButton.addEventListener('click', start);

  window.addEventListener('keydown', function (e) {
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      if (!e.repeat) toggleFullscreen();
      e.preventDefault();
      return;
    }
    if (e.code === 'F2' || e.code === 'F3') {
      if (!e.repeat) handOver(e.code === 'F2' ? 2 : 1);
      e.preventDefault();
      return;
    }
    if (!started) { start(); e.preventDefault(); return; }
    startAudio();
    if (ZfWindow.followFastForward(e)) { wake(); return; }
    if (ZfWindow.isPageKey(e)) e.preventDefault();  // the page never scrolls under the game
    const k = keyCode(e);
    if (k >= 0) {
      typeKey(k, e.repeat);
      e.preventDefault();  // F1 help, the keypad's scrolling, space: the game's keys only
    }
  });
  window.addEventListener('keyup', function (e) { if (ZfWindow.followFastForward(e)) wake(); });
  window.addEventListener('blur', wake);  // fast-forward ends with the focus
  // A hidden tab: the game's clock stands still (see zfPace) and the sound is silent.
  document.addEventListener('visibilitychange', function () {
    wake();
    if (!audio) return;
    if (document.hidden) audio.suspend(); else if (!asleep) audio.resume();
  });
  // The gamepads. Before the game starts they are read once a frame while any is connected,
  // so that a pad's first press starts the page as a key does; then the game reads them at
  // its own wake-ups (zfReadPads), about 30 a second, with no frame loop to wake the tab.
  // With no pad connected nothing reads them at all.
  const pads = ZimbroPads.create({
    type: function (k) {
      if (!started) { start(); return; }
      typeKey(k);
    },
    show: function (text) { document.getElementById('pads').textContent = text; },
  });
  let readingPads = false;  // the frame loop before the start
  let padsToRead = true;     // a pad may be connected: the game reads them at its wake-ups
  function readPads() {
    padsToRead = pads.frame() > 0;
    readingPads = !started && padsToRead;
    if (readingPads) requestAnimationFrame(readPads);
  }
  function padConnected() {
    padsToRead = true;
    if (!readingPads && !started) {
      readingPads = true;
      requestAnimationFrame(readPads);
    }
  }
  function readPadsAtWake() {
    if (!padsToRead) return 0;
    const connected = pads.frame();
    padsToRead = connected > 0;
    return connected;
  }
  window.addEventListener('gamepadconnected', padConnected);
  padConnected();  // pads known before the page loaded
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('mute').addEventListener('click', toggleMute);
  helpButton.addEventListener('click', function () {
    showHelp(help.hidden);
    canvas.focus();
  });

  return {
    canvas: canvas,
    zfPads: pads,
    zfStarted: false,
    zfFilesReady: false,
    zfPresentRows: presentRows,
    zfCanvasSize: function () { return canvas.width << 16 | canvas.height; },
    zfPace: ZfWindow.pace,
    zfNextKey: function () { return keys.length ? keys.shift() : -1; },
    zfReadPads: function () { return readPadsAtWake(); },
    zfNextHandOver: function () { return handOvers.length ? handOvers.shift() : -1; },
    zfShowSeats: showSeats,
    zfPlayTone: playTone,
    zfSleep: sleep,
    zfWake: wake,
    zfFit: fit,
    zfStartAudio: startAudio,
    zfAudioState: function () { return audio ? audio.state : 'none'; },
    zfMountFiles: function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(true, function () { Module.zfFilesReady = true; });
    },
    zfSyncFiles: function () { FS.syncfs(false, function () {}); },
    zfEnded: function (status) {
      statusLine.textContent = status === 0 ? 'The game has ended. Reload the page to play again.'
        : 'The game stopped with a failure (see the screen). Reload the page to play again.';
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})();
