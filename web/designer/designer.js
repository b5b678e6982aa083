// The designer's page: the designer (vod-designer.js) draws and decides
// everything; this script moves its frames to the canvas, mounts its folder
// (folder-fs.js) before it starts, shows the folder's state beside the
// screen and tells when the designer is idle.
/* global vodFolderFS, vodZip, vodPickedFolder */
(function () {
  'use strict';
  var screen = window.vodScreen;
  var canvas = document.getElementById('screen');
  var ended = false;
  var errorLines = [];
  var Module;

  // The screen's room: the window, less the folder's state beside it.
  screen.setRoom(function () {
    var aside = document.getElementById('folder');
    var wide = window.innerWidth > 900;
    // Beside it on a wide window; on a narrow one the folder's state comes
    // below the screen, and the page scrolls to it.
    return {width: wide ? window.innerWidth - aside.offsetWidth - 40 : window.innerWidth,
            height: window.innerHeight};
  });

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

  // --- bringing files in, downloading the folder ----------------------------
  var folderPath = '/work';

  // A name from outside the page, as a path inside the folder; none for
  // one that would leave it or names nothing.
  function insideName(name) {
    var parts = name.replace(/\\/g, '/').split('/').filter(function (p) { return p !== '' && p !== '.'; });
    if (!parts.length || parts.some(function (p) { return p === '..' || p.indexOf('\0') >= 0; }))
      return null;
    return parts.join('/');
  }

  function existsAnyCase(FS, path) {
    var folder = folderPath, parts = path.split('/');
    for (var i = 0; i < parts.length; ++i) {
      var names;
      try { names = FS.readdir(folder); } catch (e) { return false; }
      var want = parts[i].toUpperCase();
      var found = names.find(function (n) { return n.toUpperCase() === want; });
      if (found === undefined) return false;
      folder += '/' + found;
    }
    return true;
  }

  function storeFolder() {
    return new Promise(function (resolve, reject) {
      Module.FS.syncfs(false, function (error) { if (error) reject(error); else resolve(); });
    });
  }

  // A picture that is no .PCX, converted by kvtool import's own code with
  // the form's options: {name, bytes} of the .PCX, or {error}.
  var pictureTypes = /\.(png|jpe?g|gif|bmp)$/i;
  function importOptions() {
    var options = [];
    var dither = document.getElementById('import-dither').value;
    var rows = document.getElementById('import-rows').value;
    var size = document.getElementById('import-size').value.trim();
    if (dither) options.push('--dither=' + dither);
    if (rows) options.push('--rows=' + rows);
    if (size) options.push('--size=' + size);
    if (document.getElementById('import-standard-palette').checked)
      options.push('--standard-palette');
    return options.join('\n');
  }
  function convertPicture(file) {
    var FS = Module.FS;
    try { FS.mkdir('/incoming'); } catch (e) { /* made before */ }
    var picture = '/incoming/' + file.name.split('/').pop();
    FS.writeFile(picture, file.bytes);
    // Called straight, not through the runtime's ccall, which would wait
    // for the designer's own pause to end: the conversion itself never
    // pauses (it writes no file).
    function cString(text) {
      var size = Module.lengthBytesUTF8(text) + 1, at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      return at;
    }
    var args = [cString(importOptions()), cString(picture)];
    var room = 4096, messages = Module._malloc(room), out = Module._malloc(8);
    var status = Module._vod_page_import(args[0], args[1], messages, room, out, out + 4);
    var said = Module.UTF8ToString(messages);
    var at = Module.HEAPU32[out >> 2], size = Module.HEAP32[(out + 4) >> 2];
    var result = status === 0 && at
      ? {name: file.name.replace(pictureTypes, '.PCX'), bytes: Module.HEAPU8.slice(at, at + size)}
      : {error: file.name + ': ' + (said.trim() || 'not converted')};
    args.concat([messages, out, at]).forEach(function (p) { if (p) Module._free(p); });
    FS.unlink(picture);
    return result;
  }

  // files: [{name, bytes}] into the folder, pictures converted. A name the
  // folder holds already, in any case, is left as it is there.
  async function bringIn(files) {
    var FS = Module.FS, added = [], kept = [], refused = [], failed = [];
    files = files.map(function (file) {
      if (!pictureTypes.test(file.name)) return file;
      var converted = convertPicture(file);
      if (converted.error) failed.push(converted.error);
      return converted.error ? null : converted;
    }).filter(function (file) { return file !== null; });
    files.forEach(function (file) {
      var path = insideName(file.name);
      if (path === null) { refused.push(file.name); return; }
      if (existsAnyCase(FS, path)) { kept.push(path); return; }
      var parts = path.split('/'), folder = folderPath;
      for (var i = 0; i < parts.length - 1; ++i) {
        folder += '/' + parts[i];
        try { FS.mkdir(folder); } catch (e) { /* there already */ }
      }
      FS.writeFile(folderPath + '/' + path, file.bytes);
      added.push(path);
    });
    var text = 'Brought in ' + added.length + (added.length === 1 ? ' file.' : ' files.');
    if (kept.length) text += ' Already in the folder, left as they are: ' + kept.join(', ') + '.';
    if (refused.length) text += ' Names that lead outside the folder, left out: ' + refused.join(', ') + '.';
    if (failed.length) text += ' Pictures that could not be converted: ' + failed.join('; ');
    try {
      await storeFolder();
    } catch (e) {
      text += ' They could not all be stored: ' + e;
    }
    document.getElementById('brought').textContent = text;
  }

  async function bytesOfFiles(list, dropFirstFolder) {
    var files = [];
    for (var i = 0; i < list.length; ++i) {
      var file = list[i];
      var bytes = new Uint8Array(await file.arrayBuffer());
      var name = file.webkitRelativePath || file.name;
      if (dropFirstFolder) name = name.split('/').slice(1).join('/');
      if (/\.zip$/i.test(file.name) && !dropFirstFolder) {
        try {
          files = files.concat(await vodZip.read(bytes));
        } catch (e) {
          document.getElementById('brought').textContent = file.name + ': ' + e.message;
          return null;
        }
      } else {
        files.push({name: name, bytes: bytes});
      }
    }
    return files;
  }

  function whenRunning(action) {
    return function () {
      if (!Module || !Module.calledRun) return;
      action.apply(null, arguments);
    };
  }

  var filesInput = document.getElementById('files');
  var folderInput = document.getElementById('folder-files');
  document.getElementById('bring-files').addEventListener('click', function () { filesInput.click(); });
  document.getElementById('bring-folder').addEventListener('click', function () { folderInput.click(); });
  filesInput.addEventListener('change', whenRunning(async function () {
    var files = await bytesOfFiles(filesInput.files, false);
    filesInput.value = '';
    if (files) await bringIn(files);
  }));
  folderInput.addEventListener('change', whenRunning(async function () {
    var files = await bytesOfFiles(folderInput.files, true);
    folderInput.value = '';
    if (files) await bringIn(files);
  }));
  document.addEventListener('dragover', function (event) { event.preventDefault(); });
  document.addEventListener('drop', whenRunning(async function (event) {
    event.preventDefault();
    var files = await bytesOfFiles(event.dataTransfer.files, false);
    if (files) await bringIn(files);
  }));

  // The folder's files as they are now, but the hidden ones (new versions
  // still being written) and the lock files.
  function folderFiles() {
    var FS = Module.FS, files = [];
    (function walk(path, relative) {
      FS.readdir(path).sort().forEach(function (name) {
        if (name === '.' || name === '..' || name.startsWith('.') || /\.kvl$/i.test(name)) return;
        var full = path + '/' + name, rel = relative ? relative + '/' + name : name;
        var node = FS.lookupPath(full).node;
        if (FS.isDir(node.mode)) walk(full, rel);
        else if (FS.isFile(node.mode)) files.push({name: rel, bytes: FS.readFile(full)});
      });
    })(folderPath, '');
    return files;
  }

  // The applications of the folder, for "Download…": an ID for each item
  // file, as the designer lists them.
  var downloadWhat = document.getElementById('download-what');
  function listApplications() {
    if (!Module || !Module.calledRun) return;
    var chosen = downloadWhat.value;
    var ids = Module.FS.readdir(folderPath).filter(function (name) {
      return /\.kvv$/i.test(name) && !name.startsWith('.');
    }).map(function (name) { return name.slice(0, -4); }).sort();
    downloadWhat.length = 1;
    ids.forEach(function (id) {
      var option = document.createElement('option');
      option.value = id;
      option.textContent = 'the application ' + id;
      downloadWhat.add(option);
    });
    downloadWhat.value = ids.indexOf(chosen) >= 0 ? chosen : '';
  }
  downloadWhat.addEventListener('focus', listApplications);
  downloadWhat.addEventListener('pointerdown', listApplications);

  // One application's files (those it is made of, as the generator packs
  // them), or none when it cannot be read.
  function applicationFiles(id) {
    var size = Module.lengthBytesUTF8(id) + 1, at = Module._malloc(size);
    Module.stringToUTF8(id, at, size);
    var room = 1 << 20, names = Module._malloc(room);
    var count = Module._vod_page_application_files(at, names, room);
    var list = Module.UTF8ToString(names).split('\n').filter(function (n) { return n; });
    Module._free(at);
    Module._free(names);
    if (count < 0) return null;
    // Its own other files, where it has them.
    Module.FS.readdir(folderPath).forEach(function (name) {
      if (/\.(kvs|kvg)$/i.test(name) && name.slice(0, -4).toUpperCase() === id.toUpperCase())
        list.push(name);
    });
    return list.map(function (name) {
      return {name: name, bytes: Module.FS.readFile(folderPath + '/' + name)};
    });
  }

  document.getElementById('download').addEventListener('click', whenRunning(async function () {
    var id = downloadWhat.value;
    var files = id ? applicationFiles(id) : folderFiles();
    if (!files) {
      document.getElementById('brought').textContent = id + ' cannot be read: nothing downloaded.';
      return;
    }
    var archive = await vodZip.write(files);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(archive);
    link.download = id ? id + '.zip' : 'vod-folder.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    if (!id) {
      state.downloaded = Date.now();
      state.changed = false;
      keepState();
    }
  }));
  // For tests: the archive "Download…" gives, as bytes (of one application
  // when `id` is given).
  window.vodFolderArchive = async function (id) {
    var files = id ? applicationFiles(id) : folderFiles();
    return new Uint8Array(await (await vodZip.write(files)).arrayBuffer());
  };
  window.vodBringIn = bringIn;

  // --- the designer's side -------------------------------------------------
  // The designer has ended: the screen goes black and the page says so,
  // or, when it failed, says that, and why.
  function end(failure) {
    if (ended) return;
    ended = true;
    screen.clear();
    if (failure === undefined) {
      show('ended');
    } else {
      document.getElementById('failure').textContent = failure;
      show('failed');
    }
  }
  var page = Object.assign({}, screen.backendSide, {
    ready: function () {
      screen.backendSide.ready();
      canvas.focus();
    },
    // "Print Hierarchy Info." left its listing in the folder: shown in a
    // tab of its own, and linked beside the screen.
    showListing: function (name) {
      var bytes = Module.FS.readFile(folderPath + '/' + name);
      var url = URL.createObjectURL(new Blob([bytes], {type: 'text/plain;charset=utf-8'}));
      var link = document.getElementById('listing');
      link.href = url;
      link.textContent = 'The hierarchy listing, ' + name;
      link.parentNode.hidden = false;
      window.open(url, '_blank');
    },
    // "Generate Application" wrote the site into the folder: offered to
    // play, in a tab of its own, and to download.
    generated: function (site, written, notes) {
      var box = document.getElementById('generated');
      box.hidden = false;
      document.getElementById('generated-notes').textContent = notes;
      var play = document.getElementById('play-site');
      var download = document.getElementById('download-site');
      play.hidden = download.hidden = !written;
      document.getElementById('generated-what').textContent = written
        ? site + ' is written into the folder.' : site + ' could not be written.';
      if (!written) return;
      play.href = 'play.html?site=' + encodeURIComponent(site);
      var files = folderFiles().filter(function (f) { return f.name.startsWith(site + '/'); })
        .map(function (f) { return {name: f.name.slice(site.length + 1), bytes: f.bytes}; });
      vodZip.write(files).then(function (archive) {
        if (download.href) URL.revokeObjectURL(download.href);
        download.href = URL.createObjectURL(archive);
        download.download = site + '.zip';
        download.textContent = 'Download ' + site + '.zip';
      });
      window.open(play.href, '_blank');
    },
    ended: function (status) {
      if (status === 0) end();
      else end(errorLines.length ? errorLines.join('\n') : 'exit status ' + status);
    }
  });

  // For automation, from the page's first moment: resolves once the
  // designer waits for input with every input handled and its frame drawn,
  // or once it has ended (or cannot start).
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

  function bytesAt(url, inflate) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      var body = inflate ? new Response(response.body.pipeThrough(new DecompressionStream('gzip')))
                         : response;
      return body.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  function start(root) {
    Promise.all([bytesAt('vod-designer.wasm.gz', true), bytesAt('vod-player.js'),
                 bytesAt('vod-player-wasm.js')])
      .then(function (got) { run(root, got[0], {'vod-player.js': got[1], 'vod-player-wasm.js': got[2]}); },
            function (error) { end('the designer could not be loaded: ' + error.message); });
  }

  // The designer on its folder; `player` the player's files, which the
  // designer publishes with.
  function run(root, wasm, player) {
    Module = window.Module = {
      wasmBinary: wasm,
      arguments: [screen.rows()],
      vodPage: page,
      vodFolderChanged: function () {
        if (!state.changed) {
          state.changed = true;
          keepState();
        }
      },
      vodFolderFailed: function (error) {
        console.warn('storing the folder:', error);
        show('store-failed', 'The browser refused to store the last change (' + error.name +
             (error.name === 'QuotaExceededError' ? ': its storage is full' : '') +
             '). What it stored before is as it was.');
      },
      preRun: [function () {
        var FS = Module.FS;
        Module.addRunDependency('folder');
        FS.mkdir('/work');
        FS.mount(vodFolderFS, {root: root}, '/work');
        FS.mkdir('/player');
        Object.keys(player).forEach(function (name) { FS.writeFile('/player/' + name, player[name]); });
        FS.syncfs(true, function (error) {
          if (error) console.error('reading the folder:', error);
          Module.removeRunDependency('folder');
        });
      }],
      print: function (text) { console.log(text); },
      printErr: function (text) {
        errorLines.push(text);
        console.error(text);
      },
      onAbort: function (what) { end(String(what)); }
    };
    var designer = document.createElement('script');
    designer.src = 'vod-designer.js';
    designer.onerror = function () { end('vod-designer.js could not be loaded'); };
    document.body.appendChild(designer);
  }

  showState();
  if (window.location.protocol === 'file:' || !navigator.storage || !navigator.storage.getDirectory) {
    document.querySelector('main').hidden = true;
    show('no-storage');
    ended = true;
    return;
  }
  // Asked at once: a browser that keeps the files only on request is asked
  // before the author has anything to lose (the button asks again).
  if (navigator.storage.persisted) {
    navigator.storage.persisted().then(function (persisted) {
      showPersistence(persisted);
      if (!persisted) askPersistence();
    });
  }

  // --- which folder ---------------------------------------------------------
  // A folder the author picked ("Open a folder…") is kept, as its handle,
  // in the site's own database, and used again at the next visit once the
  // browser allows it again; otherwise the folder is the site's own storage.
  var openButton = document.getElementById('open-folder');
  var ownButton = document.getElementById('own-storage');
  if (window.showDirectoryPicker) {
    openButton.hidden = false;
    openButton.addEventListener('click', function () {
      window.showDirectoryPicker({mode: 'readwrite'}).then(function (handle) {
        return vodPickedFolder.put(handle);
      }).then(function () { window.location.reload(); }, function () { /* not picked */ });
    });
  }
  ownButton.addEventListener('click', function () {
    vodPickedFolder.forget().then(function () { window.location.reload(); });
  });

  function useOwnStorage() {
    navigator.storage.getDirectory().then(start, function () {
      document.querySelector('main').hidden = true;
      show('no-storage');
      ended = true;
    });
  }

  function usePicked(handle) {
    document.getElementById('where').textContent =
      'Your folder “' + handle.name + '” on this computer: every save goes into its files.';
    ownButton.hidden = false;
    start(handle);
  }

  vodPickedFolder.get().then(function (handle) {
    if (!handle) return useOwnStorage();
    var ask = handle.queryPermission ? handle.queryPermission({mode: 'readwrite'})
                                     : Promise.resolve('granted');
    return ask.then(function (permission) {
      if (permission === 'granted') return usePicked(handle);
      // The browser asks again only for a press of the author's.
      var again = document.getElementById('allow-folder');
      again.textContent = 'Use the folder “' + handle.name + '” again';
      again.hidden = false;
      ownButton.hidden = false;
      again.addEventListener('click', function () {
        handle.requestPermission({mode: 'readwrite'}).then(function (answer) {
          again.hidden = true;
          if (answer === 'granted') usePicked(handle);
          else useOwnStorage();
        });
      }, {once: true});
    });
  }, useOwnStorage);
})();
