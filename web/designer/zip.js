// .zip archives of the designer's folder, written and read in the page. The
// container (local headers, central directory, end record) is the plain
// format every archiver reads; the deflate is the browser's own
// (CompressionStream), stored entries are read too.
/* exported vodZip */
var vodZip = (function () {
  'use strict';
  var table = (function () {
    var t = new Uint32Array(256);
    for (var n = 0; n < 256; ++n) {
      var c = n;
      for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();
  function crc32(bytes) {
    var c = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) c = table[(c ^ bytes[i]) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  async function through(bytes, stream) {
    var out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
  }

  // The date and time of a DOS directory entry, for `date`.
  function dosTime(date) {
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      day: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate()
    };
  }

  // files: [{name, bytes}] -> a Blob of the archive.
  async function write(files, date) {
    var parts = [], central = [], offset = 0, when = dosTime(date || new Date());
    for (var i = 0; i < files.length; ++i) {
      var name = new TextEncoder().encode(files[i].name);
      var bytes = files[i].bytes;
      var packed = await through(bytes, new CompressionStream('deflate-raw'));
      var method = 8;
      if (packed.length >= bytes.length) {
        packed = bytes;
        method = 0;
      }
      var crc = crc32(bytes);
      var local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);  // names in UTF-8
      local.setUint16(8, method, true);
      local.setUint16(10, when.time, true);
      local.setUint16(12, when.day, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, packed.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, name.length, true);
      parts.push(local.buffer, name, packed);
      var entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint16(10, method, true);
      entry.setUint16(12, when.time, true);
      entry.setUint16(14, when.day, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, packed.length, true);
      entry.setUint32(24, bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      central.push(entry.buffer, name);
      offset += 30 + name.length + packed.length;
    }
    var size = central.reduce(function (n, p) { return n + p.byteLength; }, 0);
    var end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [end.buffer]), {type: 'application/zip'});
  }

  // An archive's bytes -> [{name, bytes}]; throws on what is no archive
  // this can read.
  async function read(data) {
    var view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    var at = data.length - 22;
    while (at >= 0 && view.getUint32(at, true) !== 0x06054b50) --at;
    if (at < 0) throw new Error('not a .zip archive');
    var count = view.getUint16(at + 10, true);
    var cursor = view.getUint32(at + 16, true);
    var files = [];
    for (var i = 0; i < count; ++i) {
      if (cursor + 46 > data.length || view.getUint32(cursor, true) !== 0x02014b50)
        throw new Error('a damaged .zip archive');
      var method = view.getUint16(cursor + 10, true);
      var crc = view.getUint32(cursor + 16, true);
      var packedSize = view.getUint32(cursor + 20, true);
      var size = view.getUint32(cursor + 24, true);
      var nameLength = view.getUint16(cursor + 28, true);
      var extra = view.getUint16(cursor + 30, true);
      var comment = view.getUint16(cursor + 32, true);
      var local = view.getUint32(cursor + 42, true);
      var name = new TextDecoder().decode(data.subarray(cursor + 46, cursor + 46 + nameLength));
      cursor += 46 + nameLength + extra + comment;
      if (name.endsWith('/')) continue;
      if (local + 30 > data.length || view.getUint32(local, true) !== 0x04034b50)
        throw new Error('a damaged .zip archive');
      var start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      var packed = data.subarray(start, start + packedSize);
      var bytes;
      if (method === 0) bytes = packed;
      else if (method === 8) bytes = await through(packed, new DecompressionStream('deflate-raw'));
      else throw new Error(name + ': packed in a way this page cannot read');
      if (bytes.length !== size || crc32(bytes) !== crc)
        throw new Error(name + ': damaged in the archive');
      files.push({name: name, bytes: bytes});
    }
    return files;
  }

  return {write: write, read: read, crc32: crc32};
})();
