// The unit tests under node: the source tree (test data, shipped data) mounted from the
// machine at its own path; everything else, /tmp included, in memory, where the tests'
// redirections of standard output work as on the desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var source = process.env.KALVEN_SOURCE;
  FS.mkdirTree(source);
  FS.mount(NODEFS, { root: source }, source);
});
