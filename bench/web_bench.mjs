// The browser build's figures, in Debian's chromium, headless (software GL): what a
// first visit downloads before the title can be tapped and in all, the first game frame
// after navigation, CPU per frame in the page, a new player on a slow link with a slower
// CPU (bench/web/throttled.mjs) and Lighthouse's scores (bench/web/lighthouse.mjs), each
// beside its goal. Any step that fails to run ends it with a non-zero status.
// node bench/web_bench.mjs SITE
import { spawn, execFileSync } from 'node:child_process';
import { throttledVisit } from './web/throttled.mjs';
import { lighthouseScores } from './web/lighthouse.mjs';
import path from 'node:path';
import { createRequire } from 'node:module';

const site = process.argv[2];
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

// In the form bench/figures_table.py copies into docs/performance.md.
function line(what, figure, unit, goal, within, more = '') {
  const shown = figure.toFixed(unit === 'MB' ? 2 : unit === 's' ? 1 : unit === 'ms' && figure >= 20 ? 0 : 2);
  console.log(`${what}: ${shown} ${unit}${more}   (goal <= ${goal} ${unit}: ${within ? 'met' : 'NOT met'})`);
}
function atLeast(what, figure, goal) {
  console.log(`${what}: ${figure.toFixed(2)}   (goal >= ${goal}: ${figure >= goal ? 'met' : 'NOT met'})`);
}

const server = spawn('python3', [path.join(here, '../scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
process.on('exit', () => server.kill());  // a failed step ends the run: the server goes with it
const base = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => resolve(/(http:\S+)/.exec(String(d))[1]));
  server.once('exit', (code) => reject(new Error(`the site's server ended (status ${code}) before serving ${site}`)));
});
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});

// A first visit's download, as the network gave it (compressed as served, headers included):
// until the title's first frame, from when it takes taps, and until the game scene's files are in.
const visit = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const visitPage = await visit.newPage();
const network = await visit.newCDPSession(visitPage);
await network.send('Network.enable');
const urls = new Map();
const fetched = new Map();  // file -> bytes
let downloaded = 0;
network.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, new URL(e.request.url).pathname.replace(/^.*\//, '')));
network.on('Network.loadingFinished', (e) => {
  downloaded += e.encodedDataLength;
  const name = urls.get(e.requestId) || '?';
  fetched.set(name, (fetched.get(name) || 0) + e.encodedDataLength);
});
await visitPage.goto(base + 'index.html#save=visit');
await visitPage.waitForFunction(() => typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 0, null, { timeout: 60000 });
const beforeTitle = downloaded;
await visitPage.waitForFunction(() => !wardrobeGameData.arriving('Closet1'), null, { timeout: 60000 });
await visitPage.waitForTimeout(1000);  // anything else the page asks for meanwhile
const inAll = downloaded;
await visit.close();

// First frame: the median of three first visits (nothing cached, nothing saved).
const firsts = [];
for (let i = 0; i < 3; ++i) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(base + 'index.html#save=first');
  await page.waitForFunction(() => wardrobePage.frames() > 0, null, { timeout: 60000 });
  firsts.push(await page.evaluate(() => wardrobePage.firstFrameAt()));
  await context.close();
}
firsts.sort((a, b) => a - b);

// CPU per frame: the title with its consent form answered, the loading bar and the
// advertisement card, then the opening and the first room, by touch.
const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
const page = await context.newPage();
await page.goto(base + 'index.html#save=frames');
await page.waitForFunction(() => wardrobePage.frames() > 10, null, { timeout: 60000 });
const s = 540 / 1080;
const tap = async (x, y, seconds) => {
  await page.touchscreen.tap(x * s, y * s);
  await page.waitForTimeout(seconds * 1000);
};
await page.evaluate(() => wardrobePage.takeFrameTimes());  // the start-up is the first figure's
await tap(330, 1190, 2);
await tap(540, 1235, 13);
await tap(540, 960, 1);
await tap(540, 960, 3);
await tap(540, 1315, 3);
const times = (await page.evaluate(() => wardrobePage.takeFrameTimes())).sort((a, b) => a - b);
const mean = times.reduce((a, b) => a + b, 0) / times.length;
const p95 = times[Math.floor(times.length * 0.95)];

const slow = await throttledVisit(browser, base);
await browser.close();
const audit = await lighthouseScores(base + 'index.html', executablePath);
server.kill();

const mb = (b) => b / 1e6;
const parts = [...fetched].sort((a, b) => b[1] - a[1]).map(([f, b]) => `${f} ${mb(b).toFixed(2)}`).join(', ');
line('download before the title can be tapped', mb(beforeTitle), 'MB', 2, beforeTitle <= 2e6);
line('download of a first visit in all', mb(inAll), 'MB', 4, inAll <= 4e6, `, of it ${parts} MB`);
line('first game frame after navigation (median)', firsts[1] / 1000, 's', 3, firsts[1] <= 3000);
line(`CPU per frame in the page, mean of ${times.length}`, mean, 'ms', 8, mean <= 8);
line('CPU per frame in the page, 95th percentile', p95, 'ms', 8, p95 <= 8);
console.log(`  (slowest frame ${times[times.length - 1].toFixed(1)} ms: the first drawing of a view rasterises its pictures)`);

console.log('On a 1.6 Mbit/s link with 150 ms latency, cache cold, CPU 4x slower, 390 x 844 touch page at pixel ratio 3, in Japanese:');
line('  the progress bar in words after navigation', slow.barAt / 1000, 's', 1, slow.barAt <= 1000);
line('  the title tappable after navigation', slow.titleAt / 1000, 's', 10, slow.titleAt <= 10000);
line('  the first room after navigation, loading sequence and advertisement included', slow.roomAt / 1000, 's', 25, slow.roomAt <= 25000);
line(`  costliest frame of ${slow.switches} view switches (arrows, closer looks and back, first seen and again)`,
  slow.longestFrame, 'ms', 50, slow.longestFrame <= 50, `, the game's costliest frame alone ${slow.longestGameFrame.toFixed(0)} ms`);
console.log(`Lighthouse ${audit.version}, mobile defaults, Debian's chromium:`);
for (const { title, score } of Object.values(audit.scores)) atLeast(`  ${title}`, score, 0.9);
