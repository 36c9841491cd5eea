// offroad-page.js - the page around the game: loading bar, messages, the player's storage,
// the first-touch audio unlock, the query parameters and the window.offroad hook.
//
// The game (offroad.js/.wasm, its files in offroad.data) runs in the canvas. The player's files
// live in SDL's preference folder, /libsdl/offroad, mounted on IndexedDB while the game's files
// download and loaded back from it before main(); the game asks for a copy after each batch of store writes
// (Module.offroadKeepFiles). Where the browser refuses storage the game runs on with its
// progress in memory, and a note says so. The drawing buffer's pixel ratio is chosen here
// (Module.offroadPixelRatio), and start-up phases are left as performance marks.
'use strict';

(function () {
  const PLAYER_FOLDER = '/libsdl/offroad';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loading = $('loading');
  const bar = $('loading-bar');
  const loadingText = $('loading-text');

  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
  ready.catch(() => {});  // the page shows the reason itself
  let failed = false;
  let started = false;  // the game's runtime is up: its faults are no longer download faults

  // Start-up phases on the page's clock, for the benchmark (performance marks "offroad:NAME").
  function mark(name) {
    try { performance.mark(`offroad:${name}`); } catch (e) { /* no user timing */ }
  }

  // --- Messages ---------------------------------------------------------------------------------
  function fail(text) {
    if (failed) return;
    failed = true;
    $('message-text').textContent = text;
    $('message').hidden = false;
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    rejectReady(new Error(text));
  }

  // The game stopped on a fault. A C++ exception nothing caught reaches the page as the bare
  // address of its object, which tells a player nothing: that is said in words.
  function fault(what) {
    let detail = String(what && what.message ? what.message : what).replace(/^Uncaught\s+/, '').trim();
    if (typeof what === 'number' || /^-?\d+$/.test(detail)) detail = 'an error inside the game that it did not handle';
    detail = detail.replace(/^Aborted\((.*)\)[\s\S]*$/, '$1').slice(0, 200);
    fail(`The game stopped on a fault and cannot go on${detail ? ` (${detail})` : ''}. ` +
         'Reloading the page starts it again; your progress up to the last save is kept.');
  }

  function note(text) {
    const n = $('note');
    n.textContent = text;
    n.hidden = false;
    setTimeout(() => { n.hidden = true; }, 8000);
  }

  function progress(fraction, text) {
    bar.style.width = `${Math.round(Math.max(0, Math.min(1, fraction)) * 100)}%`;
    if (text) loadingText.textContent = text;
  }

  // --- The player's storage ---------------------------------------------------------------------
  const storage = { kept: false, syncing: false, again: false, waiters: [] };

  function settle() {
    const waiters = storage.waiters.splice(0);
    for (const w of waiters) w();
  }

  // One FS.syncfs at a time; a copy asked for meanwhile runs once it ends, so the last write
  // always reaches IndexedDB.
  function keepFiles() {
    if (!storage.kept) return settle();
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    Module.FS.syncfs(false, (err) => {
      storage.syncing = false;
      if (err) {
        storage.kept = false;
        Module.offroadStorageKept = false;
        note('Progress can no longer be saved in this browser; it is kept until the page closes.');
      }
      if (storage.again && storage.kept) { storage.again = false; keepFiles(); return; }
      storage.again = false;
      settle();
    });
  }

  function mountPlayerFolder() {
    const FS = Module.FS;
    for (const dir of ['/libsdl', PLAYER_FOLDER]) {
      try { FS.mkdir(dir); } catch (e) { /* already there */ }
    }
    let idb = null;
    try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
    if (!idb) return refused('this browser keeps no site data');
    try {
      FS.mount(FS.filesystems.IDBFS, {}, PLAYER_FOLDER);
    } catch (e) {
      return refused(String(e && e.message || e));
    }
    Module.addRunDependency('player-files');
    mark('store-open');
    FS.syncfs(true, (err) => {
      mark('store-loaded');
      if (err) {
        refused(String(err && err.message || err));
      } else {
        storage.kept = true;
        Module.offroadStorageKept = true;
      }
      Module.removeRunDependency('player-files');
    });
  }

  function refused(why) {
    storage.kept = false;
    Module.offroadStorageKept = false;
    console.warn(`offroad: storage refused (${why}); progress is kept in memory`);
    note('This browser refused storage: progress is kept only until the page closes.');
  }

  // --- What the game is started with ------------------------------------------------------------
  function gameArguments() {
    const args = [];
    const w = Math.max(1, Math.round(canvas.clientWidth || window.innerWidth));
    const h = Math.max(1, Math.round(canvas.clientHeight || window.innerHeight));
    args.push('--screen', `${w}x${h}`);
    const query = new URLSearchParams(location.search);
    if (query.get('autopilot') === '1') args.push('--autopilot-level', query.get('level') || '1');
    return args;
  }

  // --- The drawing buffer's pixel ratio -------------------------------------------------------
  // The device's, at most 2 and within a pixel budget: a phone's GPU (and a software one) pays
  // for every pixel of the UI pass, the 3D view's stretch and the page's compositing, and at 2
  // device pixels a CSS pixel the UI text is still sharp; the browser scales the rest.
  const MAX_PIXEL_RATIO = 2;
  const PIXEL_BUDGET = 2.0e6;
  function pixelRatio() {
    const device = (typeof devicePixelRatio === 'number' && devicePixelRatio > 0) ? devicePixelRatio : 1;
    const css = Math.max(1, canvas.clientWidth * canvas.clientHeight || window.innerWidth * window.innerHeight);
    const inBudget = Math.sqrt(PIXEL_BUDGET / css);
    return Math.min(device, Math.max(1, Math.min(MAX_PIXEL_RATIO, inBudget)));
  }

  // --- Audio ------------------------------------------------------------------------------------
  // The game's audio (SDL's) plays through Module.SDL2.audioContext when there is one; making it
  // costs tens of milliseconds, spent while the files download (which it delays by less) rather
  // than in main().
  function openAudio() {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const sdl = Module.SDL2 = Module.SDL2 || {};
      if (!sdl.audioContext) sdl.audioContext = new Context();
    } catch (e) {
      console.warn(`offroad: no audio context yet (${e}); the game makes its own`);
    }
  }

  // The first touch unlocks audio.
  function unlockAudio() {
    const sdl = Module.SDL2;
    const ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, unlockAudio, true);
  // No pinch zoom, double-tap zoom or page scroll on touch (iOS ignores the viewport's word).
  for (const type of ['gesturestart', 'gesturechange', 'dblclick']) document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // --- The hook the browser tests and the benchmark read ----------------------------------------
  const exported = (name) => typeof Module[`_${name}`] === 'function';
  function text(ptr) { return ptr ? Module.UTF8ToString(ptr) : null; }
  function withFloats(count, fn) {
    const ptr = Module._malloc(count * 4);
    try {
      if (!fn(ptr)) return null;
      return Array.from(Module.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count));
    } finally {
      Module._free(ptr);
    }
  }
  function withString(s, fn) {
    const bytes = Module.lengthBytesUTF8(s) + 1;
    const ptr = Module._malloc(bytes);
    try {
      Module.stringToUTF8(s, ptr, bytes);
      return fn(ptr);
    } finally {
      Module._free(ptr);
    }
  }

  window.offroad = {
    ready,
    scene: () => (exported('offroad_scene') ? text(Module._offroad_scene()) : null),
    pref: (key) => (exported('offroad_pref') ? withString(String(key), (k) => text(Module._offroad_pref(k))) : null),
    rect: (target) => {
      if (!exported('offroad_rect')) return null;
      const w = Math.max(1, Math.round(canvas.clientWidth));
      const h = Math.max(1, Math.round(canvas.clientHeight));
      const r = withString(String(target), (t) => withFloats(4, (out) => Module._offroad_rect(t, w, h, out)));
      return r && { x: r[0], y: r[1], w: r[2], h: r[3] };
    },
    active: (target) => (exported('offroad_active') ? withString(String(target), (t) => Module._offroad_active(t) === 1) : false),
    vehicle: () => {
      if (!exported('offroad_vehicle')) return null;
      const v = withFloats(4, (out) => Module._offroad_vehicle(out));
      return v && { x: v[0], y: v[1], z: v[2], speed: v[3] };
    },
    frame: () => (exported('offroad_frame') ? Module._offroad_frame() : 0),
    figures: () => {
      if (!exported('offroad_frame_figures')) return null;
      const f = withFloats(3, (out) => Module._offroad_frame_figures(out));
      return f && { sceneScale: f[0], drawCalls: f[1], triangles: f[2] };
    },
    saved: () => new Promise((resolve) => {
      if (!storage.syncing) resolve();
      else storage.waiters.push(resolve);
    }),
  };

  // Ready once a frame of the game has been presented: the browser's next animation frame after
  // the game's tick that drew its first one (Module.postMainLoop follows each tick), which the
  // browser starts only once that frame is on its way to the screen. Waiting for the frame
  // counter in a frame callback of its own would also wait for the game's next frame, when
  // that callback comes after the game's in the same animation frame.
  function watchFirstFrame() {
    let seen = false;
    Module.postMainLoop = () => {
      if (seen || failed || window.offroad.frame() < 1) return;
      seen = true;
      mark('first-frame');
      requestAnimationFrame(() => {
        if (failed) return;
        mark('ready');
        loading.hidden = true;
        resolveReady();
      });
    };
  }

  // --- What the page needs before the game can start ---------------------------------------------
  // Made on the game's own canvas, so the game's context is this one (a canvas keeps the
  // attributes of its first context) and its costly creation happens once. No alpha, stencil or
  // antialiasing, and no depth: the 3D view is drawn off screen with a depth buffer of its own
  // (WebGL 2 always can), and a depth buffer on the canvas would only be cleared every frame,
  // a pass over the whole drawing buffer for a software GPU.
  function hasWebGL2() {
    try {
      return !!(canvas.getContext && canvas.getContext('webgl2', {
        alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
        preserveDrawingBuffer: false,
      }));
    } catch (e) {
      return false;
    }
  }

  const noWebGL2 = () => fail('This game needs WebGL 2, which this browser does not offer or has turned off. ' +
                              'Try an up-to-date Chrome, Firefox or Safari, with hardware acceleration on.');
  if (typeof WebGL2RenderingContext === 'undefined') {
    noWebGL2();
    return;
  }

  const lastErrors = [];
  const Module = window.Module = {
    canvas,
    arguments: gameArguments(),
    offroadPixelRatio: pixelRatio,
    offroadKeepFiles: keepFiles,
    offroadStorageKept: false,
    print: (line) => console.log(line),
    printErr: (line) => {
      console.warn(line);
      // The store's own word on the player's files: a damaged copy set aside, or none usable.
      if (/progress store .* could not be read/.test(line))
        note('The progress saved in this browser could not be read, so the game starts afresh; the damaged copy is kept aside.');
      else if (/progress store .* cannot be opened/.test(line))
        note('The progress saved in this browser cannot be opened: this time it is kept only until the page closes.');
      lastErrors.push(line);
      if (lastErrors.length > 5) lastErrors.shift();
    },
    setStatus: (status) => {
      // "Downloading data... (loaded/total)" from the data package's loader.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) progress(Number(m[1]) / Number(m[2]), 'Loading the game…');
      else if (status === '') progress(1, 'Starting…');
    },
    monitorRunDependencies: (left) => { if (left === 1 && probe.held && !probe.done) setTimeout(probeWebGL2, 0); },
    onRuntimeInitialized: () => { started = true; mark('runtime'); progress(1, 'Starting…'); watchFirstFrame(); },
    onAbort: (what) => {
      if (!started && /wasm|fetch|NetworkError/i.test(String(what)))
        fail('A part of the game did not download. Check the connection and reload the page.');
      else
        fault(what);
    },
    onExit: (status) => {
      if (status !== 0) {
        const why = lastErrors.length ? lastErrors[lastErrors.length - 1] : `exit status ${status}`;
        fail(`The game could not start: ${why}`);
      }
    },
    offroadEnded: () => {},
  };

  // A file that does not arrive (the wasm, the data package) surfaces as a page error; once the
  // game runs, an error from its code has stopped its frames.
  window.addEventListener('error', (e) => {
    const what = String(e.message || (e.error && e.error.message) || '');
    if (!started && /NetworkError|offroad\.(data|wasm)|Not Found|failed to fetch|404/i.test(what))
      fail('A part of the game did not download. Check the connection and reload the page.');
    else if (started && (typeof e.error === 'number' || e.error instanceof WebAssembly.RuntimeError ||
                         /offroad\.(js|wasm)/.test(String(e.filename || ''))))
      fault(e.error !== undefined && e.error !== null ? e.error : what);
  });
  window.addEventListener('unhandledrejection', (e) => {
    const what = String(e.reason && e.reason.message || e.reason || '');
    if (/fetch|wasm|NetworkError|offroad\./i.test(what))
      fail('A part of the game did not download. Check the connection and reload the page.');
  });

  const script = document.createElement('script');
  script.src = 'offroad.js';
  script.async = true;
  script.onerror = () => fail('A part of the game (offroad.js) did not download. Check the connection and reload the page.');
  // The first WebGL context of a page costs a few hundred milliseconds (the GPU process starts
  // its rendering) and holds this thread all along, which also takes in the game's files and
  // the player's folder from IndexedDB: made while they arrive, it makes them later by as much.
  // So the game's main() is held (a run dependency of its own) until everything else it waits
  // for is in, and the context is made then, on the game's canvas, just before main(). (A
  // browser without WebGL 2 at all is told at once, above; one whose context fails, then.)
  const probe = { held: false, done: false };
  function probeWebGL2() {
    if (probe.done || failed) return;
    probe.done = true;
    if (!hasWebGL2()) {
      noWebGL2();  // main() stays held
      return;
    }
    mark('context');
    Module.removeRunDependency('webgl2-probe');
  }
  script.onload = () => {
    mark('script');
    mountPlayerFolder();
    openAudio();
    probe.held = true;
    Module.addRunDependency('webgl2-probe');
  };
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`offroad: no offline copy: ${e}`));
  }
})();
