// Lighthouse's scores for the site's page, its mobile defaults (a simulated slow link and 4x
// slower CPU on a phone-sized screen), run by the version pinned in bench/web/package.json
// against Debian's chromium.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);

// category id -> score (0..1); throws when the audit did not run or gave no score.
export async function lighthouseScores(url, chromePath) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wardrobe-lighthouse-'));
  const report = path.join(dir, 'report.json');
  const cli = path.join(here, 'node_modules/lighthouse/cli/index.js');
  try {
    await new Promise((resolve, reject) => {
      execFile('node', [cli, url, '--output=json', `--output-path=${report}`, '--quiet',
        '--chrome-flags=--headless=new --no-sandbox --disable-gpu'],
      { env: { ...process.env, CHROME_PATH: chromePath }, maxBuffer: 64 << 20, timeout: 300000 },
      (error, stdout, stderr) => (error ? reject(new Error(`lighthouse failed: ${error.message}\n${stderr}`)) : resolve()));
    });
    const result = JSON.parse(readFileSync(report, 'utf8'));
    if (result.runtimeError) throw new Error(`lighthouse: ${result.runtimeError.code} ${result.runtimeError.message}`);
    const scores = {};
    for (const [id, category] of Object.entries(result.categories)) {
      if (typeof category.score !== 'number') throw new Error(`lighthouse gave ${id} no score`);
      scores[id] = { title: category.title, score: category.score };
    }
    return { version: result.lighthouseVersion, scores };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
