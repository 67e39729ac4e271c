// The site installed and kept offline: the manifest and its icons as the browser reads them,
// what the host keeps for good, a second visit with the host gone, and a new build taking the
// place of the old one whole, never a page of one build on the files of the other.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const hashed = /\.[0-9a-f]{10}(\.[A-Za-z0-9]+)?$/;

// A host of its own for a copy of the site, to be taken down and brought back on the same port.
function serve(serverScript, folder, port) {
  const server = spawn('python3', [serverScript, folder, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => {
      const m = /(http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(String(d));
      if (!m) { reject(new Error('the server said: ' + d)); return; }
      resolve({ base: m[1], port: Number(m[2]), stop: () => new Promise((r) => { server.once('exit', r); server.kill(); }) });
    });
    server.once('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
}

// The game running in the page, and the worker that keeps the site in charge of it.
async function openGame(context, base, name) {
  const page = await context.newPage();
  await page.goto(base + 'index.html#save=' + name);
  await page.waitForFunction(() => typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 10 &&
                             navigator.serviceWorker.controller, null, { timeout: 60000 });
  return page;
}

// The site's files the page loaded, by name.
const loaded = (page) => page.evaluate(() => [location.pathname.split('/').pop() || 'index.html'].concat(
  performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.split('/').pop())));

const keptCaches = (page) => page.evaluate(() => caches.keys());

export function offlineTests({ browser, base, site, serverScript, offlineScript, workerTemplate, expectEqual, until }) {
  return {
    async 'the page installs as an app: a manifest with the game\'s icons, portrait, standalone'() {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
      const page = await openGame(context, base, 'install');
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors');
      const refusals = errors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');  // a test context is one
      if (refusals.length) throw new Error('not installable: ' + refusals.join(', '));
      const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
      expectEqual(`${manifest.name} ${manifest.display} ${manifest.orientation}`, 'Wardrobe of Worlds standalone portrait', 'manifest');
      const icons = await page.evaluate((list) => Promise.all(list.map(async (icon) => {
        const picture = await createImageBitmap(await (await fetch(icon.src)).blob());
        return `${icon.sizes}=${picture.width}x${picture.height}`;
      })), manifest.icons);
      expectEqual(icons.join(' '), '192x192=192x192 512x512=512x512', 'the icons as drawn');
      await context.close();
    },
    async 'the host keeps for good only what is named after its content'() {
      const wrong = [];
      for (const name of fs.readdirSync(site).filter((f) => !f.endsWith('.gz') && fs.statSync(path.join(site, f)).isFile())) {
        const response = await fetch(base + name);
        await response.arrayBuffer();
        const cache = response.headers.get('cache-control');
        if (/immutable/.test(cache) !== hashed.test(name) || (!hashed.test(name) && cache !== 'no-cache')) wrong.push(`${name}: ${cache}`);
      }
      if (wrong.length) throw new Error(wrong.join('; '));
    },
    async 'a second visit plays with the host gone, and a new build replaces the old site whole'() {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wardrobe-site-'));
      const v1 = path.join(folder, 'v1');
      const v2 = path.join(folder, 'v2');
      fs.cpSync(site, v1, { recursive: true, filter: (f) => !f.endsWith('.gz') && path.basename(f) !== 'test' });
      // A next build: the game's script changed, so its name, the page naming it and the worker too.
      const script = fs.readdirSync(v1).find((f) => /^wardrobe\.[0-9a-f]{10}\.js$/.test(f));
      const nextBuild = (from, to, build, name) => {
        fs.cpSync(from, to, { recursive: true });
        const old = fs.readdirSync(to).find((f) => /^wardrobe\.[0-9a-f]{10}\.js$/.test(f));
        fs.writeFileSync(path.join(to, name), fs.readFileSync(path.join(to, old), 'utf8') + `\nvar wardrobeBuild = ${build};\n`);
        fs.rmSync(path.join(to, old));
        const page = path.join(to, 'index.html');
        fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace(old, name));
        execFileSync('python3', [offlineScript, to, workerTemplate]);
      };
      const next = 'wardrobe.0123456789.js';
      nextBuild(v1, v2, 2, next);
      const builds = { 1: fs.readdirSync(v1), 2: fs.readdirSync(v2) };
      // The page of one build, on that build's files alone.
      const expectBuild = async (page, build, what) => {
        const names = await loaded(page);
        const marked = await page.evaluate(() => (typeof wardrobeBuild === 'undefined' ? 1 : wardrobeBuild));
        const strays = names.filter((f) => !builds[build].includes(f) && (builds[1].includes(f) || builds[2].includes(f)));
        if (marked !== build || strays.length || !names.includes(build === 1 ? script : next))
          throw new Error(`${what}: the page of build ${marked} on ${names.join(', ')}, not build ${build}`);
      };

      let host = await serve(serverScript, v1, 0);
      const { port } = host;
      const context = await browser.newContext();
      try {
        let page = await openGame(context, host.base, 'offline');
        await page.close();
        await host.stop();
        page = await openGame(context, host.base, 'offline');
        await expectBuild(page, 1, 'offline');

        // The new build on the host: the page stays on the old one while the new one is copied.
        host = await serve(serverScript, v2, port);
        await page.reload();
        await page.waitForFunction(() => typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 10, null, { timeout: 60000 });
        await expectBuild(page, 1, 'while the new build is copied');
        await until('the new build was not copied', () => page.evaluate(async () =>
          !!(await navigator.serviceWorker.getRegistration()).waiting), 60);
        // Started again, the page hands over to the new build and loads again from it alone.
        await page.reload();
        await until('the new build did not take over', () => page.evaluate(() =>
          typeof wardrobeBuild !== 'undefined' && wardrobePage.frames() > 10).catch(() => false), 60);
        await expectBuild(page, 2, 'after the update');
        expectEqual((await keptCaches(page)).length, 1, 'caches kept');

        // A host caught halfway into a third build: its worker but the second build's files.
        await host.stop();
        const half = path.join(folder, 'half');
        nextBuild(v2, path.join(folder, 'v3'), 3, 'wardrobe.9876543210.js');
        fs.cpSync(v2, half, { recursive: true });
        fs.copyFileSync(path.join(folder, 'v3', 'sw.js'), path.join(half, 'sw.js'));
        host = await serve(serverScript, half, port);
        const copy = await page.evaluate(() => new Promise((resolve) => {
          navigator.serviceWorker.getRegistration().then((registration) => {
            registration.addEventListener('updatefound', () => {
              const worker = registration.installing;
              worker.addEventListener('statechange', () => {
                if (worker.state === 'installed' || worker.state === 'redundant') resolve(worker.state);
              });
            });
            registration.update();
          });
        }));
        expectEqual(copy, 'redundant', 'the half-built site\'s worker');
        await page.reload();
        await page.waitForFunction(() => typeof wardrobePage !== 'undefined' && wardrobePage.frames() > 10, null, { timeout: 60000 });
        await expectBuild(page, 2, 'beside a half-built site');
        await page.close();
        await host.stop();
        host = null;
        await expectBuild(await openGame(context, `http://127.0.0.1:${port}/`, 'offline'), 2, 'offline after the update');
      } finally {
        await context.close();
        if (host) await host.stop();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    },
  };
}
