// Runs inside the page's module before main(): the data folder on IndexedDB,
// and the hooks the C++ side calls (FolderSyncWeb.cpp, mainWeb.cpp).

var klondikeStorageOk = true;

// Said once; the game goes on with its files in memory only.
function klondikeStorageUnavailable(why) {
  if (!klondikeStorageOk) return;
  klondikeStorageOk = false;
  console.warn("klondike: storage unavailable: " + why);
  if (Module.onStorageUnavailable) Module.onStorageUnavailable(String(why));
}

Module.preRun = Module.preRun || [];
// The page's owner names the catalogue service (window.klondikeCatalogueUrl,
// set before the game loads); a page without one asks no server for it.
Module.preRun.push(function () {
  if (typeof window.klondikeCatalogueUrl === "string") ENV.KLONDIKE_CATALOGUE_URL = window.klondikeCatalogueUrl;
});
Module.preRun.push(function () {
  FS.mkdir("/data");
  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    klondikeStorageUnavailable(e);
    return;
  }
  // main() reads the preferences: it waits until the stored files are in.
  addRunDependency("klondike-storage");
  try {
    FS.syncfs(true, function (err) {
      if (err) klondikeStorageUnavailable(err);
      removeRunDependency("klondike-storage");
    });
  } catch (e) {
    klondikeStorageUnavailable(e);
    removeRunDependency("klondike-storage");
  }
});

// Writes the data folder through to IndexedDB after each change; one write
// at a time, and a change made during a write is written after it.
var klondikeSyncing = false;
var klondikeSyncAgain = false;
function klondikeSync() {
  if (!klondikeStorageOk) return;
  if (klondikeSyncing) {
    klondikeSyncAgain = true;
    return;
  }
  klondikeSyncing = true;
  FS.syncfs(false, function (err) {
    klondikeSyncing = false;
    if (err) {
      klondikeStorageUnavailable(err);
      return;
    }
    if (klondikeSyncAgain) {
      klondikeSyncAgain = false;
      klondikeSync();
    } else if (Module.onSaved) {
      Module.onSaved();
    }
  });
}

function klondikeStarted() { if (Module.onStarted) Module.onStarted(); }
function klondikeFailed() { if (Module.onStartFailed) Module.onStartFailed(); }
// The game's own loader has fetched the chosen cards and table: the deal begins.
function klondikeTableReady() { if (Module.onTableReady) Module.onTableReady(); }

// The game asked to end: a page cannot close itself, so it goes back to the
// page the player came from, or stays on the table.
function klondikeExit() {
  if (history.length > 1) history.back();
}
