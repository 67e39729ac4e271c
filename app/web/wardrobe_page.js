// The page side of the browser build, run before the game starts: reads the
// page address (#save=NAME, #scenario=PATH, #verbose), holds the save against a second
// tab, loads the save from IndexedDB before the first frame and hands it back
// after every frame that wrote to it (save_keeper.js), keeps the game when the page
// is hidden or left, starts the sound at the first tap, and reports a scenario's end
// in the page title.
// SDL's sound callback calls dynCall, which this emscripten leaves out of the runtime.
var dynCall = function (sig, ptr, args) { return getWasmTableEntry(ptr).apply(null, args || []); };

var wardrobePage = (function () {
  var saveRoot = '/save';
  var params = {};
  location.hash.replace(/^#/, '').split('&').forEach(function (pair) {
    if (!pair) return;
    var at = pair.indexOf('=');
    var key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
    params[key] = at < 0 ? '' : decodeURIComponent(pair.slice(at + 1));
  });
  var scenario = params.scenario || '';
  // A scenario named no save runs on one of its own that the browser never keeps:
  // a link must not play through the player's game.
  var keepSave = !scenario || 'save' in params;
  var saveName = params.save || (scenario ? 'scenario' : 'player');
  if (!/^[A-Za-z0-9_.-]+$/.test(saveName) || saveName[0] === '.') {
    saveName = null;  // said on the page below
  }
  var saveDir = saveRoot + '/' + (saveName || 'player');
  var settingsPath = saveDir + '/settings.json';
  var refusal = scenario ? wardrobeScenarioRefusal(scenario) : '';
  var keeper = wardrobeSaveKeeper(saveDir, wardrobeNotice.show);

  // The page's own words over the game (page_words.js), said again if the language changes;
  // `detail` (a failure report) is shown beneath them as it is. say(null) takes them away.
  var said = null;
  function say(key, fill, detail) {
    said = key ? { key: key, fill: fill, detail: detail } : null;
    var box = document.getElementById('message');
    if (!box) return;
    wardrobeLoading.hide(!!key);
    box.style.display = key ? 'flex' : 'none';
    box.textContent = key ? wardrobeWords.get(key, fill) + (detail ? '\n\n' + detail : '') : '';
  }
  wardrobeWords.onChange(function () { if (said) say(said.key, said.fill, said.detail); });

  // A write to the save folder (the store renames a finished file into place); the log alone is no save.
  function touches(path) {
    return typeof path === 'string' && path.indexOf(saveDir + '/') === 0 && !/\.log$/.test(path);
  }
  function watchSaveWrites() {
    // This file layer keeps a file replaced by a rename under its name: once the new one is
    // deleted, the old one would show again (a new game would bring the old save back).
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var replaced = null;
      try { replaced = FS.lookupPath(to).node; } catch (e) { /* nothing there */ }
      var result = rename.apply(FS, arguments);
      if (replaced && FS.lookupPath(to).node !== replaced) FS.hashRemoveNode(replaced);
      return result;
    };
    ['rename', 'unlink', 'rmdir', 'truncate'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (a, b) {
        var result = original.apply(FS, arguments);
        if (touches(a) || touches(b)) keeper.changed();
        return result;
      };
    });
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && touches(stream.path);  // opened to write
      var result = close.apply(FS, arguments);
      if (wrote) keeper.changed();
      return result;
    };
    // The settings are written to a file beside them and renamed into place.
    var renameNow = FS.rename;
    FS.rename = function (from, to) {
      var result = renameNow.apply(FS, arguments);
      if (to === settingsPath) wardrobeNotice.readChoice(settingsPath);
      return result;
    };
  }

  // One tab per save: the first holds a lock on its name as long as it is open. Another tab
  // says so and waits in line: it starts once the first has gone.
  function holdSave(name, granted) {
    function start() {
      say(null);
      granted();
    }
    if (navigator.locks && navigator.locks.request) {
      var lockName = 'wardrobe-save-' + name;
      var forever = function () { return new Promise(function () {}); };  // held until the page goes
      navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (!lock) return false;
        start();
        return forever();
      }).then(function (held) {
        if (held !== false) return;
        say('otherTab');
        navigator.locks.request(lockName, function () {
          start();
          return forever();
        });
      });
      return;
    }
    // Without locks (a page not served over https): ask the other tabs, again and again while
    // one answers; the one that has the save answers as long as it is open.
    var channel = new BroadcastChannel('wardrobe-save');
    var mine = false;
    var answered = false;
    channel.onmessage = function (e) {
      if (e.data === 'who has ' + name && mine) channel.postMessage('open ' + name);
      if (e.data === 'open ' + name) answered = true;
    };
    (function ask() {
      answered = false;
      channel.postMessage('who has ' + name);
      setTimeout(function () {
        if (!answered) {
          mine = true;
          return start();
        }
        if (!said) say('otherTab');
        ask();
      }, 300);
    })();
  }

  function loadSave() {
    addRunDependency('wardrobe-save');
    if (!saveName) {
      say('badSave');
      return;
    }
    if (!keepSave) {
      FS.mkdirTree(saveDir);
      watchSaveWrites();
      removeRunDependency('wardrobe-save');
      return;
    }
    holdSave(saveName, function () {
      keeper.load(function () {
        wardrobeNotice.readChoice(settingsPath);
        watchSaveWrites();
        removeRunDependency('wardrobe-save');
      });
    });
  }

  // The scenario file, at the path it has on the site (so failures name it as given).
  function loadScenario() {
    if (!scenario) return;
    addRunDependency('wardrobe-scenario');
    fetch(new URL(scenario, location.href)).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then(function (text) {
      var dir = '';
      scenario.split('/').slice(0, -1).forEach(function (part) {
        dir += (dir ? '/' : '') + part;
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
      });
      FS.writeFile(scenario, text);
      removeRunDependency('wardrobe-scenario');
    }).catch(function (e) {
      document.title = 'scenario: failed ' + scenario + ':0: cannot fetch the scenario file (' + e.message + ')';
    });
  }

  // Browsers let a page play sound only after a gesture: resume it at every tap until it runs.
  function resumeSound() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running' && audio.resume) audio.resume();
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // Hidden or left: the game is kept as closing the desktop window keeps it, and pushed at once.
  function hidden() {
    if (runtimeInitialized && Module._wardrobe_page_hidden) Module._wardrobe_page_hidden();
    if (keepSave) keeper.pushNow();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
    else if (runtimeInitialized && Module._wardrobe_page_shown) Module._wardrobe_page_shown();
  });
  window.addEventListener('pagehide', hidden);
  // Online or not is the browser's word (navigator.onLine), heard as it changes.
  ['online', 'offline'].forEach(function (type) {
    window.addEventListener(type, function () {
      if (runtimeInitialized && Module._wardrobe_page_network_changed) Module._wardrobe_page_network_changed();
    });
  });

  Module.arguments = ['--data', '/data', '--save-dir', saveDir];
  if (scenario) Module.arguments.push('--headless', '--scenario', scenario);
  if ('verbose' in params) Module.arguments.push('--verbose');  // every log line on the console
  Module.canvas = document.getElementById('canvas');
  if (refusal) {
    // Refused before anything is read: the game never starts and the save is not touched.
    var shown = scenario.length > 60 ? scenario.slice(0, 60) + '\u2026' : scenario;
    document.title = 'scenario: failed ' + shown + ':0: refused: ' + refusal;
    Module.preRun = (Module.preRun || []).concat([function () { addRunDependency('wardrobe-scenario'); }]);
    say('refused', { why: refusal });
  } else {
    Module.preRun = (Module.preRun || []).concat([loadSave, loadScenario]);
  }
  Module.printErr = function (text) { console.error(text); };

  // What the page measures of its frames (bench/web_bench.mjs): when the first one ended, and
  // how long each of the last ones took.
  var frames = 0;
  var firstFrameAt = 0;
  var frameStart = 0;
  var frameTimes = [];
  function kept(then) {
    if (keepSave) keeper.kept(then);
    else then();
  }

  return {
    frameBegins: function () { frameStart = performance.now(); },
    keepSave: function () {
      var now = performance.now();
      if (++frames === 1) firstFrameAt = now;
      frameTimes.push(now - frameStart);
      if (frameTimes.length > 3600) frameTimes.shift();
      if (keepSave) keeper.push();
    },
    frames: function () { return frames; },
    firstFrameAt: function () { return firstFrameAt; },
    takeFrameTimes: function () { var t = frameTimes; frameTimes = []; return t; },
    scenarioEnded: function (status, failure) {
      keeper.changed();  // a scenario's launches wrote the save between frames nobody saw
      kept(function () {
        document.title = status === 0 ? 'scenario: ok' : 'scenario: failed ' + failure.split('\n')[0];
      });
    },
    // `why`: the failure report, or null when the game could not start at all.
    stopped: function (why) {
      kept(function () { say(why ? 'stopped' : 'noStart', null, why || ''); });
    },
    ended: function () {
      kept(function () { say('ended'); });
    },
  };
})();
