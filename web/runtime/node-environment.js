// Under node the program sees the process's environment (its ATELIER_*
// settings) and runs in the folder node was started in.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env)
    for (var name in process.env)
      ENV[name] = process.env[name];
});
