// Plays a site the designer's page generated into its folder (ID-web/,
// as `kvtool publish` writes it): the site's own page, its files taken from
// the folder (the browser's storage, or the folder the author picked), and
// the player beside this page.
/* global vodPickedFolder */
(function () {
  'use strict';
  var said = document.getElementById('playing');
  var site = new URLSearchParams(window.location.search).get('site') || '';
  if (!/^[^/\\]+-web$/.test(site)) {
    said.textContent = 'No generated application is named here.';
    return;
  }
  var types = {js: 'text/javascript', css: 'text/css', html: 'text/html'};

  async function folderOf() {
    var picked = await vodPickedFolder.get().catch(function () { return null; });
    if (picked && picked.queryPermission &&
        (await picked.queryPermission({mode: 'readwrite'})) === 'granted')
      return picked;
    return navigator.storage.getDirectory();
  }

  (async function () {
    var folder = await (await folderOf()).getDirectoryHandle(site);
    var page = await (await (await folder.getFileHandle('index.html')).getFile()).text();
    var urls = {};
    async function take(handle, name) {
      var type = types[name.split('.').pop()] || 'application/octet-stream';
      urls[name] = URL.createObjectURL(new Blob([await handle.getFile()], {type: type}));
    }
    for await (var [name, handle] of folder.entries()) {
      if (handle.kind === 'directory' && name === 'files') {
        for await (var [inner, file] of handle.entries())
          if (file.kind === 'file') await take(file, 'files/' + inner);
      } else if (handle.kind === 'file' && name !== 'index.html') {
        await take(handle, name);
      }
    }
    // The site's own files by their blob addresses; what it loads later
    // by name (the player) comes from beside this page. The application's
    // files that come later (files/N.js) the page asks for by name, through
    // window.vodSiteAddresses.
    page = page.replace(/(src|href)="([^"/]+)"/g, function (whole, attribute, name) {
      return urls[name] ? attribute + '="' + urls[name] + '"' : whole;
    });
    var later = {};
    Object.keys(urls).forEach(function (name) {
      if (name.indexOf('files/') === 0) later[name] = urls[name];
    });
    page = page.replace('<head>', '<head>\n<script>window.vodSiteAddresses = ' +
                        JSON.stringify(later).replace(/</g, '\\u003c') + ';</script>');
    document.open();
    document.write(page);
    document.close();
  })().catch(function (error) {
    said.textContent = site + ' cannot be played: ' + error;
  });
})();
