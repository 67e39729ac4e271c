// The browser build in Debian's chromium, headless: scenarios run in the page
// (the title, the whole play-through, a save kept across two page loads, a
// failing line reported with its place), only the site's own scenarios run and
// never on the player's save, a second tab refused, two saves in two tabs kept
// apart, a browser that cannot keep the save (full, blocked, none) said and
// retried, the game kept when the page is hidden (without its log), and a house
// link, New game and the opening tapped with real touch events on a letterboxed canvas, and
// the game scene's files fetched once the title is up, New game waiting for them.
// node web_test.mjs SITE SCENARIOS SHOTS  (screenshots of the touch run go to SHOTS)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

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

function expectEqual(found, expected, what) {
  if (found !== expected) throw new Error(`${what}: expected "${expected}", found "${found}"`);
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
  async 'a second tab on the same save is told the game is open elsewhere'() {
    const context = await browser.newContext();
    const first = await context.newPage();
    await first.goto(base + 'index.html#save=twotabs');
    await first.waitForFunction(() => wardrobePage.frames() > 0, null, { timeout: 60000 });
    const second = await context.newPage();
    await second.goto(base + 'index.html#save=twotabs');
    await second.waitForFunction(() => /open in another tab/.test(document.getElementById('message').textContent),
                                 null, { timeout: 20000 });
    if (await second.evaluate(() => wardrobePage.frames()) !== 0) throw new Error('the second tab runs the game too');
    await context.close();
  },
  async 'hiding the page saves the game and hands it to IndexedDB'() {
    const viewport = { width: 540, height: 960 };
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(base + 'index.html#save=hide');
    await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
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
    await tap(540, 1315, 1);  // the how-to card's OK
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
};

let failed = 0;
for (const [name, run] of Object.entries(tests)) {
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
