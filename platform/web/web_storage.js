// The game directory /game kept in the browser's IndexedDB (the database of emscripten's
// IDBFS: one entry per file or folder, keyed by its path), safe with any number of tabs
// of the page open:
// - one tab at a time plays: it holds a Web Lock; another tab waits, says so through
//   Module.onOtherTab(true), and may ask the playing one (BroadcastChannel) to hand over,
//   which it does at its next wait, once its saves are in;
// - a tab loads the files only once it holds the lock, so it never plays on a stale copy;
// - each save writes only the entries this tab changed since it loaded or last saved,
//   in one transaction: a tab closed or crashed mid-save leaves the last committed state,
//   and no tab ever deletes what it did not see (a whole mirror would).
// Where the browser has no Web Locks (a page served over plain http from another machine)
// every tab plays, each writing only its own changes.
var KalvenStore = {
  LOCK: 'kalven-game',
  HAND_OVER_LATEST_MS: 2000,  // a game busy for longer (a landscape being made) hands over all the same
  known: {},                  // path -> signature of each entry as last loaded or committed
  channel: null,
  holding: false,
  handOverAsked: false,
  leaving: false,

  // Every entry under /game with a signature that changes whenever it is written or replaced.
  signatures: function () {
    var out = {};
    var walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..')
          return;
        var path = dir + '/' + name, st = FS.stat(path);
        out[path] = [st.ino, st.mode, st.size, st.mtime.getTime()].join(':');
        if (FS.isDir(st.mode))
          walk(path);
      });
    };
    walk('/game');
    return out;
  },

  // The file system mounted at /game: IDBFS, except that an fsync (which emscripten turns
  // into the mount's whole-mirror sync) writes nothing: every save goes through save().
  type: function () {
    var type = Object.assign({}, IDBFS);
    type.syncfs = function (mount, populate, callback) {
      if (populate)
        return IDBFS.syncfs(mount, populate, callback);
      callback(null);
    };
    return type;
  },

  // Loads the stored files into /game (after the lock is held); err or null to done.
  load: function (done) {
    FS.syncfs(true, function (err) {
      if (!err)
        KalvenStore.known = KalvenStore.signatures();
      done(err);
    });
  },

  // The nodes of files open for writing: half written (a save's temporary file while the
  // game writes another file), never stored as they are.
  beingWritten: function () {
    var nodes = {};
    FS.streams.forEach(function (stream) {
      if (stream && stream.node && (stream.flags & 3) !== 0)  // O_WRONLY or O_RDWR
        nodes[stream.node.id] = true;
    });
    return nodes;
  },

  // Writes this tab's changes since the last save; resolves to null or the error. A file
  // being written is left as it was stored until a later save.
  save: function () {
    var now = KalvenStore.signatures(), known = KalvenStore.known;
    var busy = KalvenStore.beingWritten();
    var stable = function (p) { return !busy[Number(now[p] ? now[p].split(':')[0] : -1)]; };
    var puts = Object.keys(now).filter(function (p) { return known[p] !== now[p] && stable(p); }).sort();
    var removes = Object.keys(known).filter(function (p) { return !(p in now); });
    var committed = {};
    Object.keys(now).forEach(function (p) {
      if (stable(p))
        committed[p] = now[p];
      else if (p in known)
        committed[p] = known[p];
    });
    now = committed;
    if (puts.length === 0 && removes.length === 0)
      return Promise.resolve(null);
    return new Promise(function (resolve) {
      IDBFS.getDB('/game', function (err, db) {
        if (err)
          return resolve(err);
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          var store = tx.objectStore(IDBFS.DB_STORE_NAME);
          tx.oncomplete = function () {
            KalvenStore.known = now;
            resolve(null);
          };
          tx.onabort = function () { resolve(tx.error || new Error('the save was cut off')); };
          puts.forEach(function (p) {
            IDBFS.loadLocalEntry(p, function (e, entry) {
              if (e)
                throw e;
              store.put(entry, p);
            });
          });
          removes.forEach(function (p) { store.delete(p); });
        } catch (e) {
          try {
            tx.abort();
          } catch (ignored) {
            // never begun
          }
          resolve(e);
        }
      });
    });
  },

  // Calls start once this tab may play.
  acquire: function (start) {
    if (typeof navigator === 'undefined' || !navigator.locks || typeof BroadcastChannel === 'undefined')
      return start();
    KalvenStore.channel = new BroadcastChannel('kalven');
    KalvenStore.channel.onmessage = function (e) {
      if (e.data === 'take' && KalvenStore.holding)
        KalvenStore.askHandOver();
    };
    // A reload waits a moment for the page it replaces to let go; only a longer wait is told.
    var told = setTimeout(function () { KalvenStore.tell(true); }, 400);
    navigator.locks.request(KalvenStore.LOCK, function () {
      clearTimeout(told);
      KalvenStore.holding = true;
      KalvenStore.tell(false);
      start();
      return new Promise(function () {});  // held for the page's life
    }).catch(function () {
      clearTimeout(told);
      start();  // the lock refused (a sandboxed frame): play as without locks
    });
  },
  tell: function (waiting) {
    if (Module['onOtherTab'])
      Module['onOtherTab'](waiting);
  },
  // Called by the page of a waiting tab: the playing tab is asked to hand over.
  takeOver: function () {
    if (KalvenStore.channel)
      KalvenStore.channel.postMessage('take');
  },
  askHandOver: function () {
    KalvenStore.handOverAsked = true;
    if (KalvenWeb.keyWaiter)
      KalvenStore.handOver();
    setTimeout(KalvenStore.handOver, KalvenStore.HAND_OVER_LATEST_MS);
  },
  // Called at the game's waits (for a key, for a frame): no save is half done there.
  atRest: function () {
    if (KalvenStore.handOverAsked)
      KalvenStore.handOver();
  },
  // Once the saves are in, the page starts again, as a waiting tab: the lock goes with it.
  handOver: function () {
    if (KalvenStore.leaving)
      return;
    KalvenStore.leaving = true;
    KalvenWeb.syncing.then(function () {
      if (Module['onHandOver'])
        Module['onHandOver']();
      location.reload();
    });
  },
};
