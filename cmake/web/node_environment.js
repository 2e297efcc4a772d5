// A node program sees the environment of the shell that started it, as a native one does
// (HOME, TMPDIR, ...), not emscripten's made-up one; a program that reads none has no ENV.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (typeof ENV != 'undefined') Object.assign(ENV, process.env);
}]);
