// The screen of a page that runs one of vod's programs compiled to
// WebAssembly: the canvas "#screen" fitted to the page, the screen's text
// for screen readers beside it, the strip of keys of a touch device, the
// page's own full-screen key, the keys pressed before the program listens,
// the page's side of the page backend (driver/web: Module.vodPage), the
// rows the page asks for and window.vodIdle() for automation. The program
// draws and decides everything; this only carries its frames and the
// page's events. A page loads this as a classic script, before its own: a
// page opened from the file system cannot load JavaScript modules.
window.vodScreen = (function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  // The program's frame as it drew it, pixel for pixel; the canvas shows it
  // scaled.
  var frame = document.createElement('canvas');
  frame.width = canvas.width;
  frame.height = canvas.height;
  var frameContext = frame.getContext('2d');
  var yFactor = 1;
  var blank = false;

  // --- the fit ---------------------------------------------------------------
  // The room the page gives the screen: the whole window, unless the page
  // says otherwise (one with things of its own beside the screen).
  var room = function () { return {width: window.innerWidth, height: window.innerHeight}; };

  // How the screen is shown in a room of `width` x `height` device pixels,
  // the screen `screenWidth` x `screenHeight` of them at a factor of 1:
  // - at a whole factor, each pixel of the screen a square of device
  //   pixels, every glyph alike, where that fills at least three quarters
  //   of the room's limiting side;
  // - otherwise the whole room's limiting side, as pixel art is scaled: up
  //   by the whole factor `upscale` with the nearest neighbour, then a
  //   smooth last step to the size (down, or up by less than one).
  // Device pixels: {width, height, crisp, upscale}.
  function scaling(width, height, screenWidth, screenHeight) {
    var fitted = Math.min(width / screenWidth, height / screenHeight);
    var whole = Math.floor(fitted);
    if (whole >= 1 && whole >= 0.75 * fitted)
      return {width: screenWidth * whole, height: screenHeight * whole, crisp: true, upscale: 1};
    return {width: Math.floor(screenWidth * fitted), height: Math.floor(screenHeight * fitted),
            crisp: false, upscale: Math.max(1, Math.ceil(fitted))};
  }

  var shown = {crisp: true, upscale: 1};

  // The frame onto the canvas as the fit has it: the frame's own pixels,
  // or scaled up into the canvas's top left (the canvas may have a device
  // pixel or two more, black).
  function paint() {
    context.fillStyle = '#000';
    if (blank) {
      context.fillRect(0, 0, canvas.width, canvas.height);
    } else if (canvas.width === frame.width && canvas.height === frame.height) {
      context.putImageData(frameContext.getImageData(0, 0, frame.width, frame.height), 0, 0);
    } else {
      var width = frame.width * shown.upscale, height = frame.height * yFactor * shown.upscale;
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.imageSmoothingEnabled = false;
      context.drawImage(frame, 0, 0, width, height);
    }
  }

  // The smallest step of CSS pixels that is a whole number of device
  // pixels and of the 64ths the page lays out in.
  function cssStep(ratio) {
    for (var n = 1; n <= 256; ++n)
      if (Math.abs(n / 64 * ratio - Math.round(n / 64 * ratio)) < 1e-9) return n / 64;
    return 1;
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var space = layoutKeys(room());
    var screenWidth = frame.width, screenHeight = frame.height * yFactor;
    var s = scaling(Math.floor(space.width * ratio), Math.floor(space.height * ratio),
                    screenWidth, screenHeight);
    var step = cssStep(ratio);
    var cssWidth = s.width / ratio, cssHeight = s.height / ratio;
    var width, height;
    if (s.crisp && cssWidth % step === 0 && cssHeight % step === 0) {
      // Crisp: the frame's own pixels, the browser scaling them by the
      // whole factor.
      width = frame.width;
      height = frame.height;
    } else if (s.crisp) {
      // Crisp where the size is no whole step of CSS pixels (a ratio such
      // as 1.5 or 3): the canvas a whole step, holding the device's own
      // pixels, the frame scaled up here by the whole factor, with the
      // device pixels to spare black.
      s.upscale = s.width / screenWidth;
      cssWidth = Math.ceil(cssWidth / step) * step;
      cssHeight = Math.ceil(cssHeight / step) * step;
      width = Math.round(cssWidth * ratio);
      height = Math.round(cssHeight * ratio);
    } else {
      // Smooth: the frame scaled up by a whole factor (the 200-line mode's
      // height doubled too), the browser taking the last step.
      width = screenWidth * s.upscale;
      height = screenHeight * s.upscale;
    }
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.imageRendering = s.crisp ? 'pixelated' : 'auto';
    align(step);
    shown = s;
    paint();
  }

  // Where the screen is in the viewport (CSS pixels): the canvas, less the
  // device pixels it has to spare.
  function screenRect() {
    var r = canvas.getBoundingClientRect();
    var width = frame.width * shown.upscale, height = frame.height * yFactor * shown.upscale;
    if (canvas.width === frame.width && canvas.height === frame.height)
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    return {left: r.left, top: r.top, width: r.width * width / canvas.width,
            height: r.height * height / canvas.height};
  }

  // The canvas moved onto a whole device pixel, where centring left it
  // between two (a CSS pixel of 1.5 or 3 device pixels): a screen pixel's
  // edge on a device pixel's.
  function align(step) {
    canvas.style.position = 'relative';
    canvas.style.left = canvas.style.top = '0px';
    var r = canvas.getBoundingClientRect();
    canvas.style.left = Math.round(r.left / step) * step - r.left + 'px';
    canvas.style.top = Math.round(r.top / step) * step - r.top + 'px';
  }
  window.addEventListener('resize', fit);
  // A turn of the device, where the browser tells it apart from a resize.
  if (window.screen && window.screen.orientation && window.screen.orientation.addEventListener)
    window.screen.orientation.addEventListener('change', fit);

  // --- the keys --------------------------------------------------------------
  // The browser's own keys, never the program's: reload (F5, Ctrl+R), close
  // the tab (Ctrl+W), the address bar (Ctrl+L), a new tab (Ctrl+T), and the
  // developer tools (F12); the letter as the layout types it, or the key's
  // place where the layout types no Latin letter.
  function browsersKey(event) {
    if (event.code === 'F5' || event.code === 'F12') return true;
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return false;
    var letter = /^[a-z]$/i.test(event.key) ? event.key
      : /^Key[A-Z]$/.test(event.code) ? event.code.charAt(3) : '';
    return /^[rwlt]$/i.test(letter);
  }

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
  // order once it does, so that the keys work as soon as the page is open:
  // those the page's own first lines kept while its scripts loaded
  // (window.vodEarlyKeys), then these.
  var early = window.vodEarlyKeys ? window.vodEarlyKeys.take() : [];
  function keepEarly(event) {
    if (event.code === 'F11' || browsersKey(event)) return;
    event.preventDefault();
    early.push(event);
  }
  window.addEventListener('keydown', keepEarly, true);
  window.addEventListener('keyup', keepEarly, true);

  // A key as the keyboard would send it, pressed and let go.
  function sendKey(code, key) {
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, {code: code, key: key, bubbles: true,
                                                    cancelable: true}));
    });
  }

  // The strip of keys a touch device has no keyboard for, outside the
  // screen: below it, or beside it where that leaves the screen more room.
  // Only on a page with a place for it ("#keys").
  var strip = document.getElementById('keys');
  var STRIP_KEYS = [['Esc', 'Escape', 'Escape'], ['Tab', 'Tab', 'Tab'], ['Enter', 'Enter', 'Enter'],
                    ['\u2190', 'ArrowLeft', 'ArrowLeft', 'Left'],
                    ['\u2191', 'ArrowUp', 'ArrowUp', 'Up'],
                    ['\u2193', 'ArrowDown', 'ArrowDown', 'Down'],
                    ['\u2192', 'ArrowRight', 'ArrowRight', 'Right'],
                    ['PgUp', 'PageUp', 'PageUp', 'Page up'],
                    ['PgDn', 'PageDown', 'PageDown', 'Page down']];
  var touch = navigator.maxTouchPoints > 0 ||
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  if (strip) {
    STRIP_KEYS.forEach(function (k) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = k[0];
      if (k[3]) button.setAttribute('aria-label', k[3]);
      // Not in the way of the program's own Tab.
      button.tabIndex = -1;
      button.addEventListener('click', function () { sendKey(k[1], k[2]); });
      strip.appendChild(button);
    });
    strip.hidden = !touch;
  }

  // The screen's room, less the strip's where it is shown.
  function layoutKeys(space) {
    if (!strip || strip.hidden) return space;
    var below = {width: space.width, height: space.height - 56};
    var beside = {width: space.width - 112, height: space.height};
    var screenWidth = frame.width, screenHeight = frame.height * yFactor;
    var besideFits = Math.min(beside.width / screenWidth, beside.height / screenHeight) >
      Math.min(below.width / screenWidth, below.height / screenHeight);
    document.body.classList.toggle('keys-beside', besideFits);
    document.body.classList.toggle('keys-below', !besideFits);
    return besideFits ? beside : below;
  }

  // --- the screen's text -----------------------------------------------------
  // The screen's text, row by row as the program's script reads it
  // (`screen FILE`), hidden from sight for screen readers, its buttons real
  // buttons that press the screen's own; a button's picture is no text.
  //
  // The mirror's buttons stay out of the Tab order (tabindex -1): Tab is the
  // program's own key, which moves its focus between its buttons and its
  // bar, and the keys go to the program wherever the page's focus is. A
  // screen reader's browse mode reaches them, and its activation presses
  // the screen's button: a click, or Enter or Space on the mirror's button
  // where the screen reader has moved the page's focus onto it (those keys
  // are then the button's, not the program's). In its focus mode the
  // program's own keys work the screen, and what opens is announced.
  var mirror = document.createElement('div');
  mirror.id = 'screen-text';
  mirror.className = 'vod-unseen';
  canvas.insertAdjacentElement('afterend', mirror);
  var mirrored = '';

  // What opens on the screen, said once by a screen reader when it is
  // next idle: a message box's lines, a new screen's window with its
  // title and buttons; never what merely changes in place (a report
  // scrolled, a line typed, the focus moved), which the mirror shows.
  var news = document.createElement('div');
  news.id = 'screen-news';
  news.className = 'vod-unseen';
  news.setAttribute('role', 'status');
  mirror.insertAdjacentElement('afterend', news);
  var openSerials = [];

  // A press and release of the pointer on the middle of cells [col, col +
  // width) of `row`, wherever the page shows the screen.
  function pressCells(row, col, width) {
    var r = screenRect();
    var x = r.left + (col * 8 + width * 4) * r.width / frame.width;
    var y = r.top + (row * 8 + 4) * r.height / frame.height;
    var at = {clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true};
    window.dispatchEvent(new MouseEvent('mousemove', at));
    canvas.dispatchEvent(new MouseEvent('mousedown', Object.assign({buttons: 1}, at)));
    window.dispatchEvent(new MouseEvent('mouseup', at));
  }

  // Enter and Space on a mirror's button are its own (the browser clicks
  // it), not the program's. This listener comes before the program's.
  function mirrorsKey(event) {
    var target = event.target;
    if (!(target instanceof Element) || target.tagName !== 'BUTTON' || !mirror.contains(target))
      return;
    if (event.code === 'Enter' || event.code === 'NumpadEnter' || event.code === 'Space' ||
        event.key === 'Enter' || event.key === ' ')
      event.stopImmediatePropagation();
  }
  window.addEventListener('keydown', mirrorsKey, true);
  window.addEventListener('keyup', mirrorsKey, true);

  // The rows with each button's picture blanked: its cells hold no text.
  function withoutPictures(lines, buttons) {
    var rows = lines.slice();
    buttons.forEach(function (b) {
      for (var n = Math.max(0, b.row - b.pictureRows); n < b.row && n < rows.length; ++n) {
        var chars = Array.from(rows[n]);
        for (var c = b.col; c < b.col + b.width && c < chars.length; ++c) chars[c] = ' ';
        rows[n] = chars.join('');
      }
    });
    return rows;
  }

  // The text of an open box or window: its rows, frame and blanks left
  // out, each button by its name; at most a few lines (a whole screen's
  // window: its title).
  function areaText(lines, buttons, area) {
    var said = [];
    for (var n = area.row; n < area.row + area.rows && n < lines.length; ++n) {
      var chars = Array.from(lines[n]);
      buttons.forEach(function (b) {
        if (b.row !== n || !b.name) return;
        for (var c = b.col; c < b.col + b.width && c < chars.length; ++c)
          chars[c] = c === b.col ? ' ' + b.name + ' ' : '';
      });
      var text = chars.slice(area.col, area.col + area.cols).join('')
        .replace(/[\u2500-\u257f]/g, ' ').replace(/\s+/g, ' ').trim();
      if (text) said.push(text);
    }
    return said.length > 8 ? said.slice(0, 1) : said;
  }

  // What to announce: the box or window on top, when it has opened since
  // the screen was last shown (not when one over it has closed). What was
  // announced goes once its box has closed, so as not to be read again.
  var announced = null;
  function announce(lines, buttons, areas) {
    var top = areas.length ? areas[areas.length - 1] : null;
    var opened = top && openSerials.indexOf(top.serial) < 0;
    openSerials = areas.map(function (a) { return a.serial; });
    if (opened) {
      var said = areaText(lines, buttons, top);
      if (said.length) {
        news.textContent = said.join('\n');
        announced = top.serial;
        return;
      }
    }
    if (announced !== null && openSerials.indexOf(announced) < 0) {
      news.textContent = '';
      announced = null;
    }
  }

  function showText(lines, buttons, areas) {
    areas = areas || [];
    var key = JSON.stringify([lines, buttons, areas]);
    if (key === mirrored) return;
    mirrored = key;
    lines = withoutPictures(lines, buttons);
    announce(lines, buttons, areas);
    var rows = lines.map(function (line, n) {
      var row = document.createElement('div');
      // A blank row is nothing to read.
      if (!line.trim()) return row;
      var chars = Array.from(line);
      var at = 0;
      // The row's text, each button's cells a button (in reading order).
      buttons.forEach(function (b) {
        if (b.row !== n || b.col < at) return;
        row.appendChild(document.createTextNode(chars.slice(at, b.col).join('')));
        var button = document.createElement('button');
        button.type = 'button';
        button.tabIndex = -1;
        button.textContent = chars.slice(b.col, b.col + b.width).join('');
        if (b.name) button.setAttribute('aria-label', b.name);
        button.addEventListener('click', function () { pressCells(b.row, b.col, b.width); });
        row.appendChild(button);
        at = b.col + b.width;
      });
      row.appendChild(document.createTextNode(chars.slice(at).join('')));
      return row;
    });
    mirror.replaceChildren.apply(mirror, rows);
  }

  // --- the page backend's side -----------------------------------------------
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
      // Only the area that changed: the whole frame where none is given.
      if (w === undefined) {
        x = 0;
        y = 0;
        w = width;
        h = height;
      }
      frameContext.putImageData(image, 0, 0, x, y, w, h);
      if (canvas.width === width && canvas.height === height)
        context.putImageData(image, 0, 0, x, y, w, h);
      else
        paint();
    },
    setMode: function (width, height, factor) {
      frame.width = width;
      frame.height = height;
      yFactor = factor;
      fit();
    },
    setTitle: function (title) { document.title = title; },
    showPointer: function (on) { canvas.style.cursor = on ? 'default' : 'none'; },
    showText: showText,
    screenRect: screenRect
  };

  // The rows the page starts with: those the address asks for (?rows=25,
  // 43 or 60), else those the site was published with
  // (window.vodPageDefaults.rows), else 60.
  function rows() {
    var valid = function (r) { return r === '25' || r === '43' || r === '60'; };
    var asked = new URLSearchParams(window.location.search).get('rows');
    if (valid(asked)) return asked;
    var defaults = window.vodPageDefaults;
    var published = defaults && defaults.rows !== undefined ? String(defaults.rows) : null;
    return valid(published) ? published : '60';
  }

  // The program has ended: the screen goes black, and stays so, its text
  // and the strip of keys go, and the page's keys are the browser's again
  // (an early key too, when the program never came to listen).
  function clear() {
    blank = true;
    window.removeEventListener('keydown', keepEarly, true);
    window.removeEventListener('keyup', keepEarly, true);
    early = [];
    mirror.replaceChildren();
    mirrored = '';
    news.textContent = '';
    openSerials = [];
    announced = null;
    window.removeEventListener('keydown', mirrorsKey, true);
    window.removeEventListener('keyup', mirrorsKey, true);
    if (strip) strip.hidden = true;
    document.body.classList.remove('keys-beside', 'keys-below');
    fit();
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
    start: start,
    // For automation: the screen's own size in pixels, and how it is shown.
    frameSize: function () { return [frame.width, frame.height]; },
    screenRect: screenRect,
    shown: function () { return shown; },
    scaling: scaling
  };
})();
