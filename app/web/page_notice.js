// A small banner over the game, in the player's language, for what the page itself
// has to say while play goes on (the save cannot be kept); it never takes a tap.
var wardrobeNotice = (function () {
  var kWords = {
    en: {
      off: 'This browser does not let the game keep its save. You can play on, but the game is lost when the page closes.',
      full: 'The browser’s storage is full, so the game is not saved. It is saved as soon as there is room.',
      failed: 'The game could not be saved in the browser. Trying again…',
      held: 'Your saved game can be read again. Reload the page to continue it; this game is not saved.',
    },
    ja: {
      off: 'このブラウザではセーブできません。遊べますが、ページを閉じると進み具合は消えます。',
      full: 'ブラウザの保存容量がいっぱいで、セーブできません。空きができしだいセーブします。',
      failed: 'ブラウザにセーブできませんでした。もう一度試しています…',
      held: 'セーブデータが読めるようになりました。続きはページを読み込み直すと遊べます。このゲームはセーブされません。',
    },
  };
  var shown = null;

  function language() { return kWords[wardrobeWords.language()] ? wardrobeWords.language() : 'en'; }

  // kind: one of the keys of kWords' languages, or null to take the banner away.
  function show(kind) {
    shown = kind;
    var banner = document.getElementById('notice');
    if (!banner) return;
    if (!kind) {
      banner.hidden = true;
      banner.textContent = '';
      return;
    }
    banner.lang = language();
    banner.textContent = kWords[language()][kind];
    banner.hidden = false;
  }
  wardrobeWords.onChange(function () { if (shown) show(shown); });

  return {
    // The game keeps the player's choice in the save folder's settings.json: the page speaks it too.
    readChoice: function (settingsPath) {
      try {
        wardrobeWords.choose(JSON.parse(new TextDecoder().decode(FS.readFile(settingsPath))).language);
      } catch (e) { /* none made yet: the device's language */ }
    },
    show: show,
  };
})();
