// The browser's side of the web backend, run inside the game's module before it starts:
// the clock of the page's visible time, the display refreshes, the canvas, the game
// directory /game kept in IndexedDB (web_storage.js). The page (page.js) sets Module up before this runs
// and learns of storage problems through Module.onStorage(message or null).
var KalvenWeb = {
  uncapped: !!Module['uncapped'],
  refreshes: 0,          // display refreshes seen during flights, counted by the animation frames
  counting: false,
  hiddenSince: null,     // performance.now() when the page was hidden, null while shown
  hiddenTotal: 0,        // milliseconds the page has been hidden so far
  ctx: null,
  presents: 0,           // pictures put on the canvas
  firstPresentMs: null,  // performance.now() of the first
  syncing: Promise.resolve(),
  // Set once /game holds the stored files (or is known to have none): the page's readers
  // of the game directory wait for it.
  filesReady: false,

  // Milliseconds the page has been shown: the clock stands still while it is hidden,
  // so a tab switch never hands the flight one huge time step.
  clockMs: function () {
    var t = KalvenWeb.hiddenSince !== null ? KalvenWeb.hiddenSince : performance.now();
    return t - KalvenWeb.hiddenTotal;
  },
  noteVisibility: function () {
    var now = performance.now();
    if (document.hidden && KalvenWeb.hiddenSince === null) {
      KalvenWeb.hiddenSince = now;
    } else if (!document.hidden && KalvenWeb.hiddenSince !== null) {
      KalvenWeb.hiddenTotal += now - KalvenWeb.hiddenSince;
      KalvenWeb.hiddenSince = null;
    }
  },
  frames: 0,            // flight frames made (the flight loop's yields)
  nextRefresh: function () {
    return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
  },
  // The flight loop's yield after each frame (fps: below 0 one frame per display refresh,
  // 0 uncapped, else a cap). By default it waits for the next display refresh. Uncapped
  // it comes back as soon as the browser has run its events: through a message, since
  // browsers hold chained zero timers back to 4 ms (a cap of its own).
  // A hidden page makes no frames: its clock stands still, there is nothing to show.
  nextFrame: function (fps) {
    KalvenStore.atRest();
    KalvenWeb.frames = (KalvenWeb.frames + 1) >>> 0;
    if (fps < 0 || KalvenWeb.hiddenSince !== null)
      return KalvenWeb.nextRefresh();
    // A cap of fps frames a second: the next frame not before its time.
    var now = performance.now();
    var due = fps > 0 ? Math.max(KalvenWeb.frameDue, now - 1000 / fps) + 1000 / fps : now;
    KalvenWeb.frameDue = due;
    if (due - now >= 1)
      return new Promise(function (resolve) { setTimeout(resolve, due - now); });
    return new Promise(function (resolve) {
      KalvenWeb.yielded.push(resolve);
      KalvenWeb.channel.port2.postMessage(null);
    });
  },
  frameDue: 0,
  // The menus' wait for a key: sleeps until a key event on the canvas or ms have passed,
  // so a waiting game costs the machine next to nothing. A pad sends no events: with one
  // connected (pad: what the game last read of padControls, else -1) this script looks at
  // the pads every PAD_LOOK_MS (about as often as browsers sample them; never while the
  // page is hidden) and only a change the game would see ends the wait: the game itself
  // sleeps on. A pad plugged in ends it too. (Looking once per animation frame instead
  // costs more: each frame runs the page's whole rendering update.)
  keyWaiter: null,
  keyWaits: 0,  // waits begun: each one a wake of the game
  waitForKey: function (ms, pad) {
    KalvenStore.atRest();
    KalvenWeb.keyWaits = (KalvenWeb.keyWaits + 1) >>> 0;
    return new Promise(function (resolve) {
      var timer = setTimeout(function () { KalvenWeb.keyCame(); }, ms);
      var looks = pad >= 0 ? setInterval(function () {
        if (!document.hidden && KalvenWeb.padControls(pad) !== pad)
          KalvenWeb.keyCame();
      }, KalvenWeb.PAD_LOOK_MS) : 0;
      KalvenWeb.keyWaiter = function () { clearTimeout(timer); clearInterval(looks); resolve(); };
    });
  },
  // The controls held on any connected pad, one bit per PadControl (platform/pad_keys.h).
  // The d-pad and Back and Start are read on pads of the standard layout; a stick
  // direction counts beyond half its travel and, once held (its bit in held), until it is
  // back within 30 %. Bit 30: a pad is connected.
  PAD_PRESENT: 1 << 30,
  PAD_LOOK_MS: 16,
  padControls: function (held) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var mask = 0, present = false;
    for (var i = 0; i < pads.length; ++i) {
      var p = pads[i];
      if (!p || !p.connected)
        continue;
      present = true;
      var standard = p.mapping === 'standard';
      var button = function (b) { return (b < 12 || standard) && p.buttons.length > b && p.buttons[b].pressed; };
      var stick = function (bit, axis, sign) {
        return p.axes.length > axis && sign * p.axes[axis] > ((held >> bit) & 1 ? 0.3 : 0.5);
      };
      var on = [button(12) || stick(0, 1, -1), button(13) || stick(1, 1, 1),
                button(14) || stick(2, 0, -1), button(15) || stick(3, 0, 1),
                button(0), button(1), button(2), button(3), button(8), button(9)];
      for (var bit = 0; bit < on.length; ++bit)
        if (on[bit])
          mask |= 1 << bit;
    }
    return mask | (present ? KalvenWeb.PAD_PRESENT : 0);
  },
  keyCame: function () {
    var wake = KalvenWeb.keyWaiter;
    KalvenWeb.keyWaiter = null;
    if (wake)
      wake();  // the game goes on once the key's event handler has returned
  },
  channel: new MessageChannel(),
  yielded: [],
  present: function (ptr, width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!KalvenWeb.ctx)
      KalvenWeb.ctx = canvas.getContext('2d');
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
    KalvenWeb.ctx.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (KalvenWeb.presents++ === 0) {
      KalvenWeb.firstPresentMs = performance.now();
      if (Module['onFirstPicture'])
        Module['onFirstPicture']();
    }
  },

  persistent: true,      // false once the storage proved unavailable: files live in memory only
  storage: function (message) {
    if (Module['onStorage'] && KalvenWeb.persistent)
      Module['onStorage'](message);
  },
  noStorage: function (why) {
    KalvenWeb.storage('The browser\'s storage is not available (' + why + '): the game plays, ' +
                      'but nothing is kept after this page is closed. "Export my files" saves them.');
    KalvenWeb.persistent = false;
  },
  // Before the game starts: removes these files of the game directory (the page's way
  // out of imported files the game cannot read), then calls done.
  dropFiles: function (names, done) {
    var dropped = 0;
    names.forEach(function (name) {
      try {
        FS.unlink('/game/' + name);
        ++dropped;
      } catch (e) {
        // already gone
      }
    });
    if (dropped === 0 || !KalvenWeb.persistent)
      return done();
    KalvenWeb.syncFiles().then(done);
  },
  // Writes the game directory into IndexedDB; the game waits for it after each file it
  // writes. Failures are told to the page; the files stay in memory and the game plays on.
  // Only this tab's changes are written (web_storage.js).
  syncFiles: function () {
    KalvenWeb.syncing = KalvenWeb.syncing.then(function () {
      if (Module['onFilesChanged'])
        setTimeout(Module['onFilesChanged'], 0);
      if (!KalvenWeb.persistent)
        return;
      return KalvenStore.save().then(function (err) {
        KalvenWeb.storage(err ? 'Saving in the browser\'s storage failed (' + (err.message || err) +
                                '): the latest changes last only until this page is closed; ' +
                                '"Export my files" saves them.' : null);
        if (!err && Module['onSaved'])
          Module['onSaved']();  // the page then asks the browser to keep its storage
      });
    });
    return KalvenWeb.syncing;
  },
  // The files of the game directory, as [name, Uint8Array] pairs, for the page's export.
  listFiles: function () {
    return FS.readdir('/game').filter(function (name) {
      return FS.isFile(FS.stat('/game/' + name).mode);
    }).map(function (name) { return [name, FS.readFile('/game/' + name)]; });
  },
  // The flights behind the hall of fame, kept by the game as replays/COURSE-NN.flight
  // (COURSE a course file name of "levels", NN an entry, 01 to 15), as
  // ['replays/NAME', Uint8Array] pairs for the page's export: nothing else of replays/.
  recordingName: /^[^\/\\\x00-\x1f\x7f]{1,19}-(0[1-9]|1[0-5])\.flight$/,
  listRecordings: function () {
    var names;
    try {
      names = FS.readdir('/game/replays');
    } catch (e) {
      return [];  // no flight kept yet
    }
    return names.filter(function (name) {
      return KalvenWeb.recordingName.test(name) && FS.isFile(FS.lstat('/game/replays/' + name).mode);
    }).sort().map(function (name) { return ['replays/' + name, FS.readFile('/game/replays/' + name)]; });
  },
  // The screenshot: rgba pixels as a PNG download, named as the desktop names its own.
  savePicture: function (ptr, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    canvas.toBlob(function (blob) {
      var n = (KalvenWeb.screenshots = (KalvenWeb.screenshots || 0) + 1);
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'kalven-' + String(n).padStart(4, '0') + '.png';
      a.click();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    }, 'image/png');
  },
  screenshot: function () { Module['_KalvenScreenshot'](); },
  // The recordings kept behind the halls of fame: [{course, entry, name, time}].
  listReplays: function () {
    return UTF8ToString(Module['_KalvenListReplays']()).split('\n').filter(Boolean).map(function (line) {
      var f = line.split('\t');
      return { course: f[0], entry: Number(f[1]), name: f[2], time: f[3] };
    });
  },
  // A settings file checked by the game's reader: the reports it wrote ([] when none).
  checkSettings: function (bytes) {
    var path = '/tmp/kalven-check.cfg', reports = [];  // the game's name for it
    FS.writeFile(path, bytes);
    var printErr = Module['printErr'];
    err = function (text) { reports.push(text); };
    try {
      Module['_KalvenCheckSettings']();
    } finally {
      err = printErr;
      FS.unlink(path);
    }
    return reports.map(function (r) { return r.replace(path, 'kalven.cfg'); });
  },
  applySettings: function () { Module['_KalvenApplySettings'](); },
  // What kalven.cfg sets of the page's settings (fps -1: one frame per display refresh).
  settingsNow: function () {
    var v = UTF8ToString(Module['_KalvenSettingsNow']()).split(' ').map(Number);
    return { detail: v[0], viewDistance: v[1], fps: v[2], deadZone: v[3], ghost: v[4] === 1 };
  },
  // Called by a waiting tab's page: the tab that plays is asked to hand over.
  takeOver: function () { KalvenStore.takeOver(); },
  // The page's import of a course pack (bytes of a zip), read, checked and installed by
  // the game's own code as kalven-tool install does it: { result: 'installed', name,
  // title, written: [files] } or { result: 'refused' or 'ask' (replacing would install
  // it), problem }. The files written are then stored.
  installPack: function (bytes, replace) {
    var path = '/tmp/kalven-pack.zip', lines;
    FS.writeFile(path, bytes);
    try {
      lines = UTF8ToString(Module['_KalvenInstallPack'](replace ? 1 : 0)).split('\n').filter(Boolean);
    } finally {
      FS.unlink(path);
    }
    var first = lines[0].split('\t');
    if (first[0] !== 'installed')
      return Promise.resolve({ result: first[0], problem: first.slice(1).join('\t') });
    var written = lines.slice(1).map(function (line) { return line.split('\t')[1]; });
    return KalvenWeb.syncFiles().then(function () {
      return { result: 'installed', name: first[1], title: first[2], written: written };
    });
  },
  // The page's import: one file into the game directory, then into the storage (the
  // folder of a name with one, online-ghosts/NAME, made when missing).
  writeFile: function (name, bytes) {
    var slash = name.lastIndexOf('/');
    if (slash > 0 && !FS.analyzePath('/game/' + name.slice(0, slash)).exists)
      FS.mkdir('/game/' + name.slice(0, slash));
    var tmp = '/game/' + name + '.import';
    FS.writeFile(tmp, bytes);
    FS.rename(tmp, '/game/' + name);
    return KalvenWeb.syncFiles();
  },
};

Module['kalven'] = KalvenWeb;
KalvenWeb.channel.port1.onmessage = function () { KalvenWeb.yielded.shift()(); };
document.addEventListener('visibilitychange', KalvenWeb.noteVisibility);
window.addEventListener('gamepadconnected', function () { KalvenWeb.keyCame(); });
KalvenWeb.noteVisibility();
// Display refreshes are counted while a flight shows (it draws one picture per refresh at
// most); the text screen needs no count, and a page that waits then costs nothing.
KalvenWeb.countRefreshes = function (on) {
  if (on === KalvenWeb.counting)
    return;
  KalvenWeb.counting = !!on;
  var round = KalvenWeb.countRound = (KalvenWeb.countRound || 0) + 1;  // an older loop stops
  (function countRefresh() {
    if (!KalvenWeb.counting || round !== KalvenWeb.countRound)
      return;
    KalvenWeb.refreshes = (KalvenWeb.refreshes + 1) >>> 0;
    requestAnimationFrame(countRefresh);
  })();
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/game');
  var idb = null;
  try {
    idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    // Some private windows refuse even the look.
  }
  if (!idb) {
    KalvenWeb.noStorage('this browser offers no IndexedDB');
    KalvenWeb.filesReady = true;
    return;
  }
  FS.mount(KalvenStore.type(), {}, '/game');
  addRunDependency('kalven-storage');
  // The files are read once this tab is the one that plays (web_storage.js).
  KalvenStore.acquire(function () {
    KalvenStore.load(function (err) {
      if (err)
        KalvenWeb.noStorage(err.message || String(err));
      KalvenWeb.dropFiles(Module['dropFiles'] || [], function () {
        KalvenWeb.filesReady = true;
        removeRunDependency('kalven-storage');
      });
    });
  });
});
