// A program's page: its canvas, controls and French texts; loads NAME.js.
(function () {
  'use strict';
  // play.html?NAME, then any ATELIER_*=VALUE settings for the program.
  const query = location.search.replace(/^\?/, '').split('&');
  const name = query[0];
  const settings = {};
  for (const pair of query.slice(1)) {
    const at = pair.indexOf('=');
    const key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
    if (/^ATELIER_[A-Z_]+$/.test(key)) settings[key] = at < 0 ? '' : decodeURIComponent(pair.slice(at + 1));
  }
  const program = ATELIER_PROGRAMS.concat(ATELIER_EXAMPLE_PAGES).find(function (p) { return p.name === name; });
  const status = document.getElementById('status');
  if (!program) {
    status.textContent = 'No program named "' + name + '".';
    return;
  }
  document.title = program.title;
  document.getElementById('title').textContent = program.title;
  document.getElementById('technique').textContent = program.technique;
  atelierFillTerms(document.getElementById('controls'), program.controls);
  atelierFillTerms(document.getElementById('french'), program.french.concat([ATELIER_START_FAILURE]));

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  document.getElementById('full-screen').addEventListener('click', function () {
    stage.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  // Figures that the tests read: frames presented, and the exit code once ended.
  window.atelier = { frames: 0, exitCode: null, started: null, audioFrames: 0, audioPeak: 0 };
  window.Module = {
    canvas: canvas,
    stage: stage,
    atelierSettings: settings,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      window.atelier.started = performance.now();
      status.textContent = 'Running: click the picture for the keyboard and mouse.';
    },
    onFramePresented: function () { window.atelier.frames++; },
    // A frame's mix scheduled on the page's Web Audio context, and its loudest sample.
    onAudioScheduled: function (peak) {
      window.atelier.audioFrames++;
      window.atelier.audioPeak = Math.max(window.atelier.audioPeak, peak);
    },
    onExit: function (code) {
      window.atelier.exitCode = code;
      status.textContent = 'The program has ended. Reload the page to play again.';
      if (document.fullscreenElement) document.exitFullscreen();
    },
  };
  const script = document.createElement('script');
  script.src = program.name + '.js';
  script.onerror = function () { status.textContent = 'Could not load ' + script.src + '.'; };
  document.body.appendChild(script);
})();
