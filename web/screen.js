// The screen of a page that runs one of vod's programs compiled to
// WebAssembly: the canvas "#screen" scaled by whole factors, the page's own
// full-screen key, the keys pressed before the program listens, the page's
// side of the page backend (driver/web: Module.vodPage), the rows the
// address asks for (?rows=) and window.vodIdle() for automation. The
// program draws and decides everything; this only carries its frames and
// the page's events. A page loads this as a classic script, before its own:
// a page opened from the file system cannot load JavaScript modules.
window.vodScreen = (function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var yFactor = 1;
  var blank = false;

  // The room the page gives the screen: the whole window, unless the page
  // says otherwise (one with things of its own beside the screen).
  var room = function () { return {width: window.innerWidth, height: window.innerHeight}; };

  // The factor that fits, the same on both axes of the screen's shape.
  function fit() {
    var width = canvas.width, height = canvas.height * yFactor, space = room();
    // Whole factors where the room allows, the pixels crisp; in a room
    // smaller than the screen (a phone), the screen shrunk to fit, so that
    // none of it is cut off.
    var fitted = Math.min(space.width / width, space.height / height);
    var factor = fitted >= 1 ? Math.floor(fitted) : fitted;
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

  // Keys pressed before the program listens are kept, and given to it in
  // order once it does, so that the keys work as soon as the page is open.
  var early = [];
  function keepEarly(event) {
    if (event.code === 'F11' || event.code === 'F12') return;
    event.preventDefault();
    early.push(event);
  }
  window.addEventListener('keydown', keepEarly, true);
  window.addEventListener('keyup', keepEarly, true);

  // What the page backend calls (Module.vodPage); a page adds its own
  // entries, such as what it shows when the program has ended.
  var backendSide = {
    ready: function () {
      window.removeEventListener('keydown', keepEarly, true);
      window.removeEventListener('keyup', keepEarly, true);
      early.splice(0).forEach(function (event) {
        window.dispatchEvent(new KeyboardEvent(event.type, event));
      });
    },
    // The whole screen's pixels, of which only the area x, y, w, h differs
    // from what the canvas shows: only that is put on it.
    drawFrame: function (pixels, width, height, x, y, w, h) {
      if (blank) return;
      // For measuring: when the first frame was drawn, after navigation.
      if (window.vodFirstFrame === undefined) window.vodFirstFrame = performance.now();
      var image = new ImageData(pixels, width, height);
      if (w === undefined) context.putImageData(image, 0, 0);
      else context.putImageData(image, 0, 0, x, y, w, h);
    },
    setMode: function (width, height, factor) {
      canvas.width = width;
      canvas.height = height;
      yFactor = factor;
      fit();
    },
    setTitle: function (title) { document.title = title; },
    showPointer: function (shown) { canvas.style.cursor = shown ? 'default' : 'none'; }
  };

  // The rows the address asks for (?rows=25, 43 or 60), 60 otherwise.
  function rows() {
    var asked = new URLSearchParams(window.location.search).get('rows');
    return asked === '25' || asked === '43' || asked === '60' ? asked : '60';
  }

  // The program has ended: the screen goes black, and stays so, and the
  // page's keys are the browser's again (an early key too, when the program
  // never came to listen).
  function clear() {
    blank = true;
    window.removeEventListener('keydown', keepEarly, true);
    window.removeEventListener('keyup', keepEarly, true);
    early = [];
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  }

  function bytesOf(text) {
    var binary = window.atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // For automation: resolves once every input is handled, the program waits
  // for input and its frame is drawn, or once `over()` says it is over.
  function watchIdle(module, over) {
    window.vodIdle = function () {
      return new Promise(function (resolve) {
        (function check() {
          if (over() || (module.calledRun && module._vod_page_idle && module._vod_page_idle()))
            resolve();
          else
            setTimeout(check, 1);
        })();
      });
    };
  }

  // Starts the program: its WebAssembly (gzip in base64, so that a page
  // from the file system can have it) inflated into module.wasmBinary, then
  // its script `src` added to the page. `failed(message)` when either
  // cannot be had.
  function start(module, wasmBase64, src, failed) {
    Promise.resolve()
      .then(function () {
        return new Response(new Blob([bytesOf(wasmBase64)]).stream()
                              .pipeThrough(new DecompressionStream('gzip')))
          .arrayBuffer();
      })
      .then(function (wasm) {
        module.wasmBinary = new Uint8Array(wasm);
        var program = document.createElement('script');
        program.src = src;
        program.onerror = function () { failed(src + ' could not be loaded'); };
        document.body.appendChild(program);
      })
      .catch(function (error) {
        failed('the WebAssembly of ' + src + ' could not be read: ' + error);
      });
  }

  function setRoom(measure) {
    room = measure;
    fit();
  }

  fit();
  return {
    backendSide: backendSide,
    setRoom: setRoom,
    rows: rows,
    clear: clear,
    bytesOf: bytesOf,
    watchIdle: watchIdle,
    start: start
  };
})();
