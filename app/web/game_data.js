// The game scene's pictures and sounds (wardrobe-game.data, made by scripts/web-data): the
// title needs none of them, so they are fetched once its first frame is up, while the player
// is on it and in the loading sequence, and the title's own download is all a new player
// waits for. The game's switch to its scene waits until they are in (arriving). A scenario
// may start anywhere: it starts once they are in. A failed fetch is tried again.
var wardrobeGameData = (function () {
  var url = 'wardrobe-game.data';
  var state = 'waiting';  // then 'fetching', then 'in'
  var landed = [];

  function unpack(bytes) {
    var end = bytes.indexOf(10);  // the index is the first line
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
    var body = bytes.subarray(end + 1);
    index.files.forEach(function (f) {
      var path = '/data/' + f[0];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, body.subarray(f[1], f[2]));
    });
  }

  function fetchAll() {
    if (state !== 'waiting') return;
    state = 'fetching';
    // Where the page keeps its files, as for the title's package (Module.locateFile).
    var at = Module.locateFile ? Module.locateFile(url, '') : url;
    fetch(new URL(at, location.href)).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (buffer) {
      unpack(new Uint8Array(buffer));
      state = 'in';
      landed.splice(0).forEach(function (then) { then(); });
    }).catch(function (e) {
      console.warn('the game scene\'s files could not be fetched, trying again: ' + e.message);
      state = 'waiting';
      setTimeout(fetchAll, 3000);
    });
  }

  // Once the title's first frame has been shown, the network is the game scene's.
  function afterFirstFrame() {
    if (typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 0) fetchAll();
    else setTimeout(afterFirstFrame, 50);
  }

  Module.preRun = (Module.preRun || []).concat([function () {
    if ((Module.arguments || []).indexOf('--scenario') < 0) {
      afterFirstFrame();
      return;
    }
    addRunDependency('wardrobe-game-data');
    landed.push(function () { removeRunDependency('wardrobe-game-data'); });
    fetchAll();
  }]);
  // The files are only read, by the game: the browser need not decode its pictures and sounds.
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;

  return {
    // A scene the title's download already holds (the title itself, again in another language) is here.
    landed: function () { return state === 'in'; },
    arriving: function (scene) { return state !== 'in' && !FS.analyzePath('/data/scenes/' + scene + '.json').exists; },
  };
})();
