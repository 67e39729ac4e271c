// The bar the page shows until the game's first frame: how much of the game's data has
// come, from the loaders' "(loaded/total)" reports, one total per package.
var wardrobeLoading = (function () {
  var packages = {};  // total -> loaded
  var done = false;

  function show(fraction) {
    var bar = document.getElementById('loading-bar');
    if (!bar) return;
    var percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    bar.querySelector('.fill').style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  return {
    // What a loader reports as it goes (the runtime's Module.setStatus).
    status: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (done || !m || !/^Downloading/.test(text)) return;
      packages[m[2]] = Number(m[1]);
      var loaded = 0;
      var total = 0;
      Object.keys(packages).forEach(function (t) {
        loaded += packages[t];
        total += Number(t);
      });
      show(total ? loaded / total : 0);
    },
    // The game has started: the bar goes.
    finish: function () {
      done = true;
      show(1);
      var box = document.getElementById('loading');
      if (box) box.hidden = true;
    },
    // The page has something else to say meanwhile (wardrobe_page.js), or has no more.
    hide: function (hidden) {
      var box = document.getElementById('loading');
      if (box) box.hidden = hidden || done;
    },
  };
})();
