// Runs before the game's main(): its command line, from the page's address,
// and its saved files, from the browser's IndexedDB.
(function () {
  const query = new URLSearchParams(location.search);
  const args = ['--data-dir', '/frockshop/data', '--pictures-dir', '/frockshop/Pictures'];
  // ?autoplay=N: the built-in player plays N runs; ?seed=N chooses them.
  const runs = query.get('autoplay');
  if (runs) args.push('--autoplay=' + (/^[0-9]+$/.test(runs) ? runs : '1'));
  const seed = query.get('seed');
  if (seed && /^[0-9]+$/.test(seed)) args.push('--seed', seed);
  Module['arguments'] = args;

  // The page's own record of the saves, for whoever must know a write is
  // kept before closing the tab (the browser test): a write counts as kept
  // once `done` reaches the `asked` that followed it.
  const saves = { asked: 0, done: 0, failed: 0 };
  window.frockshopSaves = saves;
  let syncing = false;
  let again = false;
  function sync() {
    syncing = true;
    const upTo = saves.asked;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        saves.failed++;
        console.error('frockshop: the saved files could not be kept in the browser: ' + err);
      }
      saves.done = upTo;
      if (again) {
        again = false;
        sync();
      }
    });
  }
  Module['frockshopKeep'] = function () {
    saves.asked++;
    if (syncing) again = true;
    else sync();
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // The page is the game's display: SDL's driver for it, named as a
    // desktop names its display.
    ENV['SDL_VIDEODRIVER'] = 'emscripten';
    FS.mkdir('/frockshop');
    FS.mount(IDBFS, {}, '/frockshop');
    addRunDependency('frockshop-saved-files');
    FS.syncfs(true, function (err) {
      if (err) console.error('frockshop: the saved files could not be read: ' + err);
      for (const dir of ['/frockshop/data', '/frockshop/Pictures']) {
        try {
          FS.mkdir(dir);
        } catch (e) {
          // there from an earlier visit
        }
      }
      removeRunDependency('frockshop-saved-files');
    });
  });
})();

// The frames' own times (how long the game took over each, in ms) and the
// scene each showed, for the browser test and the benchmark; the first
// frame's time since the page began to load too. The count is of the game's
// steps (60 a second of game time), which a browser's frame may hold none,
// one or a few of, as its display's rate asks.
(function () {
  const frames = { count: 0, first: null, times: [], scenes: [], scene: '', visited: [], byScene: {} };
  window.frockshopFrames = frames;
  Module['frockshopFramed'] = function (ms, scene, steps) {
    if (frames.count === 0) frames.first = performance.now();
    frames.count += steps;
    if (scene !== frames.scene) frames.visited.push(scene);
    frames.scene = scene;
    // Each scene's frames in sum: how many, how many over a 60 Hz frame's
    // 16.7 ms, the longest, and the first one it showed.
    const s = frames.byScene[scene] || (frames.byScene[scene] = { n: 0, over: 0, max: 0, first: ms, sum: 0 });
    s.n++;
    s.sum += ms;
    if (ms > 16.7) s.over++;
    if (ms > s.max) s.max = ms;
    // The last minute of them is plenty for any measure.
    if (frames.times.length >= 3600) {
      frames.times.shift();
      frames.scenes.shift();
    }
    frames.times.push(ms);
    frames.scenes.push(scene);
  };
})();

// A run that ends (the built-in player's, ?autoplay=N) says how: 0 when whole.
Module['frockshopEnded'] = function (code) {
  window.frockshopEnded = { code: code, frames: window.frockshopFrames.count };
};
