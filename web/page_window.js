// The page as the game's window: the canvas fitted to the window at the display's shape and
// sharp at the device's pixel ratio, the keys by their place on the keyboard (the digit row
// types digits on every layout), the pace (a hidden tab stands still, Tab held runs fast), the
// speaker's wave.
'use strict';
var ZfWindow = (function () {
  let fast = false;

  // The largest picture of the display's shape (320x240 with tall pixels, else 320x200)
  // that fits the room, in device pixels, never smaller than the frame itself.
  function fit(canvas, roomW, roomH, tallPixels) {
    const ratio = window.devicePixelRatio || 1;
    const logicalH = tallPixels ? 240 : 200;
    let w = Math.floor(roomW * ratio);
    let h = Math.floor(w * logicalH / 320);
    if (h > Math.floor(roomH * ratio)) {
      h = Math.floor(roomH * ratio);
      w = Math.floor(h * 320 / logicalH);
    }
    w = Math.max(w, 320);
    h = Math.max(h, 200);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    // Exactly one canvas pixel to each device pixel: the browser scales nothing.
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
  }

  // The rows [first, last) of a picture of RGBA bytes in the game's memory onto the canvas.
  // The game keeps its picture in one place, so the view of it is kept too and made again
  // only when the picture moves, changes size or the memory grows: no allocation a frame.
  let shown = null;  // { buffer, address, image }
  function presentRows(context, heap, address, width, height, first, last) {
    if (context.canvas.width !== width || context.canvas.height !== height) return;
    if (!shown || shown.buffer !== heap.buffer || shown.address !== address ||
        shown.image.width !== width || shown.image.height !== height) {
      const bytes = new Uint8ClampedArray(heap.buffer, address, width * height * 4);
      shown = { buffer: heap.buffer, address: address, image: new ImageData(bytes, width, height) };
    }
    context.putImageData(shown.image, 0, 0, 0, first, width, last - first);
  }

  // The characters that come by the character typed, from whichever key types them: the
  // game's table (src/host/sources/typed_keys.cpp) holds the same string, which a test checks.
  const typedCharacters = '_(?';
  function typedCharacter(e) { return e.key.length === 1 && typedCharacters.indexOf(e.key) >= 0; }

  // The game's keystroke for a keydown, as its character code or 256 x scan code; -1 none.
  // Letters and digits count by their place, as on a US layout; a shifted letter or digit key
  // that types one of the typed characters gives that character ("(" on a US 9, "?" on a
  // French comma key, where a US layout has its m).
  function keyCode(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return -1;
    const c = e.code;
    if (/^Digit[0-9]$/.test(c)) {
      if (e.shiftKey && typedCharacter(e)) return e.key.charCodeAt(0);
      return c.charCodeAt(5);
    }
    if (/^Key[A-Z]$/.test(c)) {
      if (e.shiftKey && typedCharacter(e)) return e.key.charCodeAt(0);
      const letter = c.charCodeAt(3);
      return e.shiftKey ? letter : letter + 32;
    }
    if (/^Numpad[0-9]$/.test(c)) return c.charCodeAt(6);
    if (typedCharacter(e)) return e.key.charCodeAt(0);
    if (c === 'Enter' || c === 'NumpadEnter') return 13;
    if (c === 'Space') return 32;
    if (c === 'F1') return 59 * 256;
    return -1;
  }

  // Keys that would scroll the page or move its focus: never theirs while the game runs.
  const pageKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp',
    'PageDown', 'Home', 'End', 'Space', 'Tab']);
  function isPageKey(e) { return pageKeys.has(e.code) || pageKeys.has(e.key); }

  // Tab held: fast-forward. Returns whether the event was Tab's.
  function followFastForward(e) {
    if (e.code !== 'Tab') return false;
    fast = e.type === 'keydown';
    e.preventDefault();
    return true;
  }
  window.addEventListener('blur', function () { fast = false; });

  // 1 while the tab is hidden, 2 while fast-forward is held.
  function pace() { return (document.hidden ? 1 : 0) | (fast ? 2 : 0); }

  // The speaker: one band-limited square wave that sounds all along, its pitch set at each
  // tone's start and its loudness faded in and out over half a millisecond at the edges of
  // sound, so that nothing clicks. A tone that follows another without a gap takes over the
  // wave where it stands, with no fade between them and no break in its phase, as the PC's
  // speaker does (and the window's sound, src/host/present/tone_synth.cpp). One wave for all
  // the tones: the browser makes no node, and has no node to end, for each.
  const FADE_S = 0.0005;
  function speaker(context, destination) {
    const wave = context.createOscillator();
    const loudness = context.createGain();
    wave.type = 'square';
    loudness.gain.value = 0;
    wave.connect(loudness).connect(destination);
    wave.start();
    let lastEnd = -Infinity;  // the audio time at which the last tone ends
    // A tone from t0 to t1 (the context's seconds, t0 not in the past) at hz.
    function play(t0, t1, hz) {
      const gain = loudness.gain;
      if (t0 < lastEnd + FADE_S) {
        // It starts where the last one ends (or while it fades): the wave sounds on.
        gain.cancelAndHoldAtTime(t0);
        wave.frequency.cancelScheduledValues(t0);
      } else {
        gain.setValueAtTime(0, t0);
      }
      gain.linearRampToValueAtTime(1, t0 + FADE_S);
      wave.frequency.setValueAtTime(hz, t0);
      gain.setValueAtTime(1, t1);
      gain.linearRampToValueAtTime(0, t1 + FADE_S);
      lastEnd = t1;
    }
    return { play: play };
  }

  return { fit: fit, presentRows: presentRows, keyCode: keyCode, typedCharacters: typedCharacters,
           isPageKey: isPageKey, followFastForward: followFastForward, pace: pace,
           speaker: speaker };
})();

// Opened from a file, the browser refuses to load the game itself: say what to do instead.
if (location.protocol === 'file:') {
  const start = document.getElementById('start');
  start.textContent = 'This page needs a web server: run "tools/web.sh serve" in the game\'s ' +
    'folder and open http://127.0.0.1:8000';
  start.disabled = true;
  start.classList.add('message');
}
