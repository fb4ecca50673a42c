// The editor's folder (/pagedit) is kept in IndexedDB, file by file. A save writes a temporary
// file and renames it over the old one: the rename stores the new contents under the file's
// name in one transaction and returns only once the browser has stored it. A storage failure
// reads as a failed write, so the editor says the file cannot be written, and the folder is
// left as it was: the earlier file under its name, no temporary file. Only the files a change
// names are written or removed, so that a second tab of the editor, whose folder was read
// earlier, never takes away what this one saved. The kept pages' folder (/pagedit/.kept) is
// stored the same way, removals and new times too; when the page keeps its page while the tab
// is being hidden or left, nothing may wait, so all it changed goes to the store in one
// transaction begun at once.
mergeInto(LibraryManager.library, {
  // The page puts files into the folder through addFile, in the same order as the saves.
  $PageStorage__postset: 'Module["addToFolder"] = function(name, bytes, callback) { PageStorage.addFile(name, bytes, callback); };' +
    'Module["removeFromFolder"] = function(path, callback) { PageStorage.removeFile(path, callback); };' +
    'Module["renameInFolder"] = function(from, to, callback) { PageStorage.rename(from, to, callback); };' +
    'Module["refreshFolder"] = function(callback) { PageStorage.refresh(callback); };' +
    'Module["storageWaiting"] = function() { return PageStorage.waiting > 0; };' +
    'Module["withoutWaiting"] = function(act) { return PageStorage.withoutWaiting(act); };',
  $PageStorage__deps: ['$IDBFS', '$Asyncify'],
  $PageStorage: {
    folder: '/pagedit',
    keptFolder: '/pagedit/.kept',
    pending: null,  // the last change asked for (a library's values are written out as text)
    failed: false,  // the last change was refused: the page says so until one is stored
    waiting: 0,     // the program waits for the browser's storage
    unwaited: false,  // set while the page runs the program for a moment, which may not wait
    batch: null,      // what that moment changed: { store, remove } paths
    changedAt: {},    // when this tab last changed each path, for a look at the store begun before

    inFolder: function(path) { return path.startsWith(PageStorage.folder + '/'); },

    // A save's temporary file, whose contents the rename stores under the file's own name.
    isTemporary: function(path) { return /\/\.pagedit-[^\/]*$/.test(path); },

    // Stores the files at storePaths as they are now and removes removePaths, in one
    // transaction, after the changes asked for before. callback(error or null).
    write: function(storePaths, removePaths, callback) {
      storePaths = storePaths.filter(PageStorage.inFolder);
      removePaths = removePaths.filter(PageStorage.inFolder);
      // A file of the kept pages' folder never stands in the store without the folder, which
      // the next start could not read.
      if (storePaths.some(function(path) { return path.startsWith(PageStorage.keptFolder + '/'); }))
        storePaths = [PageStorage.keptFolder].concat(storePaths);
      if (!storePaths.length && !removePaths.length) return callback(null);
      var now = Date.now();
      storePaths.concat(removePaths).forEach(function(path) { PageStorage.changedAt[path] = now; });
      if (PageStorage.batch) {
        PageStorage.batch.store.push.apply(PageStorage.batch.store, storePaths);
        PageStorage.batch.remove.push.apply(PageStorage.batch.remove, removePaths);
        return callback(null);
      }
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
        if (!error) Module['folderChanged']();
      });
    },

    // The program run for a moment while the tab is hidden or left, after which the page may
    // run no more: all it changed goes to the store in one transaction begun at once, not
    // after the changes waiting before it (each stores its files as they are when it runs).
    withoutWaiting: function(act) {
      PageStorage.unwaited = true;
      PageStorage.batch = { store: [], remove: [] };
      try {
        return act();
      } finally {
        var batch = PageStorage.batch;
        PageStorage.unwaited = false;
        PageStorage.batch = null;
        if (batch.store.length || batch.remove.length) {
          PageStorage.writeNow(batch.store, batch.remove, function(error) {
            if (error) Module['storageFailed'](String(error && error.message || error));
          });
        }
      }
    },

    // A program's wait for the browser: done(result) wakes it. Not while it may not wait: then
    // the change is stored behind it and its result is what the file system did.
    waitFor: function(act) {
      if (PageStorage.unwaited) {
        var now = null;
        act(function(result) { if (now === null) now = result; });
        return now === null ? 0 : now;
      }
      return Asyncify.handleSleep(function(wakeUp) {
        ++PageStorage.waiting;
        act(function(result) {
          --PageStorage.waiting;
          wakeUp(result);
        });
      });
    },

    // Renames in this tab's folder and stores the file under its new name, in one transaction;
    // a refusal puts both names back as they were. done(0) or done(-errno).
    rename: function(oldPath, newPath, done) {
      var from, to, replaced = null;
      try {
        from = FS.lookupPath(oldPath, { follow: false }).path;
        var target = FS.analyzePath(newPath);
        if (target.exists && FS.isFile(target.object.mode) && target.path !== from) {
          replaced = { contents: FS.readFile(target.path), mode: target.object.mode, timestamp: target.object.timestamp };
          // The runtime's rename over a file leaves the replaced one findable under the name
          // once the new one goes (removed, renamed): it is removed first.
          FS.unlink(target.path);
        }
        FS.rename(from, newPath);
        to = FS.lookupPath(newPath, { follow: false }).path;
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        if (replaced && !FS.analyzePath(newPath).exists) PageStorage.putBack(newPath, replaced);
        return done(-error.errno);
      }
      PageStorage.write([to], [from], function(error) {
        if (!error) return done(0);
        // As if the rename had never been: the caller removes its temporary file.
        FS.rename(to, from);
        if (replaced) PageStorage.putBack(to, replaced);
        done(-{{{ cDefine('EIO') }}});
      });
    },

    // unlink and rmdir: 0 or -errno; the store follows without being waited for.
    unlink: function(path, folder) {
      try {
        if (folder) FS.rmdir(path);
        else FS.unlink(path);
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
        return -error.errno;
      }
      if (!PageStorage.isTemporary(path)) PageStorage.write([], [path], function() {});
      return 0;
    },

    putBack: function(path, file) {
      FS.writeFile(path, file.contents);
      FS.chmod(path, file.mode);
      FS.utime(path, file.timestamp, file.timestamp);
    },

    removeFile: function(path, callback) {
      try {
        FS.unlink(path);
      } catch (error) {
        return callback(error);
      }
      PageStorage.write([], [path], callback);
    },

    // The files of the folder (and of the kept pages' folder) that this tab does not know, or
    // knows in an older state, are taken from the store, after the changes asked for before;
    // those gone from the store since this tab last had them go here too. A file written since
    // the look began is left as it is. callback(error or null).
    refresh: function(callback) {
      var started = Date.now(), stored = {};
      PageStorage.pending = (PageStorage.pending || Promise.resolve()).then(function() {
        return new Promise(function(resolve) {
          IDBFS.getDB(PageStorage.folder, function(error, db) {
            if (error) return resolve(error);
            try {
              var cursor = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).openCursor();
              cursor.onerror = function() { resolve(cursor.error); };
              cursor.onsuccess = function() {
                var entry = cursor.result;
                if (!entry) return resolve(null);
                var key = String(entry.key);
                if (PageStorage.isFollowed(key) && entry.value.contents) stored[key] = entry.value;
                entry.continue();
              };
            } catch (error) {
              resolve(error);
            }
          });
        });
      }).then(function(error) {
        if (!error) PageStorage.takeStored(stored, started);
        callback(error);
      });
    },

    // A plain file of the folder or of the kept pages' folder, no temporary file.
    isFollowed: function(path) {
      var folder = path.slice(0, path.lastIndexOf('/'));
      return (folder === PageStorage.folder || folder === PageStorage.keptFolder) && !PageStorage.isTemporary(path);
    },

    takeStored: function(stored, started) {
      var changedSince = function(path) { return PageStorage.changedAt[path] >= started; };
      Object.keys(stored).forEach(function(path) {
        var here = FS.analyzePath(path), entry = stored[path];
        if (changedSince(path)) return;
        if (here.exists && (!FS.isFile(here.object.mode) || here.object.timestamp >= entry.timestamp.getTime())) return;
        if (!FS.analyzePath(path.slice(0, path.lastIndexOf('/'))).exists) return;
        FS.writeFile(path, entry.contents);
        FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
      });
      [PageStorage.folder, PageStorage.keptFolder].forEach(function(folder) {
        if (!FS.analyzePath(folder).exists) return;
        FS.readdir(folder).forEach(function(name) {
          var path = folder + '/' + name, node = FS.analyzePath(path).object;
          if (node && FS.isFile(node.mode) && PageStorage.isFollowed(path) && !(path in stored) && node.timestamp < started &&
              !changedSince(path))
            FS.unlink(path);
        });
      });
    },

    // The folder holds some files as signed bytes (Int8Array), others as unsigned.
    sameBytes: function(one, other) {
      if (one.length !== other.length) return false;
      for (var index = 0; index < one.length; ++index) if ((one[index] & 255) !== (other[index] & 255)) return false;
      return true;
    },

    // The name a new file takes in the folder as the store holds it now (another tab may have
    // saved since this one read it): the first of NAME, NAME-2, ... that a file holding the same
    // contents has, so that nothing is added, or that no file has. The editor finds names in any
    // case of their letters, as DOS does, so KEP.VRN is a name kep.vrn already has.
    nameInStore: function(name, bytes, stored) {
      var folder = PageStorage.folder + '/';
      var folded = function(text) { return text.replace(/[a-z]/g, function(letter) { return letter.toUpperCase(); }); };
      var names = Object.keys(stored).filter(function(path) { return path.indexOf(folder) === 0; })
                                     .map(function(path) { return path.slice(folder.length); });
      if (FS.analyzePath(PageStorage.folder).exists) names = names.concat(FS.readdir(PageStorage.folder));
      var dot = name.lastIndexOf('.');
      var base = dot > 0 ? name.slice(0, dot) : name, extension = dot > 0 ? name.slice(dot) : '';
      for (var number = 1; ; ++number) {
        var candidate = number === 1 ? name : base + '-' + number + extension;
        var taken = names.filter(function(each) { return folded(each) === folded(candidate); });
        if (taken.length === 0) return { name: candidate, known: false };
        var same = taken.filter(function(each) { return folder + each in stored && PageStorage.sameBytes(stored[folder + each], bytes); });
        if (same.length > 0) return { name: same[0], known: true };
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
        if (!error) Module['folderChanged']();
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

    // The files at the paths as they are now: a path stored that is gone since is removed, one
    // removed that is there again is stored.
    writeNow: function(storePaths, removePaths, done) {
      var paths = storePaths.concat(removePaths).filter(function(path, index, all) { return all.indexOf(path) === index; });
      var there = function(path) { return FS.analyzePath(path).exists; };
      storePaths = paths.filter(there);
      removePaths = paths.filter(function(path) { return !there(path); });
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
        // Asked for now, so that a page being left still has it stored.
        if (store.transaction.commit) store.transaction.commit();
      });
    },
  },

  fd_sync__deps: ['$PageStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return PageStorage.waitFor(function(done) {
      var stream = FS.getStream(fd);
      if (!stream) return done({{{ cDefine('EBADF') }}});
      var path = FS.getPath(stream.node);
      if (PageStorage.isTemporary(path)) return done(0);
      PageStorage.write([path], [], function(error) { done(error ? {{{ cDefine('EIO') }}} : 0); });
    });
  },

  __syscall_rename__deps: ['$PageStorage'],
  __syscall_rename__sig: 'iii',
  __syscall_rename: function(oldpath, newpath) {
    return PageStorage.waitFor(function(done) { PageStorage.rename(UTF8ToString(oldpath), UTF8ToString(newpath), done); });
  },

  // A file removed (a kept page, its note) or given a time (the kept page made the newest) is
  // so in the store too; these never wait.
  __syscall_unlink__deps: ['$PageStorage', '$PATH'],
  __syscall_unlink__sig: 'ii',
  __syscall_unlink: function(path) { return PageStorage.unlink(PATH.normalize(UTF8ToString(path)), false); },

  __syscall_unlinkat__deps: ['$PageStorage', '$SYSCALLS', '$PATH'],
  __syscall_unlinkat__sig: 'iiii',
  __syscall_unlinkat: function(dirfd, path, flags) {
    try {
      path = PATH.normalize(SYSCALLS.calculateAt(dirfd, UTF8ToString(path)));
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
    return PageStorage.unlink(path, flags === {{{ cDefine('AT_REMOVEDIR') }}});
  },

  __syscall_utimensat__deps: ['$PageStorage', '$SYSCALLS', '$PATH'],
  __syscall_utimensat__sig: 'iiiii',
  __syscall_utimensat: function(dirfd, path, times, flags) {
    var millisecondsAt = function(at) {
      return {{{ makeGetValue('at', C_STRUCTS.timespec.tv_sec, 'i32') }}} * 1000 +
             {{{ makeGetValue('at', C_STRUCTS.timespec.tv_nsec, 'i32') }}} / 1000000;
    };
    try {
      path = PATH.normalize(SYSCALLS.calculateAt(dirfd, UTF8ToString(path), true));
      var now = Date.now();
      FS.utime(path, times ? millisecondsAt(times) : now, times ? millisecondsAt(times + {{{ C_STRUCTS.timespec.__size__ }}}) : now);
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
    if (!PageStorage.isTemporary(path)) PageStorage.write([path], [], function() {});
    return 0;
  },
});
