// The game's data folder (game.db) kept in IndexedDB.
//
// The folder is an IDBFS mount, filled from IndexedDB before the game starts.
// After every committed store write the game calls Module.halcyra.storageFlush(),
// from inside SQLite's commit (its commit hook, before the file is final). The
// files of the folder are therefore copied a moment later, once the game's
// code has returned to the page (a microtask: the game is then between two
// statements, so the copy is a committed state), and written to IndexedDB in
// one transaction. One flush runs at a time; writes that come meanwhile are
// gathered into one more flush. The records are IDBFS's own (the database is
// named after the mount point, store FILE_DATA), so FS.syncfs(true) reads them.
//
// The transfer is done here rather than by FS.syncfs(false): IDBFS compares
// modification times to the millisecond, so a write in the same millisecond
// as the previous flush would be skipped, and the IDBFS of this emscripten
// loses the error of a failed put (quota), so the sync never calls back.
//
// When IndexedDB is missing, refuses to open, or a write fails (quota, private
// mode), the game plays on the in-memory folder and the player is told once
// that progress will not be kept. A flush resolves true only once its
// transaction has completed; nothing else reports a save as kept.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});

  const STORE = 'FILE_DATA'; // IDBFS's object store
  const VERSION = 21; // IDBFS's database version
  const NOT_KEPT =
    'Progress cannot be saved in this browser (its storage is blocked or full). ' +
    'You can play on, but finished levels and settings will not be kept.';

  const state = {
    mounted: false,
    dir: null,
    writable: false, // false in a second tab
    refused: null, // why storage is not used, or null
    flushes: 0, // flush transactions completed
    kept: false, // the last flush reached IndexedDB
    failures: 0,
    running: false,
  };
  let FS = null;
  let db = null;
  let running = null; // the flush in progress
  let queued = null; // the one flush that follows it

  // Told once; a later flush is still tried (a full quota may clear), but
  // only a completed transaction counts as kept.
  function refuse(reason) {
    if (!state.refused) {
      state.refused = String(reason);
      console.warn('Storage: progress will not be kept: ' + state.refused);
      if (page.notice) page.notice.show('storage', NOT_KEPT);
    }
  }

  function requestToPromise(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = (e) => {
        e.preventDefault();
        reject(request.error || new Error('IndexedDB request failed'));
      };
    });
  }

  function openDatabase(name) {
    return new Promise((resolve, reject) => {
      let request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('IndexedDB is not available');
        request = indexedDB.open(name, VERSION);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = () => {
        const upgrade = request.result;
        const files = upgrade.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE)
          : upgrade.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (e) => {
        e.preventDefault();
        reject(request.error || new Error('IndexedDB refused to open'));
      };
      request.onblocked = () => reject(new Error('IndexedDB is blocked by an older version of the page'));
    });
  }

  // Every entry under dir as IDBFS stores it: { timestamp, mode[, contents] }.
  function snapshot(dir) {
    const entries = new Map();
    const walk = (path) => {
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const child = path + '/' + name;
        const stat = FS.stat(child);
        if (FS.isDir(stat.mode)) {
          entries.set(child, { timestamp: stat.mtime, mode: stat.mode });
          walk(child);
        } else if (FS.isFile(stat.mode)) {
          entries.set(child, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(child) });
        }
      }
    };
    walk(dir);
    return entries;
  }

  function transactionDone(tx) {
    return new Promise((resolve, reject) => {
      // A failed request is left to abort the whole transaction: a part of a
      // flush is never kept without the rest.
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(tx.error || new Error('IndexedDB transaction aborted'));
    });
  }

  // Requests are made inside the transaction's own callbacks so that it stays
  // active between them.
  function load(dir) {
    return new Promise((resolve, reject) => {
      const tx = db.transaction([STORE], 'readonly');
      const done = transactionDone(tx);
      const store = tx.objectStore(STORE);
      const keys = store.getAllKeys();
      const values = store.getAll();
      done
        .then(() => {
          // Only plain paths inside the folder are loaded. A record whose
          // key climbs out of it ('..') or is not a plain path is left in
          // IndexedDB as it is: never loaded, and never deleted by a flush.
          const entries = [];
          keys.result.forEach((key, i) => {
            const path = String(key);
            if (!path.startsWith(dir + '/')) return;
            if (path.slice(dir.length + 1).split('/').every((part) => part !== '' && part !== '.' && part !== '..'))
              entries.push([path, values.result[i]]);
            else console.warn('Storage: left alone in IndexedDB (not a path inside ' + dir + '): ' + JSON.stringify(path));
          });
          // Folders before the files in them.
          entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
          for (const [path, entry] of entries) {
            if (!entry || typeof entry.mode !== 'number') continue;
            if (FS.isDir(entry.mode)) {
              FS.mkdirTree(path, entry.mode);
            } else if (FS.isFile(entry.mode) && entry.contents) {
              // Anything but bytes or text cannot be the file: the folder is
              // not used at all (the game plays in memory, the record stays).
              if (!(entry.contents instanceof Uint8Array) && typeof entry.contents !== 'string')
                throw new Error(path + ' in IndexedDB is not a file\'s contents');
              FS.writeFile(path, entry.contents);
              FS.chmod(path, entry.mode);
            } else {
              continue;
            }
            const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
            FS.utime(path, time, time);
          }
          storedKeys = new Set(entries.map(([key]) => key));
          resolve(entries.length);
        })
        .catch(reject);
    });
  }

  // Every request is made at once, in this task: a flush started on pagehide
  // has no later callback to wait for. The keys IndexedDB holds are known
  // from the load and from each completed flush.
  let storedKeys = new Set();
  function write(entries) {
    const tx = db.transaction([STORE], 'readwrite');
    const done = transactionDone(tx);
    const store = tx.objectStore(STORE);
    for (const key of storedKeys) if (!entries.has(key)) store.delete(key);
    for (const [path, entry] of entries) store.put(entry, path);
    // Commit now rather than when the task ends: a page being unloaded may not get there.
    if (tx.commit) tx.commit();
    const keys = new Set(entries.keys());
    return done.then(() => {
      storedKeys = keys;
    });
  }

  async function flushOnce() {
    if (!state.writable || !db) return false;
    let entries;
    try {
      entries = snapshot(state.dir);
    } catch (e) {
      console.warn('Storage: the data folder could not be read: ' + e);
      state.failures++;
      return false;
    }
    try {
      await write(entries);
      state.flushes++;
      state.kept = true;
      return true;
    } catch (e) {
      state.failures++;
      state.kept = false;
      refuse(e && e.name ? e.name + ': ' + e.message : e);
      return false;
    }
  }

  // Resolves true when everything written before the call is in IndexedDB.
  function flush() {
    if (!state.mounted || !state.writable || !db) return Promise.resolve(false);
    if (!running) {
      state.running = true;
      running = Promise.resolve()
        .then(flushOnce)
        .finally(() => {
          running = null;
          state.running = !!queued;
        });
      return running;
    }
    if (!queued) {
      queued = running.then(() => {
        queued = null;
        return flush();
      });
    }
    return queued;
  }

  // Mounts dir and fills it from IndexedDB. Never rejects: storage that cannot
  // be used leaves an in-memory folder and a message to the player.
  async function mount(Module, dir = '/data', options = {}) {
    FS = Module.FS;
    state.dir = dir;
    state.writable = options.writable !== false;
    const idbfs = FS.filesystems && FS.filesystems.IDBFS;
    try {
      FS.mkdir(dir);
    } catch (e) {
      // already there
    }
    FS.mount(idbfs || FS.filesystems.MEMFS, {}, dir);
    state.mounted = true;
    Module.halcyra = Module.halcyra || {};
    Module.halcyra.storageFlush = flush;
    try {
      db = await openDatabase(dir);
      db.onversionchange = () => db.close();
      await load(dir);
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    } catch (e) {
      db = null;
      refuse(e && e.name ? e.name + ': ' + e.message : e);
    }
    return { writable: state.writable, refused: state.refused };
  }

  // The page may be gone before a queued flush would start: this one goes to
  // IndexedDB now, which orders it after the flush already running.
  function onLeave() {
    if (state.mounted && state.writable && db) flushOnce();
  }
  window.addEventListener('pagehide', onLeave);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') onLeave();
  });

  // Another tab turned out to be the one that writes.
  function stopWriting() {
    state.writable = false;
  }

  page.storage = { mount, flush, stopWriting, state: () => Object.assign({}, state) };

  // In the game's page: before main, once the packs are in, the tab is asked
  // whether it may write, and the folder is filled.
  if (window.HalcyraBoot) {
    window.HalcyraBoot.beforeMain(async (Module) => {
      const tab = page.tabs ? await page.tabs.claim() : { primary: true };
      await mount(Module, '/data', { writable: tab.primary });
    });
  }
})();
