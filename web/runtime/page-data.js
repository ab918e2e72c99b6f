// In the page the program runs in its data folder, preloaded as /data, as
// ./run starts it there, and sees as its environment the ATELIER_* settings
// that the page was given (play.html?NAME&ATELIER_SEED=1).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  try { FS.mkdir('/data'); } catch (e) { /* preloaded */ }
  FS.chdir('/data');
  const settings = Module['atelierSettings'] || {};
  for (const name in settings)
    ENV[name] = String(settings[name]);
});
