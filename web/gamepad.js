// The page's gamepads: the Gamepad API read once a frame, each pad in a numbered place that
// decides the company it plays, typing that company's keys as a player at the keyboard would.
// The same rules as the window's pads (src/host/sources/pad_keys.cpp).
'use strict';
var ZimbroPads = (function () {
  // The PC keyboard's own repeat, and the hold that keeps a tap from saving.
  const REPEAT_DELAY_MS = 500;
  const REPEAT_PERIOD_MS = 92;
  const SAVE_HOLD_MS = 1000;
  // The stick, scaled to -32767..32767: a direction starts past half its reach and keeps
  // until it falls below a third.
  const STICK_FULL = 32767;
  const STICK_PRESS = 16384;
  const STICK_RELEASE = 10923;
  // The standard mapping's buttons.
  const SOUTH = 0, BACK = 8, START = 9, UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15;
  const DPAD_BUTTONS = [UP, LEFT, RIGHT, DOWN];
  const DPAD_DIRECTIONS = ['up', 'left', 'right', 'down'];
  const KEYS = {
    1: { up: 'w', left: 'a', right: 'd', down: 'x', plunger: 's' },
    2: { up: '8', left: '4', right: '6', down: '2', plunger: '5' },
  };

  function along(direction, x, y) {
    if (direction === 'up') return -y;
    if (direction === 'down') return y;
    if (direction === 'left') return -x;
    if (direction === 'right') return x;
    return 0;
  }

  // Four directions with a dead zone and hysteresis; the other axis takes over only when it is
  // past the press mark and half as far again as the held one.
  function stickDirection(current, x, y) {
    x = Math.max(-STICK_FULL, Math.min(STICK_FULL, x));
    y = Math.max(-STICK_FULL, Math.min(STICK_FULL, y));
    const ax = Math.abs(x), ay = Math.abs(y);
    if (current) {
      const held = along(current, x, y);
      const across = current === 'up' || current === 'down' ? ax : ay;
      const takenOver = across >= STICK_PRESS && 2 * across > 3 * held;
      if (held >= STICK_RELEASE && !takenOver) return current;
    }
    if (Math.max(ax, ay) < STICK_PRESS) return null;
    if (ax > ay) return x > 0 ? 'right' : 'left';
    return y > 0 ? 'down' : 'up';
  }

  function pressed(gamepad, i) {
    const b = gamepad.buttons[i];
    return !!b && (typeof b === 'object' ? b.pressed : b === 1);
  }

  // A pad's short name: the browser's id without its bracketed vendor details.
  function padName(id) {
    const short = String(id || '').replace(/\s*\(.*\)\s*$/, '').trim();
    return short || String(id || '');
  }

  function create(options) {
    const type = options.type;  // (character code) => void
    const show = options.show;  // (text) => void
    const pads = new Map();     // Gamepad.index => the pad's state
    let people = [1, 2];
    let shown = null;

    const instance = {
      now: function () { return performance.now(); },
      frame: frame,
      setPersonCompanies: setPersonCompanies,
      seats: seats,
    };

    function companyOf(number) { return number <= people.length ? people[number - 1] : 0; }

    function key(pad, name) {
      const keys = KEYS[pad.company];
      if (keys) type(keys[name].charCodeAt(0));
    }

    function newPad(gamepad) {
      const taken = new Set(Array.from(pads.values(), (p) => p.number));
      let number = 1;
      while (taken.has(number)) ++number;
      return {
        number: number, name: padName(gamepad.id), company: companyOf(number),
        dpad: {}, stick: null, south: false, start: false,
        repeating: null, repeater: null, nextRepeat: 0, backSince: null, saveTyped: false,
        seen: 0,
      };
    }

    function startRepeat(pad, by, direction, now) {
      pad.repeater = by;
      pad.repeating = direction;
      pad.nextRepeat = now + REPEAT_DELAY_MS;
    }

    function read(pad, gamepad, now) {
      for (let i = 0; i < DPAD_BUTTONS.length; ++i) {
        const direction = DPAD_DIRECTIONS[i];
        const down = pressed(gamepad, DPAD_BUTTONS[i]);
        if (down === !!pad.dpad[direction]) continue;
        pad.dpad[direction] = down;
        if (down) {
          key(pad, direction);
          startRepeat(pad, 'dpad', direction, now);
        } else if (pad.repeater === 'dpad' && pad.repeating === direction) {
          pad.repeater = null;
        }
      }
      const x = Math.round((gamepad.axes[0] || 0) * STICK_FULL);
      const y = Math.round((gamepad.axes[1] || 0) * STICK_FULL);
      const direction = stickDirection(pad.stick, x, y);
      if (direction !== pad.stick) {
        pad.stick = direction;
        if (pad.repeater === 'stick') pad.repeater = null;
        if (direction) {
          key(pad, direction);
          startRepeat(pad, 'stick', direction, now);
        }
      }
      const south = pressed(gamepad, SOUTH);
      if (south && !pad.south) key(pad, 'plunger');
      pad.south = south;
      // The pause belongs to both companies, so even a pad that plays none may pause.
      const start = pressed(gamepad, START);
      if (start && !pad.start) type('p'.charCodeAt(0));
      pad.start = start;
      const back = pressed(gamepad, BACK);
      if (!back) {
        pad.backSince = null;
      } else if (pad.backSince === null) {
        pad.backSince = now;
        pad.saveTyped = false;
      }
    }

    function tick(pad, now) {
      if (pad.repeater) {
        if (now > pad.nextRepeat + 4 * REPEAT_PERIOD_MS) pad.nextRepeat = now;
        while (now >= pad.nextRepeat) {
          key(pad, pad.repeating);
          pad.nextRepeat += REPEAT_PERIOD_MS;
        }
      }
      // The save ends the week at once, so only a deliberate hold types it, once per hold.
      if (pad.backSince !== null && !pad.saveTyped && now >= pad.backSince + SAVE_HOLD_MS) {
        type('('.charCodeAt(0));
        pad.saveTyped = true;
      }
    }

    // Reads every pad once: pads come and go, their buttons and sticks type, held ones repeat.
    // Returns how many pads are connected. The game reads them some 30 times a second, so a
    // read makes nothing new unless a pad comes or goes.
    let reads = 0;        // this read's number: each pad seen in it carries it
    let readAt = 0;       // this read's time
    let padsGone = false;
    function dropUnseen(pad, index) {
      if (pad.seen !== reads) {
        pads.delete(index);
        padsGone = true;
      }
    }
    function tickAtRead(pad) { tick(pad, readAt); }
    function frame() {
      readAt = instance.now();
      ++reads;
      let padsCame = false;
      const list = navigator.getGamepads ? navigator.getGamepads() : null;
      const count = list ? list.length : 0;
      for (let i = 0; i < count; ++i) {
        const gamepad = list[i];
        if (!gamepad || gamepad.connected === false) continue;
        let pad = pads.get(gamepad.index);
        if (!pad) {
          pad = newPad(gamepad);
          pads.set(gamepad.index, pad);
          padsCame = true;
        }
        pad.seen = reads;
        read(pad, gamepad, readAt);
      }
      padsGone = false;
      pads.forEach(dropUnseen);
      pads.forEach(tickAtRead);
      if (padsCame || padsGone) describe();
      return pads.size;
    }

    function setPersonCompanies(companies) {
      people = [];
      for (const c of companies) if ((c === 1 || c === 2) && !people.includes(c)) people.push(c);
      for (const pad of pads.values()) pad.company = companyOf(pad.number);
      describe();
    }

    function seats() {
      return Array.from(pads.values(), (p) => ({ number: p.number, name: p.name, company: p.company }))
        .sort((a, b) => a.number - b.number);
    }

    // Says which pad plays which company, whenever that changes.
    function describe() {
      const list = seats();
      const text = list.length === 0 ? 'Gamepads: press a button on a pad to bring it in.'
        : list.map((s) => 'Pad ' + s.number + ' plays ' +
            (s.company ? 'company ' + s.company : 'no company') +
            (s.name ? ' (' + s.name + ')' : '') + '.').join(' ');
      if (text !== shown) {
        shown = text;
        show(text);
      }
    }

    describe();
    return instance;
  }

  return { create: create };
})();
