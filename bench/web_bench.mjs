// The browser build's figures, in Debian's chromium, headless (software GL):
// the first game frame after navigation, CPU per frame in the page, and the
// compressed download of a first visit, each beside its goal.
// node bench/web_bench.mjs SITE
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const site = process.argv[2];
const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

function line(what, figure, unit, goal, within) {
  console.log(`${what.padEnd(44)} ${figure.toFixed(unit === 'MB' ? 1 : 2).padStart(8)} ${unit.padEnd(3)} goal <= ${goal} ${unit}  ${within ? 'ok' : 'OVER'}`);
}

// Compressed as the page is served (gzip, as web-serve.py and any static host does).
// The page and the game's files, under names that carry their content's hash.
const files = fs.readdirSync(site).filter((f) => /^(index\.html|wardrobe[\w.-]*\.(js|wasm|data))$/.test(f));
let bytes = 0;
for (const f of files) bytes += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 6 }).length;

const server = spawn('python3', [path.join(here, '../scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(/(http:\S+)/.exec(String(d))[1])));
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});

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

line('first game frame after navigation (median)', firsts[1] / 1000, 's', 3, firsts[1] <= 3000);
line(`CPU per frame in the page, mean of ${times.length}`, mean, 'ms', 8, mean <= 8);
line('CPU per frame in the page, 95th percentile', p95, 'ms', 8, p95 <= 8);
console.log(`  (slowest frame ${times[times.length - 1].toFixed(1)} ms: the first drawing of a view rasterises its pictures)`);
line('compressed download of a first visit', bytes / 1e6, 'MB', 20, bytes <= 20e6);
