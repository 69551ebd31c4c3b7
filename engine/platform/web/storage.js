// The data folder in the browser: /data is kept in IndexedDB. Before the game starts, the page takes
// the record's lock (a second tab on the same origin gets none and says so), mounts the folder and
// reads it back. A save asks for durability the way it does on the desktop, with fsync (of the file
// and of its folder): here each fsync under /data writes the folder to IndexedDB, and the page
// flushes again when it is hidden or closed. Module.qqStorage tells the page (and its test) whether
// a write is still on its way.
var qqStorage = (Module['qqStorage'] = {dirty: false, syncs: 0, error: null, locked: false});

function qqDescribe(err) {
  if (!err) return 'no error';
  if (err.message) return err.message;
  if (err.errno !== undefined) return 'errno ' + err.errno + (err.name ? ' (' + err.name + ')' : '');
  return String(err);
}

// Writes the folder to IndexedDB once the save that asked has finished (a save is a temporary
// file, its fsync, the rename and the folder's fsync, all in one call), one write at a time. A file
// that went away while the write was on its way (ENOENT) means the folder changed: write again.
function qqPersist() {
  qqStorage.dirty = true;
  if (qqStorage.syncing) {
    qqStorage.again = true;
    return;
  }
  if (qqStorage.scheduled) return;
  qqStorage.scheduled = true;
  setTimeout(qqWrite, 0);
}

function qqWrite() {
  qqStorage.scheduled = false;
  qqStorage.syncing = true;
  FS.syncfs(false, function (err) {
    qqStorage.syncing = false;
    if (err) {
      qqStorage.failures = (qqStorage.failures || 0) + 1;
      var changed = err.errno === 44;
      if (!changed || qqStorage.failures >= 5) {
        qqStorage.error = qqDescribe(err);
        console.error('storage: writing the data folder to IndexedDB failed: ' + qqDescribe(err));
        qqStorage.failures = 0;
        if (!qqStorage.again) return;  // stays dirty: the next save or the page's hiding tries again
      } else {
        qqStorage.again = true;
      }
    } else {
      qqStorage.syncs++;
      qqStorage.failures = 0;
      qqStorage.error = null;
    }
    if (qqStorage.again) {
      qqStorage.again = false;
      qqPersist();
    } else {
      qqStorage.dirty = false;
    }
  });
}
Module['qqPersist'] = qqPersist;

function qqUnderData(stream) {
  var path = stream && stream.path;
  return typeof path === 'string' && (path === '/data' || path.indexOf('/data/') === 0);
}

// fsync of a file or a folder under /data starts a write to IndexedDB.
function qqHookFsync() {
  ['file', 'dir'].forEach(function (kind) {
    var ops = MEMFS.ops_table[kind].stream;
    var previous = ops.fsync;
    ops.fsync = function (stream) {
      if (qqUnderData(stream)) qqPersist();
      return previous ? previous(stream) : 0;
    };
  });
}

function qqMountData(done) {
  FS.mkdirTree('/data');
  FS.mount(IDBFS, {}, '/data');
  FS.syncfs(true, function (err) {
    if (err) console.error('storage: reading the data folder from IndexedDB failed: ' + qqDescribe(err));
    qqHookFsync();
    done();
  });
}

Module['preRun'] = [].concat(Module['preRun'] || [], [
  function () {
    addRunDependency('qq-data');
    var start = function () {
      qqMountData(function () {
        removeRunDependency('qq-data');
      });
    };
    if (!(navigator.locks && navigator.locks.request)) {
      console.warn('storage: this browser has no Web Locks; a second tab could write the same record');
      start();
      return;
    }
    // A tab closed a moment ago lets go of the lock a little later: wait for it a few seconds.
    var refused = function () {
      // The game does not start: its run dependency stays.
      if (Module['qqRefused']) Module['qqRefused']();
    };
    var timed = typeof AbortSignal !== 'undefined' && AbortSignal.timeout;
    var options = timed ? {signal: AbortSignal.timeout(3000)} : {ifAvailable: true};
    navigator.locks.request('quirkquest-record', options, function (lock) {
      if (!lock) return refused();
      qqStorage.locked = true;
      start();
      // Held for the life of the page.
      return new Promise(function () {});
    }).catch(function (e) {
      if (e && (e.name === 'TimeoutError' || e.name === 'AbortError')) refused();
      else console.error('storage: the record\'s lock failed: ' + qqDescribe(e));
    });
  },
]);

if (typeof document !== 'undefined') {
  addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && qqStorage.locked) qqPersist();
  });
  addEventListener('pagehide', function () {
    if (qqStorage.locked) qqPersist();
  });
}
