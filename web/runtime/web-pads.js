// The page's side of the web backend's game pads (runtime/src/backend/web.cpp):
// the browser's Gamepad API is polled, every few milliseconds while the pads
// are started and whenever the program takes its input, and each change is
// queued as an event. Pads are read through the standard mapping and take the
// lowest free number (0 to 7) as they arrive.
(function () {
  'use strict';

  // Event kinds, as web.cpp reads them.
  const PAD_CONNECT = 9, PAD_DISCONNECT = 10, PAD_BUTTON = 11, PAD_STICK = 12, PAD_TRIGGER = 13;
  const PAD_LIMIT = 8;
  // The runtime's buttons PAD_A ... PAD_RIGHT as the standard mapping's button numbers.
  const STANDARD_BUTTONS = [0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15];
  // The standard mapping's triggers: buttons with a value.
  const STANDARD_TRIGGERS = [6, 7];
  const POLL_MS = 4;

  const known = new Map();   // the browser's gamepad index -> {number, buttons, sticks, triggers}
  let timer = null;

  function device(value) { return Math.max(-32768, Math.min(32767, Math.round((value || 0) * 32767))); }

  function freeNumber() {
    const taken = new Set();
    for (const pad of known.values()) taken.add(pad.number);
    for (let n = 0; n < PAD_LIMIT; ++n) if (!taken.has(n)) return n;
    return -1;
  }

  function poll() {
    const queue = Module['atelierWeb'].queueEvent;
    const list = navigator.getGamepads ? navigator.getGamepads() : [];
    const present = new Set();
    for (const gamepad of list) {
      if (!gamepad || !gamepad.connected) continue;
      present.add(gamepad.index);
      let pad = known.get(gamepad.index);
      if (!pad) {
        const number = freeNumber();
        if (number < 0) continue;
        pad = { number: number, buttons: [], sticks: [[0, 0], [0, 0]], triggers: [0, 0] };
        known.set(gamepad.index, pad);
        queue(PAD_CONNECT, number, 0, 0, 0);
      }
      STANDARD_BUTTONS.forEach(function (from, b) {
        const held = !!(gamepad.buttons[from] && gamepad.buttons[from].pressed);
        if (held !== !!pad.buttons[b]) queue(PAD_BUTTON, pad.number, b, held ? 1 : 0, 0);
        pad.buttons[b] = held;
      });
      for (let s = 0; s < 2; ++s) {
        const x = device(gamepad.axes[2 * s]), y = device(gamepad.axes[2 * s + 1]);
        if (x !== pad.sticks[s][0] || y !== pad.sticks[s][1]) queue(PAD_STICK, pad.number, s, x, y);
        pad.sticks[s] = [x, y];
      }
      STANDARD_TRIGGERS.forEach(function (from, t) {
        const value = device(gamepad.buttons[from] ? gamepad.buttons[from].value : 0);
        if (value !== pad.triggers[t]) queue(PAD_TRIGGER, pad.number, t, value, 0);
        pad.triggers[t] = value;
      });
    }
    // No destructuring: the build's minifier of these files does not know it.
    for (const index of Array.from(known.keys())) {
      if (present.has(index)) continue;
      queue(PAD_DISCONNECT, known.get(index).number, 0, 0, 0);
      known.delete(index);
    }
  }

  Module['atelierWebPads'] = {
    // 1 where the browser has the Gamepad API.
    start: function () {
      if (!navigator.getGamepads) return 0;
      if (timer === null) timer = setInterval(poll, POLL_MS);
      poll();
      return 1;
    },
    poll: function () { if (timer !== null) poll(); },
  };
})();
