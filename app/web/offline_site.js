// The page's side of the site kept offline (service_worker.js, served as sw.js). The worker
// is registered once the game runs, so its copy never takes the link from the title's own
// download. A newer build, copied in full by its worker on an earlier visit, takes over as
// this page starts, when it is the only one open; the page then loads again from it, so it
// never goes on with files of another build.
(function () {
  var workers = navigator.serviceWorker;
  if (!workers || !window.isSecureContext) return;
  var controlled = !!workers.controller;
  workers.addEventListener('controllerchange', function () {
    if (controlled) location.reload();  // the first visit's worker taking the page in changes nothing
    controlled = true;
  });
  if (controlled) {
    workers.getRegistration().then(function (registration) {
      if (registration && registration.waiting) registration.waiting.postMessage('take-over');
    });
  }
  function register() {
    workers.register('sw.js').catch(function (e) { console.warn('no service worker: ' + e.message); });
  }
  // Once the game's main has run: its data are in, and its frames have begun.
  Module.postRun = [].concat(Module.postRun || [], [function () { setTimeout(register, 0); }]);
})();
