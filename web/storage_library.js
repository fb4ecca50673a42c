// The editor's folder (/pagedit) is kept in IndexedDB, file by file. A save writes a temporary
// file and renames it over the old one: the rename stores the new contents under the file's
// name in one transaction and returns only once the browser has stored it. A storage failure
// reads as a failed write, so the editor says the file cannot be written, and the folder is
// left as it was: the earlier file under its name, no temporary file. Only the files a change
// names are written or removed, so that a second tab of the editor, whose folder was read
// earlier, never takes away what this one saved.
mergeInto(LibraryManager.library, {
  // The page puts files into the folder through addFile, in the same order as the saves.
  $PageStorage__postset: 'Module["addToFolder"] = function(name, bytes, callback) { PageStorage.addFile(name, bytes, callback); };',
  $PageStorage__deps: ['$IDBFS'],
  $PageStorage: {
    folder: '/pagedit',
    pending: null,  // the last change asked for (a library's values are written out as text)
    failed: false,  // the last change was refused: the page says so until one is stored

    inFolder: function(path) { return path.startsWith(PageStorage.folder + '/'); },

    // A save's temporary file, whose contents the rename stores under the file's own name.
    isTemporary: function(path) { return /\/\.pagedit-[^\/]*$/.test(path); },

    // Stores the files at storePaths as they are now and removes removePaths, in one
    // transaction, after the changes asked for before. callback(error or null).
    write: function(storePaths, removePaths, callback) {
      storePaths = storePaths.filter(PageStorage.inFolder);
      removePaths = removePaths.filter(PageStorage.inFolder);
      if (!storePaths.length && !removePaths.length) return callback(null);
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
        else if (PageStorage.failed) Module['storageRecovered']();
        PageStorage.failed = !!error;
        callback(error);
      });
    },

    // The folder holds some files as signed bytes (Int8Array), others as unsigned.
    sameBytes: function(one, other) {
      if (one.length !== other.length) return false;
      for (var index = 0; index < one.length; ++index) if ((one[index] & 255) !== (other[index] & 255)) return false;
      return true;
    },

    // The name a new file takes in the folder as the store holds it now (another tab may have
    // saved since this one read it): the first of NAME, NAME-2, ... that holds the same
    // contents, so that nothing is added, or that no file has.
    nameInStore: function(name, bytes, stored) {
      var path = function(candidate) { return PageStorage.folder + '/' + candidate; };
      var dot = name.lastIndexOf('.');
      var base = dot > 0 ? name.slice(0, dot) : name, extension = dot > 0 ? name.slice(dot) : '';
      for (var number = 1; ; ++number) {
        var candidate = number === 1 ? name : base + '-' + number + extension;
        if (path(candidate) in stored && PageStorage.sameBytes(stored[path(candidate)], bytes)) return { name: candidate, known: true };
        if (!(path(candidate) in stored) && !FS.analyzePath(path(candidate)).exists) return { name: candidate, known: false };
      }
    },

    // Adds a file to the folder in one transaction, after the changes asked for before, and to
    // this tab's copy of it. callback(error or null, the name it has there).
    addFile: function(name, bytes, callback) {
      var chosen = null;
      PageStorage.pending = (PageStorage.pending || Promise.resolve()).then(function() {
        return new Promise(function(resolve) {
          try {
            PageStorage.addNow(name, bytes, function(error, result) { chosen = result; resolve(error || null); });
          } catch (error) {
            resolve(error);
          }
        });
      }).then(function(error) {
        var path = chosen && PageStorage.folder + '/' + chosen.name;
        if (!error && (!chosen.known || !FS.analyzePath(path).exists)) FS.writeFile(path, bytes);
        callback(error, chosen && chosen.name);
      });
    },

    // One read-write transaction on the folder's store: fill(store) puts and deletes in it, and
    // done(error) comes once, when the browser has stored all of it or refused any of it.
    inTransaction: function(done, fill) {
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
        try {
          fill(transaction.objectStore(IDBFS.DB_STORE_NAME));
        } catch (error) {
          transaction.abort();
        }
      });
    },

    addNow: function(name, bytes, done) {
      var chosen = null;
      PageStorage.inTransaction(function(error) { error ? done(error) : done(null, chosen); }, function(store) {
        var stored = {};
        var cursor = store.openCursor();
        cursor.onsuccess = function() {
          var entry = cursor.result;
          if (entry) {
            var key = String(entry.key);
            if (PageStorage.inFolder(key) && key.indexOf('/', PageStorage.folder.length + 1) < 0 && entry.value.contents)
              stored[key] = entry.value.contents;
            entry.continue();
            return;
          }
          chosen = PageStorage.nameInStore(name, bytes, stored);
          if (!chosen.known)
            store.put({ timestamp: new Date(), mode: 0o100644, contents: bytes }, PageStorage.folder + '/' + chosen.name);
        };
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
      PageStorage.inTransaction(done, function(store) {
        entries.forEach(function(entry, index) { store.put(entry, storePaths[index]); });
        removePaths.forEach(function(path) { store.delete(path); });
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
      var path = FS.getPath(stream.node);
      if (PageStorage.isTemporary(path)) {
        wakeUp(0);
        return;
      }
      PageStorage.write([path], [], function(error) { wakeUp(error ? {{{ cDefine('EIO') }}} : 0); });
    });
  },

  __syscall_rename__deps: ['$PageStorage'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return Asyncify.handleSleep(function(wakeUp) {
      var from, to, replaced = null;
      try {
        from = FS.lookupPath(UTF8ToString(oldpath), { follow: false }).path;
        var target = FS.analyzePath(UTF8ToString(newpath));
        if (target.exists && FS.isFile(target.object.mode))
          replaced = { contents: FS.readFile(target.path), mode: target.object.mode };
        FS.rename(from, UTF8ToString(newpath));
        to = FS.lookupPath(UTF8ToString(newpath), { follow: false }).path;
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        wakeUp(-error.errno);
        return;
      }
      PageStorage.write([to], [from], function(error) {
        if (!error) return wakeUp(0);
        // As if the rename had never been: the caller removes its temporary file.
        FS.rename(to, from);
        if (replaced) {
          FS.writeFile(to, replaced.contents);
          FS.chmod(to, replaced.mode);
        }
        wakeUp(-{{{ cDefine('EIO') }}});
      });
    });
  },
});
