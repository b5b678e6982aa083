// fdatasync pushes a file of the designer's folder to the browser's
// storage as fsync does (the in-memory file system answers at once
// otherwise): the program waits until the folder's file system has stored
// what changed.
/* global mergeInto, LibraryManager, SYSCALLS, Asyncify */
mergeInto(LibraryManager.library, {
  __syscall_fdatasync__deps: ['$Asyncify'],
  __syscall_fdatasync: function (fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function (error) {
        wakeUp(error ? -29 : 0);  // EIO in the runtime's numbering
      });
    });
  }
});
