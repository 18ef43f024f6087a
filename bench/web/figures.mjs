// The web game's figures (a benchmark, not a test): the download a server
// sends (gzip and brotli, as static servers compress), the time from the
// page's load to the title's first frame from a local server, and the
// frames' own times in headless Chromium (SDL's software renderer drawing
// into the page's 2D canvas), scene by scene, over a whole built-in run.
//
//   node bench/web/figures.mjs SITE_FOLDER [LOADS]
import { readdirSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { browserArgs, findChromium, startServer } from '../../tests/web/browser.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 5);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

let raw = 0, gz = 0, br = 0;
console.log('file                 bytes      gzip -9    brotli 11');
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length; gz += g; br += b;
  console.log(`${name.padEnd(20)} ${mb(bytes.length).padStart(9)}  ${mb(g).padStart(9)}  ${mb(b).padStart(9)}`);
}
console.log(`${'all'.padEnd(20)} ${mb(raw).padStart(9)}  ${mb(gz).padStart(9)}  ${mb(br).padStart(9)}  (target 10 MB)`);

const { server, url } = await startServer(site);
async function fresh() {
  const profile = mkdtempSync(join(tmpdir(), 'frockshop-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: browserArgs,
    viewport: { width: 1180, height: 820 },
  });
  return { context, done: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// Each load in a new profile: nothing cached, as a family's first visit.
const firsts = [];
for (let i = 0; i < loads; i++) {
  const { context, done } = await fresh();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.frockshopFrames?.first != null, undefined, { timeout: 60000 });
  firsts.push(await page.evaluate(() => window.frockshopFrames.first));
  await done();
}
firsts.sort((a, b) => a - b);
console.log(`\nload to the title's first frame: median ${firsts[loads >> 1].toFixed(0)} ms, ` +
  `best ${firsts[0].toFixed(0)} ms, worst ${firsts[loads - 1].toFixed(0)} ms over ${loads} loads (target 2000 ms)`);

const { context, done } = await fresh();
const page = await context.newPage();
await page.goto(url + '?autoplay=1&seed=1');
await page.waitForFunction(() => window.frockshopEnded, undefined, { timeout: 20 * 60 * 1000, polling: 1000 });
const byScene = await page.evaluate(() => window.frockshopFrames.byScene);
await done();
server.kill();
console.log('\nframe times over one built-in run (ms; the game\'s own work in each frame, drawing included)');
console.log('scene                    frames  mean   max    first  over 16.7 ms');
for (const [scene, s] of Object.entries(byScene))
  console.log(`${scene.padEnd(24)} ${String(s.n).padStart(6)} ${(s.sum / s.n).toFixed(1).padStart(5)} ` +
    `${s.max.toFixed(1).padStart(6)} ${s.first.toFixed(1).padStart(6)}  ${s.over}`);
