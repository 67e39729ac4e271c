// One save folder kept in the browser's IndexedDB, record by record under its own
// path: a tab reads and writes the records of its own save name only, so two saves
// in two tabs never take each other's files away. The records are those the page
// always kept (database "/save", store FILE_DATA, one record per file: timestamp,
// mode, contents), so saves kept before read back as they were. The logs stay out:
// the engine writes them again every session.
// A hand-back that fails (storage full, blocked, missing) is said through notice(kind)
// and tried again until it goes through; notice(null) once it has.
var wardrobeSaveKeeper = function (dir, notice) {
  var kDatabase = '/save';
  var kVersion = 21;
  var kStore = 'FILE_DATA';
  var prefix = dir + '/';
  var db = null;
  var read = false;      // the browser's copy of the save is in the folder (or there was none)
  var heldBack = false;  // a save turned up after play began without it: it is not written over
  var kept = {};         // path -> the contents the browser holds for it (null: not to be kept)
  var dirty = false;
  var busy = false;
  var waiting = [];
  var retryTimer = 0;
  var retryIn = 1000;

  function isLog(path) { return /\.log$/.test(path); }

  function kindOf(err) {
    var name = err && err.name;
    if (name === 'QuotaExceededError') return 'full';
    if (name === 'NoStorage' || name === 'SecurityError' || name === 'InvalidAccessError') return 'off';
    return 'failed';
  }

  function open(then) {
    if (db) return then(null);
    var factory = null;
    try { factory = window.indexedDB || null; } catch (e) { factory = null; }
    if (!factory) {
      var none = new Error('this browser has no IndexedDB');
      none.name = 'NoStorage';
      return then(none);
    }
    var request;
    try {
      request = factory.open(kDatabase, kVersion);
    } catch (e) {
      return then(e);
    }
    request.onupgradeneeded = function () {
      var base = request.result;
      var store = base.objectStoreNames.contains(kStore) ? request.transaction.objectStore(kStore)
                                                          : base.createObjectStore(kStore);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      db = request.result;
      db.onversionchange = function () { db.close(); db = null; };
      db.onclose = function () { db = null; };
      then(null);
    };
    request.onerror = function (e) {
      e.preventDefault();
      then(request.error || new Error('IndexedDB could not be opened'));
    };
  }

  function transaction(mode) {
    try {
      return db.transaction([kStore], mode);
    } catch (e) {
      db = null;  // closed under us: opened again on the next try
      throw e;
    }
  }

  // The records of this save, by path.
  function readRecords(then) {
    var records = {};
    var tx;
    try {
      tx = transaction('readonly');
      var cursor = tx.objectStore(kStore).openCursor(IDBKeyRange.bound(prefix, prefix + '\uffff'));
      cursor.onsuccess = function () {
        if (!cursor.result) return;
        records[cursor.result.primaryKey] = cursor.result.value;
        cursor.result.continue();
      };
    } catch (e) {
      return then(e);
    }
    tx.oncomplete = function () { then(null, records); };
    tx.onabort = function () { then(tx.error || new Error('the save could not be read')); };
  }

  function isFileRecord(record) { return record && record.contents && FS.isFile(record.mode); }

  function place(records) {
    Object.keys(records).forEach(function (path) {
      var record = records[path];
      kept[path] = null;
      if (isLog(path) || !isFileRecord(record)) return;  // old logs and folders are dropped at the next hand-back
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, record.contents);
      var time = record.timestamp instanceof Date ? record.timestamp.getTime() : Date.now();
      FS.utime(path, time, time);
      kept[path] = new Uint8Array(record.contents);
    });
  }

  // The records read once play has begun without them: a save found there is the player's.
  function takeLateRecords(records) {
    var found = Object.keys(records).some(function (path) { return !isLog(path) && isFileRecord(records[path]); });
    if (found) {
      heldBack = true;
      return;
    }
    Object.keys(records).forEach(function (path) { kept[path] = null; });
    read = true;
  }

  function files() {
    var found = {};
    var folders = [dir];
    while (folders.length) {
      var folder = folders.pop();
      var names;
      try { names = FS.readdir(folder); } catch (e) { continue; }
      names.forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) folders.push(path);
        else if (FS.isFile(stat.mode) && !isLog(path)) found[path] = stat;
      });
    }
    return found;
  }

  function same(a, b) {
    if (!a || a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // One transaction with every file that changed since the last hand-back and every
  // record of this save whose file is gone.
  function writeChanges(then) {
    var now = files();
    var puts = [];
    Object.keys(now).forEach(function (path) {
      var contents = FS.readFile(path);
      if (!same(kept[path], contents)) puts.push({ path: path, stat: now[path], contents: contents });
    });
    var drops = Object.keys(kept).filter(function (path) { return !(path in now); });
    if (!puts.length && !drops.length) return then(null);
    var tx;
    try {
      tx = transaction('readwrite');
      var store = tx.objectStore(kStore);
      puts.forEach(function (p) {
        store.put({ timestamp: p.stat.mtime, mode: p.stat.mode, contents: p.contents }, p.path);
      });
      drops.forEach(function (path) { store.delete(path); });
    } catch (e) {
      try { if (tx) tx.abort(); } catch (ignored) { /* not started */ }
      return then(e);
    }
    tx.oncomplete = function () {
      puts.forEach(function (p) { kept[p.path] = p.contents; });
      drops.forEach(function (path) { delete kept[path]; });
      then(null);
    };
    tx.onabort = function () { then(tx.error || new Error('the browser did not keep the save')); };
  }

  function handBack(then) {
    open(function (err) {
      if (err) return then(err);
      if (read) return writeChanges(then);
      readRecords(function (err, records) {
        if (err) return then(err);
        takeLateRecords(records);
        if (heldBack) return then(null);
        writeChanges(then);
      });
    });
  }

  function failed(err) {
    console.error('the save could not be kept in the browser: ' + (err && (err.name + ': ' + err.message)));
    notice(kindOf(err));
  }

  function retryLater() {
    if (retryTimer) return;
    retryTimer = setTimeout(function () {
      retryTimer = 0;
      push();
    }, retryIn);
    retryIn = Math.min(retryIn * 2, 8000);
  }

  function push() {
    if (busy || !dirty || heldBack) return;
    clearTimeout(retryTimer);
    retryTimer = 0;
    busy = true;
    dirty = false;
    handBack(function (err) {
      busy = false;
      if (err) {
        dirty = true;
        failed(err);
        retryLater();
      } else if (heldBack) {
        notice('held');
      } else {
        retryIn = 1000;
        notice(null);
        if (dirty) return push();  // a write came meanwhile
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (f) { f(); });
    });
  }

  return {
    // Puts the browser's copy of the save into the folder, then done(): always, so a
    // browser that cannot keep anything still plays.
    load: function (done) {
      FS.mkdirTree(dir);
      var finished = false;
      function finish(err) {
        if (finished) return;
        finished = true;
        if (err) {
          failed(err);
          dirty = true;  // so that the retries find out when storage comes back
          retryLater();
        }
        done();
      }
      // A browser that never answers is taken as one that keeps nothing.
      var silence = setTimeout(function () { finish(new Error('IndexedDB did not answer')); }, 10000);
      open(function (err) {
        if (err) {
          clearTimeout(silence);
          return finish(err);
        }
        readRecords(function (err, records) {
          clearTimeout(silence);
          if (err) return finish(err);
          if (finished) {
            takeLateRecords(records);
            if (heldBack) notice('held');
            return;
          }
          place(records);
          read = true;
          finish(null);
        });
      });
    },
    changed: function () { dirty = true; },
    // Hands back what changed, unless a hand-back is on its way or a retry is due.
    push: function () { if (!retryTimer) push(); },
    // then() once the hand-back under way, or one started now, has gone through or failed.
    kept: function (then) {
      if (heldBack || (!dirty && !busy)) return then();
      waiting.push(then);
      push();
    },
    // Now, whatever is due: the page is going.
    pushNow: function () { dirty = true; push(); },
  };
};
