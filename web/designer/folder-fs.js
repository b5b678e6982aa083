// The designer's folder in the page: a file system of the program's own,
// mounted at /work, that keeps its files in memory as the in-memory file
// system does and, whenever the program pushes a file or a folder to the
// disk (fsync, fdatasync), writes what changed since into a browser
// directory handle: the origin-private file system, or a folder the user
// picked. The program's own writes stay what they are on the desktop: new
// versions under new names moved into place, an intent record settled at the
// next open. Each file reaches the directory whole (a writable stream is
// moved into place when it is closed), files that were written or made
// before files go, so what a closed or crashed tab leaves is what a power cut
// at that point would leave on the desktop.
/* global FS, MEMFS, Module */
/* exported vodFolderFS */
var vodFolderFS = (function () {
  'use strict';
  var changes = 0;
  // Every write and every change of size marks the file. The in-memory
  // file system copies its operations into a table for each kind of node
  // when it starts, so the file's entries of that table are the ones to
  // wrap.
  function watch() {
    if (MEMFS.vodWatched) return;
    MEMFS.vodWatched = true;
    var file = MEMFS.ops_table.file;
    var write = file.stream.write;
    file.stream.write = function (stream, buffer, offset, length) {
      if (length > 0) stream.node.vodChange = ++changes;
      return write.apply(this, arguments);
    };
    var setattr = file.node.setattr;
    file.node.setattr = function (node, attr) {
      if (attr.size !== undefined && attr.size !== node.usedBytes) node.vodChange = ++changes;
      return setattr.apply(this, arguments);
    };
  }

  // A browser's leftovers beside files written through a stream.
  function skipped(name) { return name.endsWith('.crswap'); }

  function entriesOf(mount) {
    var found = new Map();
    (function walk(path, relative) {
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var full = path + '/' + name;
        var node = FS.lookupPath(full).node;
        var rel = relative ? relative + '/' + name : name;
        if (FS.isDir(node.mode)) {
          found.set(rel, {dir: true});
          walk(full, rel);
        } else if (FS.isFile(node.mode)) {
          found.set(rel, {dir: false, id: node.id, change: node.vodChange || 0, node: node});
        }
      });
    })(mount.mountpoint, '');
    return found;
  }

  async function folderOf(root, parts, create) {
    var folder = root;
    for (var i = 0; i < parts.length; ++i)
      folder = await folder.getDirectoryHandle(parts[i], {create: create});
    return folder;
  }

  async function writeFile(root, rel, bytes) {
    var parts = rel.split('/');
    var folder = await folderOf(root, parts.slice(0, -1), true);
    var handle = await folder.getFileHandle(parts[parts.length - 1], {create: true});
    var writable = await handle.createWritable({keepExistingData: false});
    try {
      await writable.write(bytes);
    } catch (e) {
      await writable.abort();
      throw e;
    }
    await writable.close();
  }

  async function removeEntry(root, rel) {
    var parts = rel.split('/');
    try {
      var folder = await folderOf(root, parts.slice(0, -1), false);
      await folder.removeEntry(parts[parts.length - 1], {recursive: true});
    } catch (e) {
      if (e.name !== 'NotFoundError') throw e;
    }
  }

  // The directory's files into memory, as they are.
  async function load(mount) {
    var synced = mount.vodSynced = new Map();
    async function walk(folder, path, relative) {
      for await (var [name, handle] of folder.entries()) {
        if (skipped(name)) continue;
        var full = path + '/' + name;
        var rel = relative ? relative + '/' + name : name;
        if (handle.kind === 'directory') {
          FS.mkdir(full);
          synced.set(rel, {dir: true});
          await walk(handle, full, rel);
        } else {
          var file = await handle.getFile();
          FS.writeFile(full, new Uint8Array(await file.arrayBuffer()));
          var node = FS.lookupPath(full).node;
          node.vodChange = ++changes;
          synced.set(rel, {dir: false, id: node.id, change: node.vodChange});
        }
      }
    }
    await walk(mount.opts.root, mount.mountpoint, '');
  }

  // What changed in memory since the last time, into the directory: new
  // and changed files first, then what went.
  async function store(mount) {
    var synced = mount.vodSynced, touched = 0;
    var now = entriesOf(mount);
    for (var [rel, entry] of now) {
      var before = synced.get(rel);
      if (entry.dir) {
        if (!before || !before.dir) {
          await folderOf(mount.opts.root, rel.split('/'), true);
          synced.set(rel, {dir: true});
        }
        continue;
      }
      if (before && !before.dir && before.id === entry.id && before.change === entry.change)
        continue;
      var contents = entry.node.contents;
      var bytes = contents ? contents.subarray(0, entry.node.usedBytes) : new Uint8Array(0);
      await writeFile(mount.opts.root, rel, bytes);
      synced.set(rel, {dir: false, id: entry.id, change: entry.change});
      ++touched;
    }
    // The deepest first, so that a folder goes after what it held.
    var gone = Array.from(synced.keys()).filter(function (rel) { return !now.has(rel); });
    gone.sort(function (a, b) { return b.length - a.length; });
    for (var i = 0; i < gone.length; ++i) {
      await removeEntry(mount.opts.root, gone[i]);
      synced.delete(gone[i]);
      ++touched;
    }
    return touched;
  }

  return {
    mount: function (mount) {
      watch();
      return MEMFS.mount.apply(null, arguments);
    },
    // populate: from the directory into memory (once, at the start);
    // otherwise what changed, into the directory. One at a time.
    syncfs: function (mount, populate, callback) {
      var run = (mount.vodQueue || Promise.resolve()).then(function () {
        return populate ? load(mount) : store(mount);
      });
      mount.vodQueue = run.catch(function () {});
      run.then(function (touched) {
        if (Module.vodFolderChanged && !populate && touched) Module.vodFolderChanged();
        callback(null);
      }, function (error) {
        if (Module.vodFolderFailed) Module.vodFolderFailed(error);
        callback(error);
      });
    }
  };
})();
