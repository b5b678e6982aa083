// The folder an author picked ("Open a folder…"), kept as its handle in the
// site's own database for the next visit, for the designer's page and for
// the page that plays what it generated.
/* exported vodPickedFolder */
var vodPickedFolder = (function () {
  'use strict';
  function database() {
    return new Promise(function (resolve, reject) {
      var opening = indexedDB.open('vod-designer', 1);
      opening.onupgradeneeded = function () { opening.result.createObjectStore('folders'); };
      opening.onsuccess = function () { resolve(opening.result); };
      opening.onerror = function () { reject(opening.error); };
    });
  }
  function ask(action, value) {
    return database().then(function (db) {
      return new Promise(function (resolve, reject) {
        var store = db.transaction('folders', action === 'get' ? 'readonly' : 'readwrite')
          .objectStore('folders');
        var asked = action === 'get' ? store.get('picked')
          : action === 'put' ? store.put(value, 'picked') : store.delete('picked');
        asked.onsuccess = function () { resolve(asked.result); };
        asked.onerror = function () { reject(asked.error); };
      });
    });
  }
  return {
    get: function () { return ask('get'); },
    put: function (handle) { return ask('put', handle); },
    forget: function () { return ask('delete'); }
  };
})();
