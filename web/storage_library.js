// The editor's folder is kept in IndexedDB. A save calls fsync on its temporary file and then
// renames it over the old one; both return only once the browser has stored the folder, and
// report a storage failure as a failed write, so the editor says the file cannot be written.
mergeInto(LibraryManager.library, {
  // The page stores files it puts into the folder the same way, in the same order.
  $PageStorage__postset: 'Module["persistFolder"] = function(callback) { PageStorage.persist(callback); };',
  $PageStorage: {
    pending: null,  // the last store asked for (a library's values are written out as text)
    // Stores the folder; one store at a time, in order. callback(error or null).
    persist: function(callback) {
      PageStorage.pending = (PageStorage.pending || Promise.resolve()).then(function() {
        return new Promise(function(resolve) {
          try {
            FS.syncfs(false, function(error) { resolve(error || null); });
          } catch (error) {
            resolve(error);
          }
        });
      }).then(function(error) {
        if (error) Module["storageFailed"](String(error && error.message || error));
        callback(error);
      });
    },
  },

  fd_sync__deps: ['$PageStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!FS.getStream(fd)) {
        wakeUp({{{ cDefine('EBADF') }}});
        return;
      }
      PageStorage.persist(function(error) { wakeUp(error ? {{{ cDefine('EIO') }}} : 0); });
    });
  },

  __syscall_rename__deps: ['$PageStorage'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return Asyncify.handleSleep(function(wakeUp) {
      try {
        FS.rename(UTF8ToString(oldpath), UTF8ToString(newpath));
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        wakeUp(-error.errno);
        return;
      }
      PageStorage.persist(function(error) { wakeUp(error ? -{{{ cDefine('EIO') }}} : 0); });
    });
  },
});
