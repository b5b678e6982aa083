// The player's page: packs the application's files (application.js) into
// the player's file system before it starts, starts the player
// (vod-player.js) on the screen of vod-screen.js and says when the
// application has ended, or that it failed and why.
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

  var page = Object.assign({}, screen.backendSide, {
    ended: function (status) {
      if (status === 0) end();
      else fail(errorLines.length ? errorLines.join('\n') : 'exit status ' + status);
    }
  });

  function packFiles() {
    var FS = Module.FS;
    FS.mkdir('/application');
    FS.mkdir('/drives');
    application.files.forEach(function (file) {
      var parts = file.path.split('/');
      var folder = '';
      for (var i = 1; i < parts.length - 1; ++i) {
        folder += '/' + parts[i];
        try { FS.mkdir(folder); } catch (e) { /* made for an earlier file */ }
      }
      FS.writeFile(file.path, screen.bytesOf(file.data));
    });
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
