// The editor's folder (/pagedit) is kept in IndexedDB, file by file. A save calls fsync on its
// temporary file and then renames it over the old one; both return only once the browser has
// stored the change, and report a storage failure as a failed write, so the editor says the
// file cannot be written. Only the files a change names are written or removed, so that a
// second tab of the editor, whose folder was read earlier, never takes away what this one saved.
mergeInto(LibraryManager.library, {
  // The page stores files it puts into the folder the same way, in the same order.
  $PageStorage__postset: 'Module["storeFiles"] = function(paths, callback) { PageStorage.write(paths, [], callback); };',
  $PageStorage__deps: ['$IDBFS'],
  $PageStorage: {
    folder: '/pagedit',
    pending: null,  // the last change asked for (a library's values are written out as text)

    inFolder: function(path) { return path.startsWith(PageStorage.folder + '/'); },

    // Stores the files at storePaths as they are now and removes removePaths, in one
    // transaction, after the changes asked for before. callback(error or null).
    write: function(storePaths, removePaths, callback) {
      storePaths = storePaths.filter(PageStorage.inFolder);
      removePaths = removePaths.filter(PageStorage.inFolder);
      PageStorage.pending = (PageStorage.pending || Promise.resolve()).then(function() {
        return new Promise(function(resolve) {
          try {
            PageStorage.writeNow(storePaths, removePaths, function(error) { resolve(error || null); });
          } catch (error) {
            resolve(error);
          }
        });
      }).then(function(error) {
        if (error) Module['storageFailed'](String(error && error.message || error));
        callback(error);
      });
    },

    writeNow: function(storePaths, removePaths, done) {
      var entries = [];
      for (var index = 0; index < storePaths.length; ++index) {
        var failure = null;
        IDBFS.loadLocalEntry(storePaths[index], function(error, entry) {
          failure = error;
          entries.push(entry);
        });
        if (failure) return done(failure);
      }
      IDBFS.getDB(PageStorage.folder, function(error, db) {
        if (error) return done(error);
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (error) {
          return done(error);
        }
        var finished = false;
        var finish = function(error) {
          if (finished) return;
          finished = true;
          done(error);
        };
        transaction.oncomplete = function() { finish(null); };
        transaction.onabort = function() { finish(transaction.error || new Error('the browser refused to store the folder')); };
        transaction.onerror = function(event) { event.preventDefault(); };
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        try {
          entries.forEach(function(entry, index) { store.put(entry, storePaths[index]); });
          removePaths.forEach(function(path) { store.delete(path); });
        } catch (error) {
          transaction.abort();
        }
      });
    },
  },

  fd_sync__deps: ['$PageStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return Asyncify.handleSleep(function(wakeUp) {
      var stream = FS.getStream(fd);
      if (!stream) {
        wakeUp({{{ cDefine('EBADF') }}});
        return;
      }
      PageStorage.write([FS.getPath(stream.node)], [], function(error) { wakeUp(error ? {{{ cDefine('EIO') }}} : 0); });
    });
  },

  __syscall_rename__deps: ['$PageStorage'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return Asyncify.handleSleep(function(wakeUp) {
      var from, to;
      try {
        from = FS.lookupPath(UTF8ToString(oldpath), { follow: false }).path;
        FS.rename(from, UTF8ToString(newpath));
        to = FS.lookupPath(UTF8ToString(newpath), { follow: false }).path;
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        wakeUp(-error.errno);
        return;
      }
      PageStorage.write([to], [from], function(error) { wakeUp(error ? -{{{ cDefine('EIO') }}} : 0); });
    });
  },
});
