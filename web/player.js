// The player's page: packs the application's files (application.js) into
// the player's file system before it starts, starts the player
// (vod-player.js) on the screen of vod-screen.js and says when the
// application has ended.
(function () {
  'use strict';
  var screen = window.vodScreen;
  var application = window.vodApplication;
  var endedText = document.getElementById('ended');
  var ended = false;

  var page = Object.assign({}, screen.backendSide, {
    ended: function () {
      ended = true;
      screen.clear();
      endedText.hidden = false;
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
    printErr: function (text) { console.error(text); }
  };

  screen.watchIdle(Module, function () { return ended; });
  screen.start(Module, window.vodPlayerWasm, 'vod-player.js');
})();
