// The game's files in the browser come in packages (tools/web/pack.py: a .data file each, listed in
// packages.json), each with the time it loads:
// - "first": before the game starts, with the page's progress bar;
// - "background": one at a time once the game draws (the boards of later levels, then the stage
//   list's thumbnails);
// - "asked": only when a screen asks (the CJK font), or first when the player's locale is one of the
//   package's "locales" or an earlier visit asked for it.
// A screen that needs files not in place asks (Module.qqContent.want): the package starts at once,
// beside the background one. Nothing waits: the screen shows its own loading state and asks again.
// A download that fails is tried again, later and later, or at once when the player asks (retry).
var qqContent = (Module['qqContent'] = {packages: [], byName: {}, queue: [], busy: false, started: false,
                                        placed: 0, timer: null});
var qqRemembered = 'quirkquest-asked-packages';

function qqPackageOf(path) {
  // The first package not in place yet that holds the path (a file, a folder, or a name without its
  // extension; under /content unless absolute); null when every one that holds it is in place.
  var full = path.charAt(0) === '/' ? path : '/content/' + path;
  for (var i = 0; i < qqContent.packages.length; ++i) {
    var p = qqContent.packages[i];
    if (p.state === 'ready') continue;
    if (p.folders[full] || p.paths[full]) return p;
    for (var j = 0; j < p.extensions.length; ++j)
      if (p.paths[full + p.extensions[j]]) return p;
  }
  return null;
}

function qqIndex(p) {
  p.paths = {};
  p.folders = {};
  var ext = {};
  p.files.forEach(function (f) {
    p.paths[f[0]] = true;
    var dot = f[0].lastIndexOf('.');
    if (dot > f[0].lastIndexOf('/')) ext[f[0].slice(dot)] = true;
    for (var at = f[0].lastIndexOf('/'); at > 0; at = f[0].lastIndexOf('/', at - 1))
      p.folders[f[0].slice(0, at)] = true;
  });
  p.extensions = Object.keys(ext);
  p.state = 'waiting';
  p.loaded = 0;
  p.failures = 0;
  p.retryAt = 0;
}

// Fetches a package's bytes as they stream in (onBytes(received so far, of the package's size)).
function qqFetch(p, onBytes) {
  return fetch(p.file, {cache: 'no-cache'}).then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status + ' for ' + p.file);
    if (!r.body || !r.body.getReader) return r.arrayBuffer();
    var reader = r.body.getReader();
    // The package's size is known from the manifest (Content-Length counts the bytes as sent,
    // compressed or not): the bytes go straight to their place, with no copy at the end.
    var all = new Uint8Array(p.bytes);
    var got = 0;
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) return;
        if (got + step.value.length > p.bytes) throw new Error(p.file + ' is larger than ' + p.bytes + ' bytes');
        all.set(step.value, got);
        got += step.value.length;
        onBytes(got);
        return pump();
      });
    }
    return pump().then(function () {
      return got === p.bytes ? all.buffer : new ArrayBuffer(got);
    });
  }).then(function (buffer) {
    if (buffer.byteLength !== p.bytes)
      throw new Error(p.file + ' has ' + buffer.byteLength + ' bytes, not ' + p.bytes);
    return new Uint8Array(buffer);
  });
}

function qqPlace(p, bytes) {
  p.files.forEach(function (f) {
    var path = f[0];
    var folder = path.slice(0, path.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    // The file's bytes stay in the package's buffer (no copy).
    FS.writeFile(path, bytes.subarray(f[1], f[2]), {canOwn: true});
  });
  p.state = 'ready';
  p.loaded = p.bytes;
  qqContent.placed++;
  if (Module['_qq_content_placed']) Module['_qq_content_placed']();
}

function qqDescribeError(e) {
  return (e && e.message) || String(e);
}

// Loads one package after the game started; a background one holds the queue while it loads.
function qqLoad(p, background) {
  var at = qqContent.queue.indexOf(p);
  if (at >= 0) qqContent.queue.splice(at, 1);
  p.state = 'loading';
  p.loaded = 0;
  if (background) qqContent.busy = true;
  qqFetch(p, function (got) {
    p.loaded = got;
  }).then(function (bytes) {
    qqPlace(p, bytes);
  }, function (e) {
    p.failures++;
    p.state = 'failed';
    p.loaded = 0;
    // 2, 4, 8 ... seconds, at most a minute, before it is tried again.
    p.retryAt = Date.now() + Math.min(60000, 1000 * Math.pow(2, p.failures));
    console.warn('content: ' + p.name + ' did not load (' + qqDescribeError(e) + '); trying again later');
    if (qqContent.queue.indexOf(p) < 0) qqContent.queue.push(p);
  }).then(function () {
    if (background) qqContent.busy = false;
    qqNext();
  });
}

// The background queue: one package at a time, in the manifest's order, one that failed when its
// pause is over.
function qqNext() {
  if (qqContent.busy || !qqContent.started) return;
  var now = Date.now();
  var wait = Infinity;
  for (var i = 0; i < qqContent.queue.length; ++i) {
    var p = qqContent.queue[i];
    if (p.state === 'ready' || p.state === 'loading') {
      qqContent.queue.splice(i--, 1);
      continue;
    }
    if (p.retryAt > now) {
      wait = Math.min(wait, p.retryAt - now);
      continue;
    }
    qqLoad(p, true);
    return;
  }
  if (wait < Infinity && !qqContent.timer) {
    qqContent.timer = setTimeout(function () {
      qqContent.timer = null;
      qqNext();
    }, wait);
  }
}

function qqRemember(p) {
  // An asked package is fetched first on the next visit: its player needs it.
  if (p.load !== 'asked' || p.remembered) return;
  p.remembered = true;
  try {
    var names = JSON.parse(localStorage.getItem(qqRemembered) || '[]');
    if (names.indexOf(p.name) < 0) names.push(p.name);
    localStorage.setItem(qqRemembered, JSON.stringify(names));
  } catch (e) {
    console.warn('content: could not remember the package ' + p.name + ': ' + qqDescribeError(e));
  }
}

// 1: the files under path are in place; 0: on their way (started now if they were not); -1: the
// download failed and waits to be tried again.
qqContent.want = function (path) {
  var p = qqPackageOf(path);
  if (!p) return 1;
  qqRemember(p);
  if (p.state === 'loading') return 0;
  if (p.state === 'failed') return -1;
  qqLoad(p, false);
  return 0;
};

// The player asks again: a failed download starts now.
qqContent.retry = function (path) {
  var p = qqPackageOf(path);
  if (p && p.state === 'failed') qqLoad(p, false);
};

// Whether the path's files are still to come (nothing starts).
qqContent.coming = function (path) {
  return !!qqPackageOf(path);
};

// The names without extension of the files in a content folder still to come.
qqContent.comingIn = function (folder) {
  var prefix = '/content/' + folder.replace(/\/+$/, '') + '/';
  var names = {};
  qqContent.packages.forEach(function (p) {
    if (p.state === 'ready') return;
    p.files.forEach(function (f) {
      if (f[0].indexOf(prefix) !== 0) return;
      var name = f[0].slice(prefix.length);
      if (!name || name.indexOf('/') >= 0 || name.charAt(0) === '.') return;
      var dot = name.lastIndexOf('.');
      names[dot > 0 ? name.slice(0, dot) : name] = true;
    });
  });
  return Object.keys(names);
};

// The share of the path's package received so far (1 when in place).
qqContent.progress = function (path) {
  var p = qqPackageOf(path);
  if (!p) return 1;
  return p.bytes ? Math.min(1, p.loaded / p.bytes) : 0;
};

// Starts the background loads (after the game's first frame, so they do not slow it).
qqContent.start = function () {
  if (qqContent.started) return;
  qqContent.started = true;
  qqNext();
};

// Whether an asked package comes first: the game's locale (its --locale argument) is one of the
// package's, or an earlier visit asked for it.
function qqFirstToo(p) {
  if (p.load !== 'asked') return false;
  var args = Module['arguments'] || [];
  var at = args.indexOf('--locale');
  var locale = (at >= 0 && args[at + 1] ? args[at + 1] : '').toLowerCase();
  var language = locale.split(/[-_]/)[0];
  if ((p.locales || []).indexOf(language) >= 0) return true;
  try {
    return JSON.parse(localStorage.getItem(qqRemembered) || '[]').indexOf(p.name) >= 0;
  } catch (e) {
    return false;
  }
}

// The first packages, each tried three times (1 and 2 seconds apart) before the page says that the
// game could not be downloaded and offers to try again.
function qqLoadFirst(first, done) {
  var total = first.reduce(function (s, p) { return s + p.bytes; }, 0);
  function shown() {
    var got = first.reduce(function (s, p) { return s + p.loaded; }, 0);
    if (Module['qqProgress']) Module['qqProgress'](got, total);
  }
  function one(p, tries) {
    p.state = 'loading';
    p.loaded = 0;
    return qqFetch(p, function (got) {
      p.loaded = got;
      shown();
    }).then(function (bytes) {
      qqPlace(p, bytes);
      shown();
    }, function (e) {
      p.state = 'failed';
      p.loaded = 0;
      shown();
      console.warn('content: ' + p.name + ' did not load (' + qqDescribeError(e) + ')');
      if (tries >= 3) throw e;
      return new Promise(function (r) { setTimeout(r, 1000 * tries); }).then(function () {
        return one(p, tries + 1);
      });
    });
  }
  function attempt() {
    Promise.all(first.filter(function (p) { return p.state !== 'ready'; }).map(function (p) {
      return one(p, 1);
    })).then(done, function (e) {
      console.error('content: the game\'s files did not load: ' + qqDescribeError(e));
      if (Module['qqDownloadFailed']) Module['qqDownloadFailed'](qqDescribeError(e), attempt);
    });
  }
  shown();
  attempt();
}

Module['preRun'] = [].concat(Module['preRun'] || [], [
  function () {
    addRunDependency('qq-content');
    function manifest() {
      return fetch('packages.json', {cache: 'no-cache'}).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status + ' for packages.json');
        return r.json();
      });
    }
    function begin(m) {
      qqContent.packages = m.packages;
      m.packages.forEach(function (p) {
        qqIndex(p);
        qqContent.byName[p.name] = p;
      });
      var first = m.packages.filter(function (p) { return p.load === 'first' || qqFirstToo(p); });
      qqContent.queue = m.packages.filter(function (p) { return p.load === 'background'; });
      qqLoadFirst(first, function () {
        removeRunDependency('qq-content');
      });
    }
    function tryManifest() {
      manifest().then(begin, function (e) {
        console.error('content: the list of the game\'s files did not load: ' + qqDescribeError(e));
        if (Module['qqDownloadFailed']) Module['qqDownloadFailed'](qqDescribeError(e), tryManifest);
      });
    }
    tryManifest();
  },
]);
