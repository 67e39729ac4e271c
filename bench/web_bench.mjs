// The browser build's figures, in Debian's chromium, headless (software GL): what a
// first visit downloads before the title can be tapped and in all, the first game frame
// after navigation, and CPU per frame in the page, each beside its goal.
// node bench/web_bench.mjs SITE
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';

const site = process.argv[2];
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

// In the form bench/figures_table.py copies into docs/performance.md.
function line(what, figure, unit, goal, within, more = '') {
  const shown = figure.toFixed(unit === 'MB' ? 2 : unit === 's' ? 1 : 2);
  console.log(`${what}: ${shown} ${unit}${more}   (goal <= ${goal} ${unit}: ${within ? 'met' : 'NOT met'})`);
}

const server = spawn('python3', [path.join(here, '../scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(/(http:\S+)/.exec(String(d))[1])));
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
await browser.close();
server.kill();

const mb = (b) => b / 1e6;
const parts = [...fetched].sort((a, b) => b[1] - a[1]).map(([f, b]) => `${f} ${mb(b).toFixed(2)}`).join(', ');
line('download before the title can be tapped', mb(beforeTitle), 'MB', 2, beforeTitle <= 2e6);
line('download of a first visit in all', mb(inAll), 'MB', 4, inAll <= 4e6, `, of it ${parts} MB`);
line('first game frame after navigation (median)', firsts[1] / 1000, 's', 3, firsts[1] <= 3000);
line(`CPU per frame in the page, mean of ${times.length}`, mean, 'ms', 8, mean <= 8);
line('CPU per frame in the page, 95th percentile', p95, 'ms', 8, p95 <= 8);
console.log(`  (slowest frame ${times[times.length - 1].toFixed(1)} ms: the first drawing of a view rasterises its pictures)`);
