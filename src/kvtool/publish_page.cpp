/*
 * Makes the texts of a published page. page_html and application_script build theirs around the
 * application's ID and files, while page_script is the same for every application. They meet in
 * the browser: application.js sets window.vodApplication, which vod-page.js reads to fill the
 * player's file system before the player starts. The names id, files, path and data written here
 * are the ones that script looks up, so they must change together.
 */
#include "kvtool/publish_page.hpp"

#include <cstdio>

#include "kvtool/html_text.hpp"

namespace vod::kvtool {

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative, fail the test below and
        // print as more than four digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&' || u >= 0x80) {
            // Bytes as they are (the ID's characters are the file names'
            // bytes); the page takes them as Latin-1 code units.
            char escape[8];
            // Six characters and the closing zero, which fit the 8 bytes of the buffer.
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The order of the scripts matters: vod-page.js uses the data of the two before it as soon as it
// runs. vod-player.js is not named here because vod-page.js adds it once the player can start. The
// raw string ends at the first closing parenthesis followed by a double quote, so the page text
// must not contain that pair.
std::string page_html(const std::string& id) {
    return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" + html_escaped(id) +
           R"(</title>
<style>
html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
body { display: flex; align-items: center; justify-content: center; }
#screen { display: block; image-rendering: crisp-edges; image-rendering: pixelated;
          touch-action: none; user-select: none; -webkit-user-select: none; }
#ended { position: fixed; left: 0; right: 0; bottom: 2em; margin: 0; text-align: center;
         color: #aaa; font: 16px sans-serif; }
</style>
</head>
<body>
<canvas id="screen" width="640" height="480"></canvas>
<p id="ended" hidden>The application has ended. Reload the page to start it again.</p>
<script src="application.js"></script>
<script src="vod-player-wasm.js"></script>
<script src="vod-page.js"></script>
</body>
</html>
)";
}

// Module must be complete, wasmBinary included, before vod-player.js is added, so that tag comes
// last, after unpacking. preRun packs the files before the program runs. ready() removes the early
// key listeners before sending the kept keys again, or they would be caught once more. fit()
// scales by whole numbers: 640 x 200 with a factor of 2.4 counts as 640 x 480, and a window of
// 1300 x 1000 shows it twice as large, 1280 x 960. The raw string ends at a closing parenthesis
// followed by a double quote, so strings in the script use single quotes.
const char* const page_script = R"((function () {
  'use strict';
  // The player (vod-player.js, vod-player-wasm.js) draws and decides
  // everything; this script moves its frames to the canvas, packs the
  // application's files in before it starts, and tells when it is idle.
  var application = window.vodApplication;
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var endedText = document.getElementById('ended');
  var rows = new URLSearchParams(window.location.search).get('rows');
  if (rows !== '25' && rows !== '43' && rows !== '60') rows = '60';
  var yFactor = 1;
  var ended = false;

  // Whole factors that fit, the same on both axes of the screen's shape.
  function fit() {
    var width = canvas.width, height = canvas.height * yFactor;
    var factor = Math.max(1, Math.floor(Math.min(window.innerWidth / width,
                                                  window.innerHeight / height)));
    canvas.style.width = width * factor + 'px';
    canvas.style.height = height * factor + 'px';
  }
  window.addEventListener('resize', fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
  }
  window.addEventListener('keydown', function (event) {
    if (event.code === 'F11' ||
        (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'))) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
    }
  });

  // Keys pressed before the player listens are kept, and given to it in
  // order once it does, so that the keys work as soon as the page is open.
  var early = [];
  function keepEarly(event) {
    if (event.code === 'F11' || event.code === 'F12') return;
    event.preventDefault();
    early.push(event);
  }
  window.addEventListener('keydown', keepEarly, true);
  window.addEventListener('keyup', keepEarly, true);

  var page = {
    ready: function () {
      window.removeEventListener('keydown', keepEarly, true);
      window.removeEventListener('keyup', keepEarly, true);
      early.splice(0).forEach(function (event) {
        window.dispatchEvent(new KeyboardEvent(event.type, event));
      });
    },
    drawFrame: function (pixels, width, height) {
      if (ended) return;
      // For measuring: when the first frame was drawn, after navigation.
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
      endedText.hidden = false;
    }
  };

  function bytesOf(text) {
    var binary = window.atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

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
      FS.writeFile(file.path, bytesOf(file.data));
    });
  }

  var Module = window.Module = {
    arguments: [application.id, rows],
    vodPage: page,
    preRun: [packFiles],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); }
  };

  // For automation: resolves once every input is handled, the player waits
  // for input and its frame is drawn (or it has ended).
  window.vodIdle = function () {
    return new Promise(function (resolve) {
      (function check() {
        if (ended || (Module.calledRun && Module._vod_page_idle && Module._vod_page_idle()))
          resolve();
        else
          setTimeout(check, 1);
      })();
    });
  };

  fit();
  new Response(new Blob([bytesOf(window.vodPlayerWasm)]).stream()
                 .pipeThrough(new DecompressionStream('gzip')))
    .arrayBuffer()
    .then(function (wasm) {
      Module.wasmBinary = new Uint8Array(wasm);
      var player = document.createElement('script');
      player.src = 'vod-player.js';
      document.body.appendChild(player);
    });
})();
)";

// Writes a script that assigns one object, not a bare JSON file, so a plain script tag can load it
// even when the page is opened from the file system. The whole text, with all the files in it, is
// built in memory.
std::string application_script(const std::string& id, const std::vector<PackedFile>& files) {
    std::string out = "window.vodApplication = {\n  id: " + json_string(id) + ",\n  files: [\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The path may hold any byte and is escaped. Base64 uses no quote or backslash, so the
        // data needs only the quotes around it; bytesOf in page_script turns it back into bytes.
        out += "    {path: " + json_string(files[i].path) + ", data: \"" + base64(files[i].bytes) +
               "\"}";
        // No comma after the last file. With no files the list is empty and still valid.
        out += i + 1 < files.size() ? ",\n" : "\n";
    }
    return out + "  ]\n};\n";
}

}  // namespace vod::kvtool
