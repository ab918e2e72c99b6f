// The page's side of the web backend (runtime/src/backend/web.cpp): the
// canvas, the frame beat and its pace (paused, stepped, slowed), the clock,
// the queue of input events (keys, mouse, touch, on-screen keys), the
// pointer lock, full screen on Alt+Enter, the two dialogs and the sound. The page gives
// Module.canvas and may give Module.stage, the element that goes full screen
// (else the canvas), and Module.onTitle, which shows the program's title.
Module['preRun'] = Module['preRun'] || [];

(function () {
  'use strict';

  // KeyboardEvent.code to the DirectInput numbers that programs use (set 1
  // make codes, 0x80 added to the keys sent with an E0 prefix).
  const SCAN_CODES = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
    Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
    Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
    KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
    ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23,
    KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
    Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
    Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
    Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
    Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
    Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
    IntlBackslash: 0x56, F11: 0x57, F12: 0x58, F13: 0x64, F14: 0x65, F15: 0x66, KanaMode: 0x70,
    IntlRo: 0x73, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D, NumpadComma: 0x7E, NumpadEqual: 0x8D,
    NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadDivide: 0xB5, PrintScreen: 0xB7, AltRight: 0xB8,
    Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF,
    ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB, MetaRight: 0xDC,
    ContextMenu: 0xDD,
  };
  // Keys whose browser default (scrolling, moving the focus) would fight the program.
  const KEEP_FROM_PAGE = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
    'Home', 'End', 'Space', 'Tab', 'Backspace', 'Enter', 'NumpadEnter']);
  // Event kinds, as web.cpp reads them.
  const KEY = 1, POINTER = 2, POINTER_MOVE = 3, BUTTON = 4, WHEEL = 5, FOCUS_LOST = 6, WINDOW = 8, TEXT = 14;
  const FRAME_MS = 1000 / 60;
  // Wheel distance of one notch: Chromium's pixels, or lines.
  const NOTCH_PIXELS = 100, NOTCH_LINES = 3;

  const queue = [];
  let wake = null;           // resolves the wait of window_wait_event
  let screen = null;         // {width, height, image, words, full}
  let lockWanted = false;
  let residualX = 0, residualY = 0, wheelRest = 0;
  let nextFrameAt = 0;
  let dialogOpen = false;
  let touchId = null, touchX = 0, touchY = 0;

  // The pace of the frames: full speed, a share of it, or paused (steps
  // counts the frames let through one by one). At full speed the clock
  // follows the wall; otherwise it moves a 60th of a second a frame, so that
  // each frame shows what it shows at full speed. It reads wall + the frames'
  // time, floored as the headless backend floors it, and starts at 10 s as
  // that clock does, so a run started paused repeats a headless run.
  const pace = { speed: 1, paused: false, steps: 0, held: null };
  let presented = 0;
  const clock = { wall: 10000, wallAt: null, frames: 0, frameAt: 0 };
  function followsFrames() { return pace.paused || pace.speed !== 1; }
  function clockNow() {
    if (followsFrames()) return clock.wall + Math.floor((clock.frames + presented - clock.frameAt) * 1000 / 60);
    // The wall counts from the program's first look at the clock, not from the page's loading.
    if (clock.wallAt === null) clock.wallAt = performance.now();
    return clock.wall + Math.floor(clock.frames * 1000 / 60) + (performance.now() - clock.wallAt);
  }
  function setPace(paused, speed) {
    if (followsFrames()) clock.frames += presented - clock.frameAt;
    else if (clock.wallAt !== null) clock.wall += performance.now() - clock.wallAt;
    clock.frameAt = presented;
    pace.paused = paused;
    pace.speed = speed;
    clock.wallAt = followsFrames() ? null : performance.now();
    nextFrameAt = 0;
    if (pace.held) pace.held();
  }

  function canvas() { return Module['canvas']; }

  // Sound: each frame's mix (800 sample frames of 16-bit stereo at 48 kHz)
  // scheduled on a Web Audio context right after the one before, at most
  // AUDIO_AHEAD seconds ahead; a frame that would pass that is left out, and
  // when the program stalls the context plays silence. Browsers let a page
  // start sound only in answer to a click or a key: until then the mix is dropped.
  const AUDIO_RATE = 48000, AUDIO_AHEAD = 0.04, AUDIO_LEAD = 0.01;
  let audioWanted = false;
  let audio = null; // {context, next}
  function startAudio() {
    if (!audioWanted) return;
    // Not every key is a gesture that lets a page start sound (Escape is not): without one the
    // browser refuses the context and says so on the console.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) { audioWanted = false; return; }
      try {
        audio = { context: new Context({ sampleRate: AUDIO_RATE, latencyHint: 'interactive' }), next: 0 };
      } catch (e) { audioWanted = false; return; }
    }
    if (audio.context.state === 'suspended') audio.context.resume().catch(function () {});
  }

  function push(kind, a, b, c, d) {
    queue.push([kind, a | 0, b | 0, c | 0, d | 0]);
    if (wake) { const w = wake; wake = null; w(); }
  }

  // Where the back buffer lies on the canvas element (object-fit: contain).
  function contentBox() {
    const r = canvas().getBoundingClientRect();
    const scale = Math.min(r.width / screen.width, r.height / screen.height) || 1;
    const w = screen.width * scale, h = screen.height * scale;
    return { left: r.left + (r.width - w) / 2, top: r.top + (r.height - h) / 2, scale: scale };
  }

  function locked() { return document.pointerLockElement === canvas(); }

  function onPointerMove(e) {
    if (!screen || dialogOpen) return;
    const box = contentBox();
    residualX += e.movementX / box.scale;
    residualY += e.movementY / box.scale;
    const dx = Math.trunc(residualX), dy = Math.trunc(residualY);
    residualX -= dx; residualY -= dy;
    if (locked()) {
      push(POINTER_MOVE, dx, dy, 0, 0);
    } else {
      push(POINTER, Math.floor((e.clientX - box.left) / box.scale), Math.floor((e.clientY - box.top) / box.scale), dx, dy);
    }
  }

  function onButton(e) {
    if (!screen || dialogOpen) return;
    const b = e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 3 : 0;
    if (!b) return;
    if (e.type === 'mousedown') {
      canvas().focus();
      // Browsers lock the pointer only in answer to a click.
      if (lockWanted && !locked() && canvas().requestPointerLock) {
        const asked = canvas().requestPointerLock();
        // Newer browsers answer with a promise, refused where locking is not allowed.
        if (asked && asked.catch) asked.catch(function () {});
      }
    }
    push(BUTTON, b, e.type === 'mousedown' ? 1 : 0, 0, 0);
    e.preventDefault();
  }

  function onWheel(e) {
    if (!screen || dialogOpen) return;
    e.preventDefault();
    const per = e.deltaMode === 1 ? NOTCH_LINES : e.deltaMode === 2 ? 1 : NOTCH_PIXELS;
    wheelRest += -e.deltaY / per;
    const notches = Math.trunc(wheelRest);
    wheelRest -= notches;
    if (notches) push(WHEEL, notches, 0, 0, 0);
  }

  function toggleFullScreen() {
    const stage = Module['stage'] || canvas();
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  function onKey(e) {
    if (dialogOpen) return;
    const down = e.type === 'keydown';
    if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    // A key that types one character (the layout, Shift and dead keys applied) types it, repeats too.
    if (down && Array.from(e.key).length === 1 && !e.metaKey && !(e.ctrlKey && !e.altKey))
      push(TEXT, e.key.codePointAt(0), 0, 0, 0);
    const key = SCAN_CODES[e.code];
    if (KEEP_FROM_PAGE.has(e.code)) e.preventDefault();
    // A repeat goes as another press, as the desktop gives it: a program
    // that waits for events (isoedit) scrolls on each one.
    if (!key) return;
    push(KEY, key, down ? 1 : 0, 0, 0);
  }

  // A finger on the canvas is the mouse: it puts the pointer where it
  // touches, holds the left button and moves the pointer as it slides.
  function onTouch(e) {
    if (e.pointerType === 'mouse' || !screen || dialogOpen) return;
    e.preventDefault();
    const box = contentBox();
    const x = Math.floor((e.clientX - box.left) / box.scale), y = Math.floor((e.clientY - box.top) / box.scale);
    if (e.type === 'pointerdown') {
      if (touchId !== null) return;
      touchId = e.pointerId;
      if (canvas().setPointerCapture) canvas().setPointerCapture(e.pointerId);
      canvas().focus();
      push(POINTER, x, y, 0, 0);
      push(BUTTON, 1, 1, 0, 0);
    } else if (e.pointerId === touchId) {
      push(POINTER, x, y, x - touchX, y - touchY);
      if (e.type !== 'pointermove') {
        push(BUTTON, 1, 0, 0, 0);
        touchId = null;
      }
    }
    touchX = x;
    touchY = y;
  }

  function onBlur() { push(FOCUS_LOST, 0, 0, 0, 0); }
  // Shown, resized, focused, full screen or back: as a desktop window's events,
  // these let a program that waits for events draw its picture anew.
  function onWindow() { if (screen) push(WINDOW, 0, 0, 0, 0); }

  let listening = false;
  function listen() {
    if (listening) return;
    listening = true;
    const c = canvas();
    c.tabIndex = 0;
    window.addEventListener('keydown', startAudio);
    window.addEventListener('mousedown', startAudio);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    window.addEventListener('blur', onBlur);
    window.addEventListener('focus', onWindow);
    window.addEventListener('resize', onWindow);
    document.addEventListener('fullscreenchange', onWindow);
    document.addEventListener('visibilitychange', onWindow);
    window.addEventListener('mousemove', onPointerMove);
    c.addEventListener('mousedown', onButton);
    window.addEventListener('mouseup', onButton);
    c.addEventListener('wheel', onWheel, { passive: false });
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
      c.addEventListener(type, onTouch, { passive: false });
    c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  // A page dialog over the canvas: title, body and buttons; resolves with the
  // value of the button pressed.
  function dialog(title, fill) {
    return new Promise(function (resolve) {
      if (document.pointerLockElement) document.exitPointerLock();
      const box = document.createElement('dialog');
      box.className = 'atelier-dialog';
      const h = document.createElement('h2');
      h.textContent = title;
      box.appendChild(h);
      dialogOpen = true;
      // Keys and buttons held when the dialog opened are let go inside it.
      push(FOCUS_LOST, 0, 0, 0, 0);
      const close = function (value) {
        box.close();
        box.remove();
        dialogOpen = false;
        canvas().focus();
        resolve(value);
      };
      fill(box, close);
      box.addEventListener('cancel', function (e) { e.preventDefault(); });
      document.body.appendChild(box);
      box.showModal();
    });
  }

  function button(label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', onClick);
    return b;
  }

  // "Fichiers bitmap|*.bmp|Tous|*.*" as an accept list: ".bmp".
  function acceptList(patterns) {
    const parts = patterns.split('|');
    const accept = [];
    for (let i = 1; i < parts.length; i += 2)
      for (const p of parts[i].split(';'))
        if (/^\*\.[^*.]+$/.test(p.trim())) accept.push(p.trim().slice(1));
    return accept;
  }

  // Files of the data folder that the patterns accept, for choosing without an upload.
  function dataFiles(accept, folder, out) {
    let names = [];
    try { names = FS.readdir(folder); } catch (e) { return out; }
    for (const name of names.sort()) {
      if (name === '.' || name === '..') continue;
      const path = folder === '.' ? name : folder + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) dataFiles(accept, path, out);
      else if (!accept.length || accept.some(function (a) { return name.toLowerCase().endsWith(a.toLowerCase()); }))
        out.push(path);
    }
    return out;
  }

  // A program's main returns only after its frames have been awaited, long
  // after the first unwind handed control back to the browser: the process
  // ends (atexit handlers, Module.onExit) once that asynchronous run is over.
  Module['preRun'].push(function () {
    const main = Module['_main'];
    Module['_main'] = function () {
      const code = main.apply(null, arguments);
      if (Asyncify.currData) {
        Asyncify.whenDone().then(function (result) {
          runtimeKeepaliveCounter = 0;
          try { exit(result | 0); } catch (e) { if (!(e instanceof ExitStatus)) throw e; }
        });
      }
      return code;
    };
  });

  Module['atelierWeb'] = {
    setTitle: function (title) {
      if (!title) return;
      if (Module['onTitle']) Module['onTitle'](title);
      else document.title = title;
    },

    openScreen: function (width, height, full) {
      const c = canvas();
      c.width = width;
      c.height = height;
      const image = c.getContext('2d', { alpha: false }).createImageData(width, height);
      screen = { width: width, height: height, image: image, words: new Uint32Array(image.data.buffer), full: full };
      c.classList.toggle('atelier-full-screen', full);
      nextFrameAt = 0;
      listen();
      c.focus();
      push(WINDOW, 0, 0, 0, 0);
    },

    closeScreen: function () {
      screen = null;
      lockWanted = false;
      if (document.pointerLockElement) document.exitPointerLock();
      canvas().classList.remove('atelier-no-pointer');
    },

    // 0x00RRGGBB words, pitch words a row, to the canvas's RGBA bytes.
    present: function (pointer, width, height, pitch) {
      if (!screen || screen.width !== width || screen.height !== height) return;
      const words = screen.words, heap = HEAPU32;
      let from = pointer >> 2, to = 0;
      for (let y = 0; y < height; ++y, from += pitch) {
        for (let x = 0; x < width; ++x) {
          const p = heap[from + x];
          words[to++] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
        }
      }
      canvas().getContext('2d', { alpha: false }).putImageData(screen.image, 0, 0);
      presented++;
      if (Module['onFramePresented']) Module['onFramePresented']();
    },

    // The next animation frame at least a frame's time after the last: a
    // 60th of a second at full speed, longer when slowed; while paused, only
    // when a step lets one through.
    nextFrame: function () {
      return new Promise(function (resolve) {
        const tick = function (now) {
          if (pace.paused) {
            if (pace.steps > 0) { pace.steps--; resolve(); return; }
            pace.held = function () { pace.held = null; requestAnimationFrame(tick); };
            return;
          }
          const period = FRAME_MS / pace.speed;
          if (nextFrameAt === 0 || now > nextFrameAt + period) nextFrameAt = now;
          if (now + 1 < nextFrameAt) { requestAnimationFrame(tick); return; }
          nextFrameAt += period;
          resolve();
        };
        requestAnimationFrame(tick);
      });
    },

    openAudio: function () {
      audioWanted = true;
      listen();
      return 1;
    },

    playAudio: function (pointer, count) {
      if (!audio || audio.context.state !== 'running') return;
      const context = audio.context, now = context.currentTime, seconds = count / AUDIO_RATE;
      if (audio.next < now) audio.next = now + AUDIO_LEAD;
      if (audio.next + seconds - now > AUDIO_AHEAD) return;
      const buffer = context.createBuffer(2, count, AUDIO_RATE);
      const left = buffer.getChannelData(0), right = buffer.getChannelData(1), heap = HEAP16;
      for (let i = 0, at = pointer >> 1; i < count; ++i, at += 2) {
        left[i] = heap[at] / 32768;
        right[i] = heap[at + 1] / 32768;
      }
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start(audio.next);
      audio.next += seconds;
    },

    // Milliseconds for the program's clock (time_ms).
    now: clockNow,

    // Full speed is 1, slow motion 0.5 or 0.25.
    setSpeed: function (speed) { setPace(pace.paused, speed); },
    setPaused: function (paused) { if (paused !== pace.paused) setPace(paused, pace.speed); },
    // One frame forward, from a pause (a running program is paused first).
    step: function () {
      if (!pace.paused) { setPace(true, pace.speed); return; }
      pace.steps++;
      if (pace.held) pace.held();
    },
    paused: function () { return pace.paused; },

    // An on-screen key (a KeyboardEvent.code) pressed or let go, and the wheel turned.
    key: function (code, down) {
      const key = SCAN_CODES[code];
      if (key && screen) push(KEY, key, down ? 1 : 0, 0, 0);
    },
    wheel: function (notches) { if (screen) push(WHEEL, notches, 0, 0, 0); },

    // For web-pads.js: queues an event of the same form.
    queueEvent: push,

    takeEvent: function (out) {
      const e = queue.shift();
      if (!e) return 0;
      HEAP32.set(e, out >> 2);
      return 1;
    },

    waitForEvent: function () {
      if (queue.length) return Promise.resolve();
      return new Promise(function (resolve) { wake = resolve; });
    },

    capturePointer: function (captured) {
      lockWanted = captured;
      if (!captured && locked()) document.exitPointerLock();
      canvas().classList.toggle('atelier-no-pointer', captured || (screen !== null && screen.full));
    },

    messageBox: function (title, text) {
      console.log('message_box: ' + title + ': ' + text);
      return dialog(title, function (box, close) {
        const p = document.createElement('p');
        p.textContent = text;
        box.appendChild(p);
        const ok = button('OK', function () { close(); });
        box.appendChild(ok);
        setTimeout(function () { ok.focus(); }, 0);
      });
    },

    // The browser's file picker; the chosen file goes to /uploads/NAME. The
    // data folder's own files that fit are offered too.
    openFile: function (title, patterns) {
      const accept = acceptList(patterns);
      return dialog(title, function (box, close) {
        const input = document.createElement('input');
        input.type = 'file';
        input.className = 'atelier-file';
        if (accept.length) input.accept = accept.join(',');
        input.addEventListener('change', function () {
          const file = input.files && input.files[0];
          if (!file) return;
          file.arrayBuffer().then(function (bytes) {
            try { FS.mkdir('/uploads'); } catch (e) { /* made before */ }
            const path = '/uploads/' + file.name.replace(/[\/\\]/g, '_');
            FS.writeFile(path, new Uint8Array(bytes));
            close(path);
          });
        });
        const label = document.createElement('label');
        label.textContent = 'Un fichier de votre ordinateur : ';
        label.appendChild(input);
        box.appendChild(label);
        const samples = dataFiles(accept, '.', []);
        if (samples.length) {
          const p = document.createElement('p');
          p.textContent = 'Ou un des fichiers fournis :';
          box.appendChild(p);
          const list = document.createElement('div');
          list.className = 'atelier-samples';
          for (const path of samples) {
            const b = button(path, function () { close(path); });
            b.dataset.path = path;
            list.appendChild(b);
          }
          box.appendChild(list);
        }
        box.appendChild(button('Annuler', function () { close(null); }));
      });
    },
  };
})();
