// The player's page: puts the application's item and hierarchy files
// (application.js) into the player's file system before it starts, with
// every later file (a picture, a report, an icon) in its place, empty,
// until it arrives; starts the player (vod-player.js) on the screen of
// vod-screen.js and says when the application has ended, or that it failed
// and why. A later file is files/N.js, a script that hands its bytes to
// vodFileArrived: it is loaded when the player first opens it (the player
// waits for it), and once the first screen is drawn the others are loaded
// ahead, in the order of the hierarchy. The bar at the top shows while
// anything is still on its way.
(function () {
  'use strict';
  var screen = window.vodScreen;
  var application = window.vodApplication;
  var ended = false;
  // What the player wrote on its error stream: the reason, when it fails.
  var errorLines = [];

  // The application has ended: the screen goes black, and the page says so,
  // or, when it failed, says that, and why.
  function end(failure) {
    if (ended) return;
    ended = true;
    if (bar) bar.hidden = true;
    screen.clear();
    if (failure === undefined) {
      document.getElementById('ended').hidden = false;
    } else {
      document.getElementById('failure').textContent = failure;
      document.getElementById('failed').hidden = false;
    }
  }
  function fail(message) { end(message || 'no reason given'); }
  document.getElementById('play-again').addEventListener('click', function () {
    window.location.reload();
  });

  // The later files: where each goes, its state, who waits for it.
  var later = (application.later || []).map(function (file, n) {
    return {n: n, path: file.path, size: file.size, state: 'away', waiting: []};
  });
  var byPath = {};
  later.forEach(function (file) { byPath[file.path] = file; });
  var loading = 0;
  var ahead = false;
  var nextAhead = 0;
  var arrivedBytes = 0;
  var totalBytes = later.reduce(function (sum, file) { return sum + file.size; }, 0);
  var started = false;
  var bar = document.getElementById('loading');

  function showProgress() {
    if (!bar) return;
    var done = later.every(function (file) { return file.state === 'there' || file.state === 'lost'; });
    bar.hidden = started && (done || loading === 0 && !ahead);
    if (totalBytes > 0 && started) {
      bar.max = totalBytes;
      bar.value = arrivedBytes;
    }
  }

  // The name a site's file is loaded by: the page that plays a site from
  // elsewhere (the designer's) may give each its own address.
  function address(name) {
    var given = window.vodSiteAddresses;
    return (given && given[name]) || name;
  }

  function load(file) {
    if (file.state !== 'away') return;
    file.state = 'coming';
    ++loading;
    var script = document.createElement('script');
    script.src = address('files/' + file.n + '.js');
    script.onload = function () { script.remove(); if (file.state === 'coming') settle(file, null); };
    script.onerror = function () { script.remove(); settle(file, null); };
    document.head.appendChild(script);
    showProgress();
  }

  // A file has arrived (bytes), or cannot be had (null): then it is taken
  // out of the player's folder, and the player finds it missing, as it
  // would find a file that is not there.
  function settle(file, bytes) {
    if (file.state !== 'coming') return;
    --loading;
    var FS = Module.FS;
    if (bytes) {
      FS.writeFile(file.path, bytes);
      file.state = 'there';
      arrivedBytes += file.size;
    } else {
      try { FS.unlink(file.path); } catch (e) { /* gone already */ }
      file.state = 'lost';
    }
    file.waiting.splice(0).forEach(function (resolve) { resolve(); });
    loadAhead();
    showProgress();
  }

  window.vodFileArrived = function (n, data) {
    var file = later[n];
    if (file) settle(file, screen.bytesOf(data));
  };

  // Two at a time ahead, so that a file the player asks for meanwhile
  // does not wait behind many.
  function loadAhead() {
    if (!ahead) return;
    while (loading < 2 && nextAhead < later.length) load(later[nextAhead++]);
  }

  var page = Object.assign({}, screen.backendSide, {
    ended: function (status) {
      if (status === 0) end();
      else fail(errorLines.length ? errorLines.join('\n') : 'exit status ' + status);
    },
    drawFrame: function (pixels, width, height) {
      screen.backendSide.drawFrame(pixels, width, height);
      // The first screen is there: the rest may come.
      if (!ahead) {
        ahead = true;
        setTimeout(loadAhead, 0);
      }
    },
    // For the player's wait before it opens a file (os/file_arrival.hpp).
    filePending: function (path) {
      var file = byPath[path];
      return !!file && (file.state === 'away' || file.state === 'coming');
    },
    fileArrival: function (path) {
      var file = byPath[path];
      if (!file || (file.state !== 'away' && file.state !== 'coming')) return Promise.resolve();
      return new Promise(function (resolve) {
        file.waiting.push(resolve);
        load(file);
      });
    }
  });

  function makeFolders(path) {
    var FS = Module.FS;
    var parts = path.split('/');
    var folder = '';
    for (var i = 1; i < parts.length - 1; ++i) {
      folder += '/' + parts[i];
      try { FS.mkdir(folder); } catch (e) { /* made for an earlier file */ }
    }
  }

  function packFiles() {
    var FS = Module.FS;
    FS.mkdir('/application');
    FS.mkdir('/drives');
    application.files.forEach(function (file) {
      makeFolders(file.path);
      FS.writeFile(file.path, screen.bytesOf(file.data));
    });
    // Each later file has its name from the start, so that the player's
    // search of a folder finds it in any case of its letters.
    later.forEach(function (file) {
      makeFolders(file.path);
      FS.writeFile(file.path, new Uint8Array(0));
    });
    started = true;
    showProgress();
  }

  var Module = window.Module = {
    arguments: [application.id, screen.rows()],
    vodPage: page,
    preRun: [packFiles],
    print: function (text) { console.log(text); },
    printErr: function (text) {
      errorLines.push(text);
      console.error(text);
    },
    // The player stopped short (its WebAssembly refused, a trap).
    onAbort: function (what) { fail(String(what)); }
  };

  screen.watchIdle(Module, function () { return ended; });
  screen.start(Module, window.vodPlayerWasm, 'vod-player.js', fail);
})();
