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
    for await (var [name, handle] of folder.entries()) {
      if (handle.kind !== 'file' || name === 'index.html') continue;
      var type = types[name.split('.').pop()] || 'application/octet-stream';
      urls[name] = URL.createObjectURL(new Blob([await handle.getFile()], {type: type}));
    }
    // The site's own files by their blob addresses; what it loads later
    // by name (the player) comes from beside this page.
    page = page.replace(/(src|href)="([^"/]+)"/g, function (whole, attribute, name) {
      return urls[name] ? attribute + '="' + urls[name] + '"' : whole;
    });
    document.open();
    document.write(page);
    document.close();
  })().catch(function (error) {
    said.textContent = site + ' cannot be played: ' + error;
  });
})();
