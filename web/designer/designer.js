// The designer's page: the designer (vod-designer.js) draws and decides
// everything; this script moves its frames to the canvas, mounts its folder
// (folder-fs.js) before it starts, shows the folder's state beside the
// screen and tells when the designer is idle.
/* global vodFolderFS */
(function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var rows = new URLSearchParams(window.location.search).get('rows');
  if (rows !== '25' && rows !== '43' && rows !== '60') rows = '60';
  var yFactor = 1;
  var ended = false;
  var Module;

  function fit() {
    var aside = document.getElementById('folder');
    var room = window.innerWidth > 900 ? window.innerWidth - aside.offsetWidth - 40
                                        : window.innerWidth;
    var width = canvas.width, height = canvas.height * yFactor;
    var factor = Math.max(1, Math.floor(Math.min(room / width, window.innerHeight / height)));
    canvas.style.width = width * factor + 'px';
    canvas.style.height = height * factor + 'px';
  }
  window.addEventListener('resize', fit);

  function show(id, text) {
    var element = document.getElementById(id);
    if (text !== undefined) element.textContent = text;
    element.hidden = false;
  }

  // --- the folder's state ------------------------------------------------
  var state = {downloaded: null, changed: false};
  try {
    var kept = JSON.parse(window.localStorage.getItem('vod-folder-state') || '{}');
    state.downloaded = kept.downloaded || null;
    state.changed = !!kept.changed;
  } catch (e) { /* no state kept yet */ }
  function showState() {
    document.getElementById('downloaded').textContent = state.downloaded
      ? 'Last downloaded ' + new Date(state.downloaded).toLocaleString() + '.'
      : 'Never downloaded.';
    document.getElementById('reminder').hidden = !state.changed;
  }
  function keepState() {
    try { window.localStorage.setItem('vod-folder-state', JSON.stringify(state)); } catch (e) { /* none */ }
    showState();
  }
  function showPersistence(persisted) {
    document.getElementById('kept').textContent = persisted
      ? 'The browser keeps these files until you delete them.'
      : 'The browser may clear these files when it runs short of space.';
    document.getElementById('keep').hidden = persisted;
  }
  function askPersistence() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(showPersistence);
  }
  document.getElementById('keep').addEventListener('click', askPersistence);

  // --- the designer's side -------------------------------------------------
  var page = {
    ready: function () { canvas.focus(); },
    drawFrame: function (pixels, width, height) {
      if (ended) return;
      if (window.vodFirstFrame === undefined) window.vodFirstFrame = performance.now();
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
    setMode: function (width, height, factor) {
      canvas.width = width;
      canvas.height = height;
      yFactor = factor;
      fit();
    },
    setTitle: function (title) { document.title = title; },
    showPointer: function (shown) { canvas.style.cursor = shown ? 'default' : 'none'; },
    ended: function () {
      ended = true;
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      show('ended');
    }
  };

  window.vodIdle = function () {
    return new Promise(function (resolve) {
      (function check() {
        if (ended || (Module && Module.calledRun && Module._vod_page_idle && Module._vod_page_idle()))
          resolve();
        else
          setTimeout(check, 1);
      })();
    });
  };

  function start(root) {
    Module = window.Module = {
      arguments: [rows],
      vodPage: page,
      vodFolderChanged: function () {
        if (!state.changed) {
          state.changed = true;
          keepState();
        }
      },
      vodFolderFailed: function (error) { console.error('storing the folder:', error); },
      preRun: [function () {
        var FS = Module.FS;
        Module.addRunDependency('folder');
        FS.mkdir('/work');
        FS.mount(vodFolderFS, {root: root}, '/work');
        FS.syncfs(true, function (error) {
          if (error) console.error('reading the folder:', error);
          Module.removeRunDependency('folder');
        });
      }],
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); }
    };
    var designer = document.createElement('script');
    designer.src = 'vod-designer.js';
    document.body.appendChild(designer);
  }

  fit();
  showState();
  if (window.location.protocol === 'file:' || !navigator.storage || !navigator.storage.getDirectory) {
    document.querySelector('main').hidden = true;
    show('no-storage');
    return;
  }
  if (navigator.storage.persisted) navigator.storage.persisted().then(showPersistence);
  navigator.storage.getDirectory().then(start, function () {
    document.querySelector('main').hidden = true;
    show('no-storage');
  });
})();
