// In the page the program runs in its data folder, preloaded as /data, as
// ./run starts it there.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  try { FS.mkdir('/data'); } catch (e) { /* preloaded */ }
  FS.chdir('/data');
});
