// Every word the page itself shows, in the player's language: the one chosen in the game
// (the save's settings.json, read from IndexedDB at once, before the game has loaded),
// else the device's. <html lang> follows it. Loaded right after the page's markup, before
// the game's scripts.
var wardrobeWords = (function () {
  var kWords = {
    en: {
      loading: 'Loading…',
      otherTab: 'The game is open in another tab or window. It starts here as soon as it is closed there.',
      badSave: 'The save name in the address may use letters, digits, ".", "_" and "-" only.',
      refused: 'This scenario cannot run: {why}.',
      ended: 'The game has ended. Reload the page to play again.',
      stopped: 'The game had to stop. Reload the page to play on.',
      noStart: 'The game could not start in this browser.',
      turn: 'Turn your phone upright to play.',
    },
    ja: {
      loading: '読み込み中…',
      otherTab: 'ほかのタブかウィンドウでゲームが開いています。そちらを閉じると、ここで始まります。',
      badSave: 'アドレスのセーブ名に使えるのは、英字、数字と「.」「_」「-」だけです。',
      refused: 'このシナリオは実行できません。',
      ended: 'ゲームは終わりました。もう一度遊ぶには、ページを読み込み直してください。',
      stopped: 'ゲームが止まりました。続きを遊ぶには、ページを読み込み直してください。',
      noStart: 'このブラウザではゲームを始められませんでした。',
      turn: 'スマートフォンを縦にして遊んでください。',
    },
  };
  var chosen = '';
  var listeners = [];

  function deviceLanguage() {
    var device = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return /^ja\b/i.test(device) ? 'ja' : 'en';
  }
  function language() { return chosen || deviceLanguage(); }

  // Every element marked data-words="KEY" says KEY's words.
  function fill() {
    var marked = document.querySelectorAll('[data-words]');
    for (var i = 0; i < marked.length; ++i) marked[i].textContent = kWords[language()][marked[i].dataset.words];
  }

  function apply() {
    document.documentElement.lang = language();
    fill();
    listeners.forEach(function (f) { f(); });
  }

  // The save the address names, as the page reads it (wardrobe_page.js).
  function saveName() {
    var name = /[#&]save=([^&]*)/.exec(location.hash);
    if (name) return decodeURIComponent(name[1]);
    return /[#&]scenario=/.test(location.hash) ? '' : 'player';  // a scenario's own save is never kept
  }

  // The choice kept in the save, read straight from the browser's copy; a browser without one
  // is not given an empty database.
  function readKeptChoice() {
    var name = saveName();
    if (!name || !/^[A-Za-z0-9_.-]+$/.test(name)) return;
    var request;
    try { request = indexedDB.open('/save'); } catch (e) { return; }
    request.onupgradeneeded = function () { request.transaction.abort(); };
    request.onerror = function (e) { e.preventDefault(); };
    request.onsuccess = function () {
      var db = request.result;
      try {
        if (!db.objectStoreNames.contains('FILE_DATA')) return db.close();
        var get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/' + name + '/settings.json');
        get.onsuccess = function () {
          db.close();
          if (chosen || !get.result || !get.result.contents) return;
          try { choose(JSON.parse(new TextDecoder().decode(get.result.contents)).language); } catch (e) { /* none */ }
        };
        get.onerror = function (e) { e.preventDefault(); db.close(); };
      } catch (e) {
        db.close();
      }
    };
  }

  function choose(code) {
    if (!kWords[code] || code === chosen) return;
    chosen = code;
    apply();
  }

  document.documentElement.lang = language();
  fill();  // this script comes after the page's own markup
  readKeptChoice();

  return {
    language: language,
    choose: choose,
    // The words for `key`, with {name} filled from `fill`.
    get: function (key, fill) {
      return kWords[language()][key].replace(/\{(\w+)\}/g, function (all, name) { return fill ? fill[name] : all; });
    },
    // f() whenever the language changes, so what is on show is said again.
    onChange: function (f) { listeners.push(f); },
  };
})();
