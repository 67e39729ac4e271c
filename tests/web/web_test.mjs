// The browser build in Debian's chromium, headless: scenarios run in the page
// (the title, the whole play-through, a save kept across two page loads, a
// failing line reported with its place), only the site's own scenarios run and
// never on the player's save, a second tab refused, two saves in two tabs kept
// apart, a browser that cannot keep the save (full, blocked, none) said and
// retried, the game kept when the page is hidden (without its log), and a house
// link, New game and the opening tapped with real touch events on a letterboxed canvas;
// the page's own words (the loading bar, the second tab, a phone held sideways) in the
// player's language, no request beyond the site's files, and the game filling the page
// and taking taps where drawn with WebGL and without; the game scene's files fetched
// once the title is up, New game waiting for them;
// the site installed and kept offline (offline_test.mjs).
// node web_test.mjs SITE SCENARIOS SHOTS  (screenshots of the touch run go to SHOTS)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { offlineTests } from './offline_test.mjs';

const [site, scenarios, shots] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const kCanvas = { w: 1080, h: 1920 };

// The fixture scenarios, served beside the game.
const fixtures = path.join(site, 'test');
fs.rmSync(fixtures, { recursive: true, force: true });
fs.mkdirSync(fixtures, { recursive: true });
for (const f of ['title_continue.scenario', 'playthrough.scenario'])
  fs.copyFileSync(path.join(scenarios, f), path.join(fixtures, f));
fs.writeFileSync(path.join(fixtures, 'keep_write.scenario'), [
  'ads nofill', 'start', 'expect scene TitleScene', 'press PushStartButton', 'wait 6.1', 'expect scene Closet1',
  'expect shown openPanel',
  'press PushopenBtn', 'press PushopenBtn2', 'wait 2.1', 'press Pushhowto', 'press Pushtoroom4', 'press Pushtoroom3',
  'press Pushtomarble', 'press Pushmatch1', 'press Pushgetmatch', 'expect flag Gotmatch', ''].join('\n'));
fs.writeFileSync(path.join(fixtures, 'keep_read.scenario'), [
  'ads nofill', 'start', 'expect flag Gotmatch', 'expect scene TitleScene', 'frames 1', 'expect shown Contbutton', ''].join('\n'));
fs.writeFileSync(path.join(fixtures, 'failing.scenario'), [
  '# fails on its fourth line', 'start', 'expect scene TitleScene', 'expect scene Nowhere', 'expect scene TitleScene', ''].join('\n'));
fs.writeFileSync(path.join(fixtures, 'blank.html'), '<!doctype html><title>blank</title>\n');  // IndexedDB read from outside the game
fs.mkdirSync(shots, { recursive: true });

const server = spawn('python3', [path.join(here, '../../scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => {
    const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
    if (m) resolve(m[1]); else reject(new Error('the server said: ' + d));
  });
  server.once('exit', (code) => reject(new Error('the server ended: ' + code)));
});

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
  executablePath,
  // Sound waits for a gesture, as on a phone (headless chromium may still let it start at once).
  ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});

async function scenarioTitle(context, hash) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(base + 'index.html#' + hash);
  await page.waitForFunction(() => document.title.startsWith('scenario:'), null, { timeout: 600000 });
  const title = await page.title();
  await page.close();
  if (errors.length) throw new Error('errors in the page: ' + errors.join('; '));
  return title;
}

// What IndexedDB holds: path -> contents (as text) and time, read in a page of the site.
function readStored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const found = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(found); return; }
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(found); return; }
        const v = c.value;
        found[c.primaryKey] = v.contents ? new TextDecoder().decode(v.contents) + ' @' + v.timestamp.getTime() : '(folder)';
        c.continue();
      };
    };
  }));
}

async function storedFiles(context) {
  const page = await context.newPage();
  await page.goto(base + 'test/blank.html');
  const found = await readStored(page);
  await page.close();
  return found;
}

function under(files, dir) {
  return Object.fromEntries(Object.entries(files).filter(([key]) => key.startsWith(dir + '/')));
}

async function until(what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error(what);
    await new Promise((r) => setTimeout(r, 250));
  }
}

const notice = (page) => page.evaluate(() => {
  const banner = document.getElementById('notice');
  return banner && !banner.hidden ? banner.textContent : '';
});

// Three ways a browser keeps no save: the storage full, access to it refused, or none at all.
// storageBack lets it through again, as when the player makes room or allows it.
const kStorageCases = [
  { what: 'storage full', locale: 'en-US', comesBack: true, words: /storage is full/, init: `
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (!window.storageBack) throw new DOMException('the quota is exceeded', 'QuotaExceededError');
        return put.apply(this, args);
      };` },
  { what: 'storage blocked', locale: 'ja-JP', comesBack: true, words: /このブラウザではセーブできません/, init: `
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        if (!window.storageBack) throw new DOMException('access to storage is denied', 'SecurityError');
        return open.apply(this, args);
      };` },
  { what: 'no IndexedDB', locale: 'en-US', comesBack: false, words: /does not let the game keep its save/,
    init: 'delete window.indexedDB;' },
];

async function storageCase(c, context) {
  await context.addInitScript(c.init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const name = c.what.replace(/\W/g, '');
  if (c.comesBack) {
    await page.goto(base + 'index.html#save=' + name + '&scenario=test/keep_write.scenario');
    await page.waitForFunction(() => document.title.startsWith('scenario:'), null, { timeout: 30000 });
    expectEqual(await page.title(), 'scenario: ok', 'title');
  } else {
    await page.goto(base + 'index.html#save=' + name);
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 30000 });
  }
  if (!c.words.test(await notice(page))) throw new Error(`the page says "${await notice(page)}"`);
  if (c.comesBack) {
    await page.evaluate(() => { window.storageBack = true; });
    const file = `/save/${name}/SaveFile`;
    await until('the save did not arrive once storage was back',
                async () => ((await readStored(page))[file] || '').includes('Gotmatch'), 30);
    await until('the notice stays once the save is kept', async () => !(await notice(page)), 5);
  }
  if (errors.length) throw new Error('errors in the page: ' + errors.join('; '));
}

// The colour of a page point in a screenshot (CSS pixels), decoded by the page itself.
async function pixelAt(page, x, y) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, x, y }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const r = image.width / innerWidth;
    return Array.from(g.getImageData(Math.floor(x * r), Math.floor(y * r), 1, 1).data.slice(0, 3));
  }, { png, x, y });
}

// A page as the browser draws it without WebGL (blocked, or a browser that has none).
const kNoWebGL = `
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/i.test(kind) ? null : getContext.call(this, kind, ...rest);
  };`;

// The words the page says, by language.
const kPageWords = {
  en: { loading: 'Loading…', otherTab: /open in another tab or window/, turn: 'Turn your phone upright to play.' },
  ja: { loading: '読み込み中…', otherTab: /ほかのタブかウィンドウで/, turn: 'スマートフォンを縦にして遊んでください。' },
};

function expectEqual(found, expected, what) {
  if (found !== expected) throw new Error(`${what}: expected "${expected}", found "${found}"`);
}

// From the title into the first room by touch on a page of `viewport`: the consent's Accept, New game,
// the opening's two taps, the how-to card's OK (then `settle` seconds). Returns the tap it used,
// in canvas pixels and seconds to wait after.
async function touchIntoTheRoom(page, viewport, settle) {
  const s = viewport.width / kCanvas.w;
  const tap = async (x, y, seconds) => {
    await page.touchscreen.tap(x * s, y * s);
    await page.waitForTimeout(seconds * 1000);
  };
  await page.waitForTimeout(1500);
  await tap(330, 1190, 1);  // Accept
  await tap(540, 1235, 13);  // New game
  await tap(540, 960, 1);  // the opening
  await tap(540, 960, 3);
  await tap(540, 1315, settle);  // the how-to card's OK
  return tap;
}

const tests = {
  async 'the title scenario runs in the page'() {
    const context = await browser.newContext();
    expectEqual(await scenarioTitle(context, 'save=title&scenario=test/title_continue.scenario'), 'scenario: ok', 'title');
    await context.close();
  },
  async 'the whole play-through runs in the page, and a reload continues at the thank-you card'() {
    const viewport = { width: 540, height: 960 };
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
    expectEqual(await scenarioTitle(context, 'save=play&scenario=test/playthrough.scenario'), 'scenario: ok', 'title');
    const page = await context.newPage();
    await page.goto(base + 'index.html#save=play');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
    const s = viewport.width / kCanvas.w;
    await page.waitForTimeout(1500);  // the consent form comes up
    await page.touchscreen.tap(330 * s, 1190 * s);  // the consent form's Accept (the scenario's device answered it)
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(540 * s, 1415 * s);  // Continue
    await page.waitForTimeout(13000);
    await page.screenshot({ path: path.join(shots, 'web_06_thanks.png') });
    const message = await page.evaluate(() => document.getElementById('message').style.display);
    if (message !== 'none') throw new Error('the page shows a message instead of the game');
    await context.close();
  },
  async 'a save is kept across two page loads, and only under its own name'() {
    const context = await browser.newContext();
    expectEqual(await scenarioTitle(context, 'save=kept&scenario=test/keep_write.scenario'), 'scenario: ok', 'first load');
    expectEqual(await scenarioTitle(context, 'save=kept&scenario=test/keep_read.scenario'), 'scenario: ok', 'second load');
    const other = await scenarioTitle(context, 'save=other&scenario=test/keep_read.scenario');
    if (!other.startsWith('scenario: failed test/keep_read.scenario:3: expected Gotmatch in the save file'))
      throw new Error('another save name saw the flag: ' + other);
    await context.close();
  },
  async 'a failing line is reported in the title with its place'() {
    const context = await browser.newContext();
    const title = await scenarioTitle(context, 'scenario=test/failing.scenario&save=failing');
    if (!title.startsWith('scenario: failed test/failing.scenario:4: expected scene Nowhere'))
      throw new Error('title: ' + title);
    await context.close();
  },
  async 'a scenario runs only from the site\'s own files, and never on the player\'s save'() {
    const context = await browser.newContext();
    expectEqual(await scenarioTitle(context, 'save=player&scenario=test/keep_write.scenario'), 'scenario: ok', 'the player\'s game');
    const before = under(await storedFiles(context), '/save/player');
    if (!before['/save/player/SaveFile']) throw new Error('the player\'s save was not kept');
    const script = fs.readFileSync(path.join(fixtures, 'keep_write.scenario'), 'utf8');
    const refused = ['data:text/plain,' + script, 'blob:' + base + 'test/keep_write.scenario', base + 'test/keep_write.scenario',
      '//127.0.0.1/test/keep_write.scenario', '/test/keep_write.scenario', '../test/keep_write.scenario',
      'test/../../keep_write.scenario', 'test/keep_write.scenario?x=1'];
    for (const hash of refused.map((p) => 'scenario=' + encodeURIComponent(p)).concat(['save=player&scenario=data:,start'])) {
      const title = await scenarioTitle(context, hash);
      if (!/^scenario: failed .*:0: refused: ./.test(title)) throw new Error(`#${hash} ran: ${title}`);
    }
    // Named no save, a scenario of the site plays on one of its own, kept nowhere.
    expectEqual(await scenarioTitle(context, 'scenario=test/keep_write.scenario'), 'scenario: ok', 'without a save name');
    const after = await storedFiles(context);
    expectEqual(JSON.stringify(under(after, '/save/player')), JSON.stringify(before), 'the player\'s save');
    const others = Object.keys(after).filter((k) => !k.startsWith('/save/player/'));
    if (others.length) throw new Error('a scenario kept a save of its own: ' + others.join(', '));
    await context.close();
  },
  async 'two saves in two tabs keep each other\'s files'() {
    const context = await browser.newContext();
    const open = async (name) => {
      const page = await context.newPage();
      await page.goto(base + 'index.html#save=' + name + '&scenario=test/keep_write.scenario');
      await page.waitForFunction(() => document.title.startsWith('scenario:'), null, { timeout: 60000 });
      expectEqual(await page.title(), 'scenario: ok', name);
      return page;
    };
    const first = await open('tab1');
    const second = await open('tab2');
    await first.evaluate(() => { FS.writeFile('/save/tab1/extra', 'the first tab writes again'); wardrobePage.keepSave(); });
    const kept = (files, name) => (files[`/save/${name}/SaveFile`] || '').includes('Gotmatch');
    let both = {};
    await until('both saves are not kept', async () => {
      both = await storedFiles(context);
      return kept(both, 'tab1') && kept(both, 'tab2') && both['/save/tab1/extra'];
    }, 10).catch((e) => { throw new Error(e.message + ': ' + Object.keys(both).join(', ')); });
    await second.close();
    await first.waitForTimeout(500);
    const left = await storedFiles(context);
    expectEqual(JSON.stringify(under(left, '/save/tab1')), JSON.stringify(under(both, '/save/tab1')), 'the first tab\'s save');
    expectEqual(JSON.stringify(under(left, '/save/tab2')), JSON.stringify(under(both, '/save/tab2')), 'the second tab\'s save');
    await context.close();
  },
  async 'a browser that keeps no save is said so on the page, play goes on, and the save is kept once it can be'() {
    const failures = [];
    for (const c of kStorageCases) {
      const context = await browser.newContext({ locale: c.locale });
      await storageCase(c, context).catch((e) => failures.push(`${c.what}: ${e.message}`));
      await context.close();
    }
    if (failures.length) throw new Error(failures.join('; '));
  },
  async 'a second tab on the same save is told the game is open elsewhere, and starts on its save once the first has gone'() {
    // With the browser's locks, and without them (a page served over plain http from elsewhere).
    for (const { locale, locks } of [{ locale: 'en-US', locks: true }, { locale: 'ja-JP', locks: false }]) {
      const words = kPageWords[locale.slice(0, 2)];
      const context = await browser.newContext({ locale });
      if (!locks) await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
      const first = await context.newPage();
      await first.goto(base + 'index.html#save=twotabs');
      await first.waitForFunction(() => wardrobePage.frames() > 0, null, { timeout: 60000 });
      await first.evaluate(() => { FS.writeFile('/save/twotabs/mark', 'left by the first tab'); wardrobePage.keepSave(); });
      await until('the first tab\'s mark is not kept', async () => (await readStored(first))['/save/twotabs/mark'], 10);
      const second = await context.newPage();
      await second.goto(base + 'index.html#save=twotabs');
      const message = () => second.evaluate(() => document.getElementById('message').textContent);
      await until('the second tab says nothing of the first', async () => words.otherTab.test(await message()), 20);
      await second.waitForTimeout(1000);
      if (await second.evaluate(() => wardrobePage.frames()) !== 0) throw new Error('the second tab runs the game too');
      await first.close({ runBeforeUnload: true });
      await second.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 30000 });
      const shown = await second.evaluate(() => [document.getElementById('message').style.display,
        new TextDecoder().decode(FS.readFile('/save/twotabs/mark'))]);
      expectEqual(shown.join(' | '), 'none | left by the first tab', `${locale}: the second tab's message and save`);
      await context.close();
    }
  },
  async 'the loading bar and the page\'s words come at once in the player\'s language, a choice kept in the save first'() {
    // The data held back, as on a slow link: the bar must be up long before it comes.
    const cases = [
      { device: 'en-US', language: 'en' },
      { device: 'ja-JP', language: 'ja' },
      { device: 'en-US', kept: 'ja', language: 'ja' },
      { device: 'ja-JP', kept: 'en', language: 'en' },
    ];
    const failures = [];
    for (const c of cases) {
      const what = c.device + (c.kept ? ', ' + c.kept + ' chosen' : '');
      const context = await browser.newContext({ locale: c.device });
      const save = 'words' + (c.kept || '');
      if (c.kept) {
        const page = await context.newPage();
        await page.goto(base + 'test/blank.html');
        await page.evaluate(({ path, text }) => new Promise((resolve, reject) => {
          const open = indexedDB.open('/save', 21);
          open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const tx = open.result.transaction('FILE_DATA', 'readwrite');
            tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(text) }, path);
            tx.oncomplete = () => { open.result.close(); resolve(); };
          };
        }), { path: `/save/${save}/settings.json`, text: JSON.stringify({ language: c.kept }) });
        await page.close();
      }
      let release;
      const held = new Promise((r) => { release = r; });
      // The data file is named after its content in the built site (wardrobe.HASH.data).
      await context.route('**/wardrobe*.data', async (route) => { await held; await route.continue(); });
      const page = await context.newPage();
      const t0 = Date.now();
      await page.goto(base + 'index.html#save=' + save, { waitUntil: 'commit' });
      const shows = () => page.evaluate(() => {
        const box = document.getElementById('loading');
        const bar = document.querySelector('#loading-bar[role=progressbar]');
        return !!bar && !box.hidden && box.innerText.trim() + ' ' + document.documentElement.lang;
      });
      const expected = kPageWords[c.language].loading + ' ' + c.language;
      await until(`${what}: no bar saying "${expected}" (${await shows()})`, async () => (await shows()) === expected, 5)
        .catch((e) => failures.push(e.message));
      if (Date.now() - t0 > 1000) failures.push(`${what}: the bar came after ${Date.now() - t0} ms`);
      release();
      await page.waitForFunction(() => wardrobePage.frames() > 0, null, { timeout: 60000 });
      const after = await page.evaluate(() => [document.getElementById('loading').hidden,
        document.getElementById('loading-bar').getAttribute('aria-valuenow'), document.documentElement.lang]);
      if (after.join() !== ['true', '100', c.language].join()) failures.push(`${what}: after loading ${after.join()}`);
      await context.close();
    }
    if (failures.length) throw new Error(failures.join('; '));
  },
  async 'a phone held sideways is asked to turn, in the player\'s language; a wide desktop window letterboxes'() {
    const cases = [
      { what: 'a phone sideways', locale: 'ja-JP', viewport: { width: 844, height: 390 }, phone: true, turn: true },
      { what: 'a phone sideways', locale: 'en-US', viewport: { width: 844, height: 390 }, phone: true, turn: true },
      { what: 'a phone upright', locale: 'en-US', viewport: { width: 390, height: 844 }, phone: true, turn: false },
      { what: 'a wide desktop window', locale: 'ja-JP', viewport: { width: 1280, height: 720 }, phone: false, turn: false },
    ];
    const failures = [];
    for (const c of cases) {
      const context = await browser.newContext({ locale: c.locale, viewport: c.viewport, hasTouch: c.phone, isMobile: c.phone });
      const page = await context.newPage();
      await page.goto(base + 'index.html#save=turn');
      await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
      const turn = await page.evaluate(() => {
        const box = document.getElementById('turn');
        return getComputedStyle(box).display !== 'none' ? box.textContent : '';
      });
      const expected = c.turn ? kPageWords[c.locale.slice(0, 2)].turn : '';
      if (turn !== expected) failures.push(`${c.what} (${c.locale}): "${turn}"`);
      if (!c.phone) {
        // The game in the middle, bars beside it.
        const middle = await pixelAt(page, c.viewport.width / 2, c.viewport.height - 20);
        const side = await pixelAt(page, 20, c.viewport.height / 2);
        if (Math.max(...side) > 0 || Math.max(...middle) === 0) failures.push(`${c.what}: not letterboxed (${side} / ${middle})`);
      }
      await context.close();
    }
    if (failures.length) throw new Error(failures.join('; '));
  },
  async 'in the room the game asks the browser whether it is online: no socket, no request beyond the site\'s files'() {
    const viewport = { width: 540, height: 960 };
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
    // A socket the page makes is counted even where it fails before it reaches the network.
    await context.addInitScript(() => {
      const Socket = window.WebSocket;
      window.socketsMade = [];
      window.WebSocket = function (url, ...rest) {
        window.socketsMade.push(String(url));
        return new Socket(url, ...rest);
      };
    });
    const page = await context.newPage();
    const strays = [];
    page.on('websocket', (w) => strays.push('socket ' + w.url()));
    const siteFiles = new Set(fs.readdirSync(site).map((f) => base + f));
    page.on('request', (r) => { if (!siteFiles.has(r.url().replace(/#.*/, ''))) strays.push(r.url()); });
    await page.goto(base + 'index.html#save=online');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
    const tap = await touchIntoTheRoom(page, viewport, 2);
    // The strip under the buttons, where the game says it is offline.
    const strip = { clip: { x: 0, y: 80, width: viewport.width, height: 80 } };
    const room = await page.screenshot(strip);
    await context.setOffline(true);
    await page.waitForTimeout(500);
    const offline = await page.screenshot(strip);
    await page.screenshot({ path: path.join(shots, 'web_07_offline.png') });
    await context.setOffline(false);
    await page.waitForTimeout(500);
    const back = await page.screenshot(strip);
    if (room.equals(offline)) throw new Error('the room shows nothing when the browser goes offline');
    if (!room.equals(back)) throw new Error('the room does not come back as it was when the browser is online again');
    strays.push(...(await page.evaluate(() => window.socketsMade)).map((url) => 'socket ' + url));
    if (strays.length) throw new Error('requests beyond the site\'s files: ' + strays.slice(0, 5).join(', '));
    await context.close();
  },
  async 'with WebGL and without, the game fills the page and takes taps where drawn, at pixel ratios 1, 2 and 3'() {
    const viewport = { width: 390, height: 844 };
    const scale = Math.min(viewport.width / kCanvas.w, viewport.height / kCanvas.h);
    const top = (viewport.height - kCanvas.h * scale) / 2;
    const failures = [];
    for (const webgl of [true, false]) {
      for (const ratio of [1, 2, 3]) {
        const what = `${webgl ? 'WebGL' : 'no WebGL'} at ${ratio}`;
        const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: ratio });
        if (!webgl) await context.addInitScript(kNoWebGL);
        await context.route('https://example.com/**', (r) => r.fulfill({ body: 'the house page' }));  // no network here
        const page = await context.newPage();
        const save = `fill${webgl ? 'gl' : 'soft'}${ratio}`;
        await page.goto(base + 'index.html#save=' + save);
        await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
        const drawnBy = await page.evaluate(() => !!Module.ctx && typeof Module.ctx.getParameter === 'function');
        if (drawnBy !== webgl) failures.push(`${what}: drawn ${drawnBy ? 'with' : 'without'} WebGL`);
        await page.waitForTimeout(1000);
        // The far corner of the picture is drawn, not left black.
        const corner = await pixelAt(page, viewport.width - 10, top + kCanvas.h * scale - 10);
        if (Math.max(...corner) < 16) failures.push(`${what}: the bottom right of the game is not drawn (${corner})`);
        // Two taps far apart: the consent form's Accept, then the house link in the bottom left.
        await page.touchscreen.tap(330 * scale, top + 1190 * scale);
        const accepted = () => page.evaluate((file) => {
          try { return new TextDecoder().decode(FS.readFile(file)).startsWith('accepted'); } catch (e) { return false; }
        }, `/save/${save}/ConsentChoice`);
        const tapped = await until(`${what}: the tap on Accept missed`, accepted, 5).then(() => true, (e) => failures.push(e.message) && false);
        if (tapped) {
          await page.waitForTimeout(500);
          const opened = await Promise.all([page.waitForEvent('popup', { timeout: 5000 }),
            page.touchscreen.tap(180 * scale, top + 1725 * scale)]).then(() => true, () => false);
          if (!opened) failures.push(`${what}: the tap on the house link missed`);
        }
        await context.close();
      }
    }
    if (failures.length) throw new Error(failures.join('; '));
  },
  async 'hiding the page saves the game and hands it to IndexedDB'() {
    const viewport = { width: 540, height: 960 };
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(base + 'index.html#save=hide');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
    const tap = await touchIntoTheRoom(page, viewport, 1);
    await tap(1010, 900, 1);  // to the next wall: the game keeps the view at the end of that frame
    const file = () => page.evaluate(() => Array.from(FS.readFile('/save/hide/SaveFile')).join(','));
    const shown = await file();
    if (!new TextDecoder().decode(new Uint8Array(shown.split(',').map(Number))).includes('"Room2":true')) {
      throw new Error('the next wall is not in the save');
    }
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(500);
    const hidden = await file();  // the closing save, as a window's: the same view, written again
    const kept = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/hide/SaveFile');
        get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents).join(',') : '');
      };
    }));
    if (kept !== hidden) throw new Error('IndexedDB does not hold the save written when the page was hidden');
    const logs = Object.keys(await readStored(page)).filter((k) => k.endsWith('.log'));
    if (logs.length) throw new Error('logs handed to IndexedDB: ' + logs.join(', '));
    await context.close();
  },
  async 'the title starts on its own files, and New game waits for the game scene\'s, fetched after the title is up'() {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    let asked = -1;
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/wardrobe-game*.data', async (route) => {
      asked = await page.evaluate(() => wardrobePage.frames()).catch(() => -1);
      await held;
      await route.continue();
    });
    await page.goto(base + 'index.html#save=later');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
    if (asked < 1) throw new Error(`the game scene's files were asked for before the title was up (at frame ${asked})`);
    const tap = (x, y) => page.touchscreen.tap(x / 2, y / 2);
    const saved = () => page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile('/save/later/SaveFile')); } catch (e) { return ''; }
    });
    await tap(330, 1190);  // the consent form's Accept
    await page.waitForTimeout(500);
    await tap(540, 1235);  // New game: the loading sequence and its advertisement run out while the files are held
    await page.waitForTimeout(15000);
    if ((await saved()).includes('Gotgamestart')) throw new Error('the game scene started without its files');
    release();
    await until('the game scene once its files are in', async () => (await saved()).includes('Gotgamestart'), 10);
    if (errors.length) throw new Error('errors in the page: ' + errors.join('; '));
    await context.close();
  },
  async 'a house link, New game and the opening by touch on a letterboxed canvas'() {
    // Wider than the game: bars left and right, and twice as many pixels as points.
    const viewport = { width: 720, height: 800 };
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    await context.route('https://example.com/**', (r) => r.fulfill({ body: 'the house page' }));  // no network here
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The title's music, the opening's and the room's cues: each decoded by the page's mixer.
    page.on('console', (m) => { if (/sound/i.test(m.text())) errors.push(m.text()); });
    await page.goto(base + 'index.html#save=touch');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
    const scale = Math.min(viewport.width / kCanvas.w, viewport.height / kCanvas.h);
    const left = (viewport.width - kCanvas.w * scale) / 2;
    const top = (viewport.height - kCanvas.h * scale) / 2;
    const tap = async (x, y, settle = 0.5) => {
      await page.touchscreen.tap(left + x * scale, top + y * scale);
      await page.waitForTimeout(settle * 1000);
    };
    const saved = () => page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile('/save/touch/SaveFile')); } catch (e) { return ''; }
    });
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(shots, 'web_01_consent.png') });
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await tap(330, 1190);  // the consent form's Accept
    expectEqual(await sound(), 'running', 'the sound after the first tap');
    await page.screenshot({ path: path.join(shots, 'web_02_title.png') });
    const [site] = await Promise.all([page.waitForEvent('popup', { timeout: 10000 }), tap(180, 1725)]);  // Our website
    await site.waitForLoadState();
    if (!site.url().startsWith('https://example.com/wardrobe-of-worlds/')) throw new Error('the website opened at ' + site.url());
    await site.close();
    await page.waitForTimeout(500);
    if (left < 50) throw new Error('the canvas is not letterboxed: ' + left);
    await tap(540, 1235, 13);  // New game; the bar fills while a house advertisement runs its countdown
    await page.screenshot({ path: path.join(shots, 'web_03_opening.png') });
    if (!(await saved()).includes('Gotgamestart')) throw new Error('New game did not start the game (no Gotgamestart saved)');
    await tap(540, 960, 1);  // the opening, twice
    await tap(540, 960, 3);
    if (!(await saved()).includes('Gotopening')) throw new Error('the opening did not end (no Gotopening saved)');
    await tap(540, 1315, 1);  // the how-to card's OK
    await page.screenshot({ path: path.join(shots, 'web_04_room.png') });
    await tap(685, 95, 7);  // the hint button: a rewarded advertisement runs its countdown, then the hints
    await page.screenshot({ path: path.join(shots, 'web_05_hint.png') });
    if (errors.length) throw new Error('errors in the page: ' + errors.join('; '));
    await context.close();
  },
  ...offlineTests({ browser, base, site, serverScript: path.join(here, '../../scripts/web-serve.py'),
                    offlineScript: path.join(here, '../../scripts/web-offline.py'),
                    workerTemplate: path.join(here, '../../app/web/service_worker.js'), expectEqual, until }),
};

let failed = 0;
const only = process.env.WARDROBE_WEB_TESTS || '';  // a part of the names to run, while working on them
for (const [name, run] of Object.entries(tests).filter(([name]) => name.includes(only))) {
  const t0 = Date.now();
  try {
    await run();
    console.log(`ok      ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAILED  ${name}: ${e.message}`);
  }
}
await browser.close();
server.kill();
fs.rmSync(fixtures, { recursive: true, force: true });
console.log(failed ? `${failed} of ${Object.keys(tests).length} browser tests failed` : 'all browser tests passed');
process.exit(failed ? 1 : 0);
