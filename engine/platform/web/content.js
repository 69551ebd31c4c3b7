// The game's files in the browser come in packages (tools/web/pack.py: a .data file each, listed in
// packages.json). The packages the first screens need load before the game starts, with the page's
// progress bar; the others load one at a time in the background once the game draws, and a screen
// that needs one first asks for it (Module.qqContent.want), which puts it at the head of the queue.
// Nothing waits: a screen whose package is not in yet shows its own loading state and asks again
// (engine/platform/ContentPacks.h). A download that fails is tried again, later and later.
var qqContent = (Module['qqContent'] = {packages: [], byName: {}, queue: [], busy: false, started: false});

function qqPackageOf(path) {
  // The first package not in place yet that holds the resource path (a file, a folder, or a name
  // without its extension under /content); null when every one that holds it is in place.
  var full = '/content/' + path;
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
}

// Fetches a package's bytes, counting them as they come (onBytes(received so far)).
function qqFetch(p, onBytes) {
  return fetch(p.file, {cache: 'no-cache'}).then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status + ' for ' + p.file);
    if (!r.body || !r.body.getReader) return r.arrayBuffer();
    var reader = r.body.getReader();
    var parts = [];
    var got = 0;
    function pump() {
      return reader.read().then(function (step) {
        if (step.done) return;
        parts.push(step.value);
        got += step.value.length;
        onBytes(got);
        return pump();
      });
    }
    return pump().then(function () {
      var all = new Uint8Array(got);
      var at = 0;
      parts.forEach(function (part) {
        all.set(part, at);
        at += part.length;
      });
      return all.buffer;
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
}

function qqDescribeError(e) {
  return (e && e.message) || String(e);
}

// The background queue: one package at a time, the one asked for first.
function qqNext() {
  if (qqContent.busy || !qqContent.started) return;
  var p = qqContent.queue.shift();
  if (!p) return;
  if (p.state === 'ready') return qqNext();
  if (p.retryAt && Date.now() < p.retryAt) {
    // Failed a moment ago: its turn comes when its pause ends.
    qqContent.queue.push(p);
    setTimeout(qqNext, p.retryAt - Date.now());
    return;
  }
  qqContent.busy = true;
  p.state = 'loading';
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
    qqContent.queue.push(p);
  }).then(function () {
    qqContent.busy = false;
    qqNext();
  });
}

// 1: the files under path are in place; 0: not yet (now at the head of the queue); -1: its download
// failed and waits to be tried again (asking again tries it at once).
qqContent.want = function (path) {
  var p = qqPackageOf(path);
  if (!p) return 1;
  var at = qqContent.queue.indexOf(p);
  if (at > 0) {
    qqContent.queue.splice(at, 1);
    qqContent.queue.unshift(p);
  }
  var failed = p.state === 'failed';
  if (failed && p.asked !== p.failures) {
    // Asked for after a failure: try it now, once per failure.
    p.asked = p.failures;
    p.retryAt = 0;
  }
  qqNext();
  return failed ? -1 : 0;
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

Module['preRun'] = [].concat(Module['preRun'] || [], [
  function () {
    addRunDependency('qq-content');
    fetch('packages.json', {cache: 'no-cache'})
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status + ' for packages.json');
        return r.json();
      })
      .then(function (manifest) {
        qqContent.packages = manifest.packages;
        manifest.packages.forEach(function (p) {
          qqIndex(p);
          qqContent.byName[p.name] = p;
        });
        var first = manifest.packages.filter(function (p) { return !p.later; });
        qqContent.queue = manifest.packages.filter(function (p) { return p.later; });
        var total = first.reduce(function (s, p) { return s + p.bytes; }, 0);
        function shown() {
          var got = first.reduce(function (s, p) { return s + p.loaded; }, 0);
          if (Module['qqProgress']) Module['qqProgress'](got, total);
        }
        return Promise.all(first.map(function (p) {
          p.state = 'loading';
          return qqFetch(p, function (got) {
            p.loaded = got;
            shown();
          }).then(function (bytes) {
            qqPlace(p, bytes);
            shown();
          });
        }));
      })
      .then(function () {
        removeRunDependency('qq-content');
      }, function (e) {
        console.error('content: the game\'s files did not load: ' + qqDescribeError(e));
        if (Module['qqDownloadFailed']) Module['qqDownloadFailed'](qqDescribeError(e));
      });
  },
]);
