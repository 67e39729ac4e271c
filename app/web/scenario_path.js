// Why a #scenario= path may not run, or '' when it may. A scenario drives the game as the
// player would, so only the site's own files run: a relative path inside the site's
// folder, never an address of its own (data:, blob:, another host) or a way out of it.
var wardrobeScenarioRefusal = function (path) {
  if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(path)) return 'an address, not a file of this site';
  if (/^[\/\\]/.test(path)) return 'not a path relative to the page';
  if (!/^[A-Za-z0-9_.\/-]+$/.test(path)) return 'the path may use letters, digits, ".", "_", "-" and "/" only';
  var parts = path.split('/');
  if (parts.indexOf('..') >= 0) return 'the path leaves the site\u2019s folder';
  if (parts.indexOf('') >= 0 || parts[parts.length - 1] === '.') return 'not a path to a file';
  var url = new URL(path, location.href);
  var folder = location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1);
  if (url.origin !== location.origin || url.pathname.indexOf(folder) !== 0) return 'not a file of this site';
  return '';
};
