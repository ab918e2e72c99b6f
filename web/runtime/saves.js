// The page's folder of saves (save_folder) lives in the browser's IndexedDB,
// so a save outlives a reload: the folder is filled from what the browser
// kept before the program starts, and written back after each file_close.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof indexedDB === 'undefined')
    return;
  const folder = '/saves';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('atelier-saves');
  FS.syncfs(true, function (error) {
    if (error)
      console.warn('atelier: the saves kept in this browser cannot be read: ' + error);
    removeRunDependency('atelier-saves');
  });
  // One write-back at a time; a save made meanwhile is written by one more.
  let writing = false, again = false;
  const keep = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error)
        console.warn('atelier: the save cannot be kept in this browser: ' + error);
      if (again) {
        again = false;
        keep();
      }
    });
  };
  Module['atelierSaves'] = { folder: folder, keep: keep };
});
