// The page around the game (runs before the program starts): the loading bar, the
// check for WebGL2, the one-tab rule, the save folder kept in IndexedDB, sound after
// the first touch, and the page's address turned into the game's command line.
// State for the browser test: Module.ftsState ("loading", "running", "ended",
// "elsewhere", "nowebgl", "failed"), Module.ftsFrames, Module.ftsFirstFrameMs, Module.ftsSaves.

(function () {
  var SAVE_FOLDER = '/save';        // engine/files.cpp names the same folder
  var LOCK_NAME = 'farmtoshelf-save';
  var WRITE_BACK_MS = 500;          // a closed tab loses at most about a second

  var notice = document.getElementById('notice');
  var message = document.getElementById('message');
  var bar = document.querySelector('#bar > div');
  var canvas = document.getElementById('canvas');

  function show(title, text) {
    notice.classList.remove('hidden');
    document.getElementById('bar').classList.add('hidden');
    notice.querySelector('h1').textContent = title;
    message.textContent = text;
  }

  Module.ftsState = 'loading';
  Module.ftsFrames = 0;
  Module.ftsFirstFrameMs = null;
  Module.ftsSaves = 0;
  Module.canvas = canvas;

  // ?autoplay&seconds=60&seed=3 runs as --autoplay --seconds 60 --seed 3.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = args;

  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      message.textContent = 'Loading… ' + Math.round(Number(m[2]) / 1e6 * 10) / 10 + ' MB';
    }
  };
  Module.onAbort = function (what) {
    Module.ftsState = 'failed';
    show('Farm to Shelf stopped', 'The game stopped with an error (' + what + '). Reload the page to play on: ' +
         'your shop is kept up to its last second.');
  };

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // Keeps the save folder in IndexedDB: copied back a moment after the frames that wrote
  // to it, and at once when the page is hidden or closed.
  var saving = false, again = false, lastSave = 0, keepSaves = true;
  function saveNow(done) {
    if (!keepSaves) return done && done();
    if (saving) {
      again = true;
      return done && done();
    }
    saving = true;
    lastSave = performance.now();
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('farmtoshelf: the save could not be written to the browser storage: ' + err);
      else Module.ftsSaves++;
      if (again) {
        again = false;
        saveNow();
      }
      if (done) done();
    });
  }
  Module.ftsSaveNow = function () { return new Promise(function (resolve) { saveNow(resolve); }); };

  Module.postMainLoop = function () {
    Module.ftsFrames++;
    if (Module.ftsFirstFrameMs === null) {
      Module.ftsFirstFrameMs = performance.now();
      Module.ftsState = 'running';
      notice.classList.add('hidden');
    }
    if (performance.now() - lastSave >= WRITE_BACK_MS) saveNow();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', function () { saveNow(); });


  // Loads the save folder, then lets the program start.
  function openSaveFolder() {
    FS.mkdir(SAVE_FOLDER);
    FS.mount(IDBFS, {}, SAVE_FOLDER);
    FS.syncfs(true, function (err) {
      if (err) {
        // Storage the browser cannot read is left as it is: this run plays unsaved
        // rather than writing over what may still be read another time.
        keepSaves = false;
        console.warn('farmtoshelf: the browser storage of the save could not be read: ' + err);
        show('Farm to Shelf', 'This browser\'s storage for the game could not be read (' + err + '). ' +
             'The game plays, but nothing of this visit is kept.');
        setTimeout(function () { notice.classList.add('hidden'); }, 4000);
      }
      removeRunDependency('fts-save');
    });
  }

  // The game's loop has ended (--seconds), or main returned without one (--screenshot,
  // --print-save): the canvas shows what was drawn last.
  Module.ftsEnded = function () {
    Module.ftsState = 'ended';
    notice.classList.add('hidden');
    saveNow();
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Browser.mainLoop.func) Module.ftsEnded();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('fts-save');
    if (!hasWebGl2()) {
      Module.ftsState = 'nowebgl';
      show('Farm to Shelf needs WebGL2',
           'This browser does not offer WebGL2 (or has it turned off), which the game draws with. ' +
           'A current Firefox, Chrome, Edge or Safari has it; check that hardware acceleration is on.');
      return;  // the program never starts
    }
    if (!navigator.locks) {
      // Without the Web Locks API (a page not served over https or from this machine)
      // the one-tab rule cannot be kept: say so and play.
      console.warn('farmtoshelf: this page cannot tell whether the game is open in another tab');
      openSaveFolder();
      return;
    }
    function play() {
      openSaveFolder();
      return new Promise(function () {});  // held for as long as the page lives
    }
    navigator.locks.request(LOCK_NAME, {ifAvailable: true}, function (lock) {
      if (lock) return play();
      Module.ftsState = 'elsewhere';
      show('Farm to Shelf is open elsewhere',
           'The game is already open in another tab or window of this browser. This page does not ' +
           'play, so the two cannot overwrite each other\'s shop. It starts by itself once the other one closes.');
      // Waits for the other page to let go (a closed tab, or the page this one reloads).
      navigator.locks.request(LOCK_NAME, function () {
        Module.ftsState = 'loading';
        show('Farm to Shelf', 'Loading…');
        return play();
      });
    });
  });
})();
