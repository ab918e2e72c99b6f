// A program's page: its canvas, the learning controls (pause, one frame,
// slow motion), the on-screen keys, the downloads with their progress, the
// program's texts and its code; loads NAME.js once NAME.wasm and NAME.data are in.
(function () {
  'use strict';
  // play.html?NAME, then any ATELIER_*=VALUE settings for the program, and
  // "paused" to start paused before the first frame.
  const query = location.search.replace(/^\?/, '').split('&');
  const name = query[0];
  const settings = {};
  let startPaused = false;
  for (const pair of query.slice(1)) {
    const at = pair.indexOf('=');
    const key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
    if (/^ATELIER_[A-Z_]+$/.test(key)) settings[key] = at < 0 ? '' : decodeURIComponent(pair.slice(at + 1));
    if (key === 'paused') startPaused = true;
  }
  const program = ATELIER_PROGRAMS.find(function (p) { return p.name === name; });
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const retry = document.getElementById('retry');
  const loading = document.getElementById('loading');
  if (!program) {
    status.textContent = 'No program named "' + name + '".';
    progress.hidden = true;
    return;
  }
  document.title = program.title + ' \u2014 Atelier';
  document.getElementById('title').textContent = program.title;
  document.getElementById('technique').textContent = program.technique;
  atelierFillTerms(document.getElementById('controls'), program.controls);
  if (program.kind === 'program')
    atelierFillTerms(document.getElementById('french'), program.french.concat([ATELIER_START_FAILURE]));
  else
    document.getElementById('french-texts').hidden = true;

  // The code, made from the program's folder at build time (already escaped).
  const source = document.getElementById('source');
  fetch('sources/' + name + '.html').then(function (reply) {
    if (!reply.ok) throw new Error('HTTP ' + reply.status);
    return reply.text();
  }).then(function (html) {
    source.innerHTML = html;
    // A file chosen in the list opens where it is folded.
    for (const link of source.querySelectorAll('.source-files a')) {
      link.addEventListener('click', function () {
        const file = document.getElementById(link.getAttribute('href').slice(1));
        if (file) file.open = true;
      });
    }
  }).catch(function (e) {
    source.textContent = 'The code could not be loaded (' + e.message + ').';
  });

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const frameOutput = document.getElementById('frame');

  // A clear message and a way on, for every way the page can stop.
  let hasStopped = false;
  function stopped(message, again) {
    hasStopped = true;
    loading.hidden = false;
    loading.classList.add('stopped');
    progress.hidden = true;
    status.textContent = message;
    retry.textContent = again || 'Try again';
    retry.hidden = false;
    giveBack();
  }
  retry.addEventListener('click', function () { location.reload(); });

  // What the program held is given back: the pointer, full screen, the cursor.
  function giveBack() {
    if (document.pointerLockElement) document.exitPointerLock();
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    canvas.classList.remove('atelier-no-pointer');
  }

  function web() { return window.Module && Module.atelierWeb; }

  // ---------------------------------------------------------------- Learning controls
  const pauseButton = document.getElementById('pause');
  const speedButtons = Array.from(document.querySelectorAll('[data-speed]'));
  function showPace() {
    const w = web();
    const paused = !!(w && w.paused());
    pauseButton.querySelector('span').textContent = paused ? 'Go on' : 'Pause';
    pauseButton.setAttribute('aria-pressed', String(paused));
  }
  function togglePause() {
    const w = web();
    if (!w) return;
    w.setPaused(!w.paused());
    showPace();
  }
  function stepOne() {
    const w = web();
    if (!w) return;
    w.step();
    showPace();
  }
  function setSpeed(speed) {
    const w = web();
    if (!w) return;
    w.setSpeed(speed);
    for (const b of speedButtons) b.setAttribute('aria-checked', String(Number(b.dataset.speed) === speed));
  }
  pauseButton.addEventListener('click', togglePause);
  document.getElementById('step').addEventListener('click', stepOne);
  for (const b of speedButtons) b.addEventListener('click', function () { setSpeed(Number(b.dataset.speed)); });
  // F8, F9 and F4 belong to the page: they type nothing, and no program sees them.
  const SPEEDS = [1, 0.5, 0.25];
  window.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey || document.querySelector('dialog[open]')) return;
    if (e.target instanceof HTMLInputElement) return;
    const act = { F8: togglePause, F9: stepOne, F4: function () {
      const current = speedButtons.find(function (b) { return b.getAttribute('aria-checked') === 'true'; });
      const at = SPEEDS.indexOf(Number(current.dataset.speed));
      setSpeed(SPEEDS[(at + 1) % SPEEDS.length]);
    } }[e.code];
    if (!act) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) act();
  }, true);
  window.addEventListener('keyup', function (e) {
    if (['F8', 'F9', 'F4'].includes(e.code) && !e.ctrlKey && !e.altKey && !e.metaKey) e.stopImmediatePropagation();
  }, true);

  document.getElementById('full-screen').addEventListener('click', function () {
    stage.requestFullscreen().catch(function () {});
    canvas.focus();
  });

  // ---------------------------------------------------------------- On-screen keys
  // Each key of the program's list: its label and the name a screen reader says.
  const KEY_FACES = {
    ArrowLeft: ['\u2190', 'Left arrow'], ArrowUp: ['\u2191', 'Up arrow'], ArrowDown: ['\u2193', 'Down arrow'],
    ArrowRight: ['\u2192', 'Right arrow'], PageUp: ['PgUp', 'Page Up'], PageDown: ['PgDn', 'Page Down'],
    NumpadAdd: ['+', 'Keypad plus'], NumpadSubtract: ['\u2212', 'Keypad minus'], Tab: ['Tab', 'Tab'],
    Space: ['Space', 'Space bar'],
    Escape: ['Esc', 'Escape'], WheelUp: ['Wheel \u2191', 'Mouse wheel up'], WheelDown: ['Wheel \u2193', 'Mouse wheel down'],
  };
  const keys = document.getElementById('keys');
  const keysToggle = document.getElementById('keys-toggle');
  function showKeys(shown) {
    keys.hidden = !shown;
    keysToggle.setAttribute('aria-expanded', String(shown));
  }
  keysToggle.addEventListener('click', function () { showKeys(keys.hidden); });
  for (const code of program.keys) {
    const face = KEY_FACES[code];
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'key key-' + code;
    b.dataset.code = code;
    b.textContent = face[0];
    b.setAttribute('aria-label', face[1]);
    const wheel = code === 'WheelUp' ? 1 : code === 'WheelDown' ? -1 : 0;
    let held = null;
    const release = function () {
      if (held === null) return;
      held = null;
      b.classList.remove('held');
      if (!wheel && web()) web().key(code, false);
    };
    b.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (held !== null || !web()) return;
      held = e.pointerId;
      b.setPointerCapture(e.pointerId);
      b.classList.add('held');
      if (wheel) web().wheel(wheel);
      else web().key(code, true);
    });
    b.addEventListener('pointerup', release);
    b.addEventListener('pointercancel', release);
    b.addEventListener('lostpointercapture', release);
    // From the keyboard or a screen reader: a press and its release.
    b.addEventListener('click', function (e) {
      if (e.detail !== 0 || !web()) return;
      if (wheel) { web().wheel(wheel); return; }
      web().key(code, true);
      web().key(code, false);
    });
    b.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    keys.appendChild(b);
  }
  showKeys(matchMedia('(pointer: coarse)').matches);

  // ---------------------------------------------------------------- The program
  // Figures that the tests read: frames presented, and the exit code once ended.
  window.atelier = { frames: 0, exitCode: null, started: null };
  let lastError = '';
  window.Module = {
    canvas: canvas,
    stage: stage,
    atelierSettings: settings,
    preRun: [function () { if (startPaused) Module.atelierWeb.setPaused(true); showPace(); }],
    locateFile: function (file) { return file; },
    print: function (text) { console.log(text); },
    printErr: function (text) { lastError = text; console.warn(text); },
    onTitle: function (title) {
      document.title = program.title + ' \u2014 ' + title;
      document.getElementById('own-title').textContent = title;
    },
    onRuntimeInitialized: function () {
      window.atelier.started = performance.now();
      loading.hidden = true;
    },
    onFramePresented: function () {
      window.atelier.frames++;
      frameOutput.textContent = String(window.atelier.frames);
    },
    onAbort: function (what) {
      stopped('The program stopped with an error: ' + what + '.');
    },
    onExit: function (code) {
      window.atelier.exitCode = code;
      if (code === 0) stopped('The program has ended.', 'Play again');
      else stopped('The program stopped with exit code ' + code + (lastError ? ': ' + lastError : '.'), 'Play again');
    },
  };
  window.addEventListener('error', function (e) {
    if (window.atelier.exitCode === null) stopped('The program stopped with an error: ' + e.message + '.');
  });

  // The downloads, NAME.files.json listing them with their sizes, counted
  // as they come in; the script runs once the others are in.
  function download(file, onBytes) {
    return fetch(file).then(function (reply) {
      if (!reply.ok) throw new Error(file + ': the server answered ' + reply.status + ' ' + reply.statusText);
      const reader = reply.body.getReader();
      const chunks = [];
      let size = 0;
      const read = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const c of chunks) { bytes.set(c, at); at += c.length; }
            return bytes;
          }
          chunks.push(part.value);
          size += part.value.length;
          onBytes(part.value.length);
          return read();
        });
      };
      return read();
    }, function () { throw new Error(file + ' could not be downloaded: the connection failed'); });
  }

  const done = {};
  fetch(name + '.files.json').then(function (reply) {
    if (!reply.ok) throw new Error(name + '.files.json: the server answered ' + reply.status);
    return reply.json();
  }, function () { throw new Error(name + '.files.json could not be downloaded: the connection failed'); })
    .then(function (files) {
      const total = files.reduce(function (sum, f) { return sum + f[1]; }, 0);
      let received = 0;
      const count = function (n) {
        received += n;
        if (hasStopped) return;
        const percent = Math.min(100, Math.floor(100 * received / total));
        progress.value = percent;
        status.textContent = 'Downloading ' + program.name + ': ' + percent + '%';
      };
      return Promise.all(files.map(function (f) {
        return download(f[0], count).then(function (bytes) { done[f[0]] = bytes; });
      }));
    })
    .then(function () {
      if (hasStopped) return;
      status.textContent = 'Starting ' + program.name + '\u2026';
      if (done[name + '.wasm']) Module.wasmBinary = done[name + '.wasm'].buffer;
      Module.getPreloadedPackage = function (file) { return done[file] ? done[file].buffer : null; };
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([done[name + '.js']], { type: 'text/javascript' }));
      script.onerror = function () { stopped('The program ' + name + '.js could not be started.'); };
      document.body.appendChild(script);
    })
    .catch(function (e) {
      stopped('The download stopped: ' + e.message + '. Check the connection, then try again.');
    });
})();
