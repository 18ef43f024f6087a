// The built-in player plays a whole run in the browser (?autoplay=1): from
// the title round the game to the dressing room and back to where it began,
// then the run ends whole (code 0).
//
//   node tests/web/autoplay.mjs SITE_FOLDER
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { browserArgs, findChromium, startServer } from './browser.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const { server, url } = await startServer(site);
const profile = mkdtempSync(join(tmpdir(), 'frockshop-autoplay-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), headless: true, args: browserArgs,
  viewport: { width: 1180, height: 820 },
});
let failed = 0;
try {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page: ' + e.message));
  await page.goto(url + '?autoplay=1&seed=3');
  await page.waitForFunction(() => window.frockshopEnded, undefined,
    { timeout: 15 * 60 * 1000, polling: 1000 });
  const { ended, visited } = await page.evaluate(() =>
    ({ ended: window.frockshopEnded, visited: window.frockshopFrames.visited }));
  console.log('scenes: ' + visited.join(' > '));
  const whole = ended.code === 0;
  const dressed = visited.includes('6.DressingScene');
  console.log(`${whole ? 'ok' : 'FAILED'}: the run ended whole (code ${ended.code}, ${ended.frames} frames)`);
  console.log(`${dressed ? 'ok' : 'FAILED'}: it reached the dressing room`);
  failed = (whole ? 0 : 1) + (dressed ? 0 : 1);
  console.log(`${2 - failed} passed, ${failed} failed`);
} catch (e) {
  console.log('FAILED: ' + e.message);
  console.log('0 passed, 1 failed');
  failed = 1;
} finally {
  await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
  process.exitCode = failed ? 1 : 0;
}
