// A new player on a phone's slow link (1.6 Mbit/s down, 150 ms latency, cache cold) with the CPU
// 4x slower, on a 390 x 844 touch page at pixel ratio 3: when the progress bar shows in words,
// when the title takes taps, when the game scene's first frame is drawn after the loading
// sequence and its advertisement; then the frames of view switches, arrow turns and closer
// looks with their way back, first seen and seen again.
const kCanvas = { w: 1080, h: 1920 };
export const kViewport = { width: 390, height: 844 };

// What the page notes from its first script on: the first frame in which the bar is laid out
// under its words, the end of every animation frame, and the frame the game scene starts.
function watchPage() {
  window.wardrobeBench = { barAt: 0, roomAt: 0, frameEnds: [] };
  const bench = window.wardrobeBench;
  (function poll(now) {
    const bar = document.getElementById('loading-bar');
    const words = document.getElementById('loading-words');
    if (!bench.barAt && bar && words && words.textContent.trim() && bar.getBoundingClientRect().width > 0) {
      bench.barAt = performance.now();
    }
    bench.frameEnds.push(now);
    if (bench.frameEnds.length > 20000) bench.frameEnds.shift();
    requestAnimationFrame(poll);
  })(0);
  // The game asks every frame whether the scene it switches to is still arriving: the first
  // "no" for the game scene is the frame it starts in.
  const hook = setInterval(() => {
    if (typeof wardrobeGameData === 'undefined') return;
    clearInterval(hook);
    const arriving = wardrobeGameData.arriving;
    wardrobeGameData.arriving = function (scene) {
      const still = arriving.apply(this, arguments);
      if (!still && scene === 'Closet1' && !bench.roomAt) requestAnimationFrame(() => { bench.roomAt = performance.now(); });
      return still;
    };
  }, 1);
}

async function slowDown(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
}

// The longest gap between animation frames from `from` on, in ms.
async function longestFrameSince(page, from) {
  return page.evaluate((since) => {
    const ends = window.wardrobeBench.frameEnds.filter((t) => t >= since);
    let longest = 0;
    for (let i = 1; i < ends.length; ++i) longest = Math.max(longest, ends[i] - ends[i - 1]);
    return longest;
  }, from);
}

export async function throttledVisit(browser, base) {
  const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'ja-JP' });
  const page = await context.newPage();
  await page.addInitScript(watchPage);
  await slowDown(context, page);
  const fail = (what) => { throw new Error(`throttled visit: ${what}`); };
  await page.goto(base + 'index.html#save=slow', { waitUntil: 'commit', timeout: 120000 });
  await page.waitForFunction(() => typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 0, null, { timeout: 120000 })
    .catch(() => fail('the title never drew'));
  const titleAt = await page.evaluate(() => wardrobePage.firstFrameAt());
  const barAt = await page.evaluate(() => window.wardrobeBench.barAt);
  if (!barAt) fail('the progress bar never showed');

  // The game's pixels to the page's: the canvas is the page, the game's picture letterboxed in it.
  const s = Math.min(kViewport.width / kCanvas.w, kViewport.height / kCanvas.h);
  const box = { x: (kViewport.width - kCanvas.w * s) / 2, y: (kViewport.height - kCanvas.h * s) / 2 };
  const shots = process.env.WARDROBE_BENCH_SHOTS;  // a folder: the page after every tap, to check where they land
  let taps = 0;
  const tap = async (x, y, seconds) => {
    await page.touchscreen.tap(box.x + x * s, box.y + y * s);
    await page.waitForTimeout(seconds * 1000);
    if (shots) await page.screenshot({ path: `${shots}/tap${String(++taps).padStart(2, '0')}.png` });
  };
  await page.waitForTimeout(1500);
  await tap(330, 1190, 2);  // the consent's Accept
  await tap(540, 1235, 0);  // New game: the loading sequence, its advertisement, then the game scene
  await page.waitForFunction(() => window.wardrobeBench.roomAt > 0, null, { timeout: 120000, polling: 200 })
    .catch(() => fail('the game scene never started'));
  const roomAt = await page.evaluate(() => window.wardrobeBench.roomAt);
  await page.waitForTimeout(2000);
  await tap(540, 960, 1);  // the opening
  await tap(540, 960, 3);
  await tap(540, 1315, 2);  // the how-to card's OK

  // Every view switch the first room offers: the four walls round to the right (each first
  // seen), round again to the left (each seen before), two closer looks and their way back,
  // then the same again.
  const left = [67, 900];
  const right = [1013, 900];
  const back = [540, 1560];
  const walk = [right, right, right, right, left, left, left, left, left, left,
    [750, 1250], back, [750, 1250], back, right, right, [540, 1260], back, [540, 1260], back];
  const switchesFrom = await page.evaluate(() => performance.now());
  await page.evaluate(() => wardrobePage.takeFrameTimes());
  for (const [x, y] of walk) await tap(x, y, 1.5);
  const longest = await longestFrameSince(page, switchesFrom);
  const gameFrames = await page.evaluate(() => wardrobePage.takeFrameTimes());
  await context.close();
  return {
    barAt, titleAt, roomAt, switches: walk.length,
    longestFrame: longest, longestGameFrame: Math.max(...gameFrames),
  };
}
