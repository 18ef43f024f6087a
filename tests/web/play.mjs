// The web game's browser test: Debian's Chromium, headless, driven through
// its DevTools protocol, loads the built page from a server on 127.0.0.1 and
// plays as a child would, through touch events: the privacy popup, the
// grown-up's hold on the consent, play, an animal, the cloth layout to its
// next button; the tab closed right after the consent is kept and a reopened
// one finds it. A screenshot at each step, at a tablet's size.
//
//   node tests/web/play.mjs SITE_FOLDER SHOT_FOLDER
//
// The page is asked only where things are (platform/web/PageQueries.cpp) and
// which scene is on screen; every press is a touch on the canvas.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { browserArgs, findChromium, startServer } from './browser.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const shots = resolve(process.argv[3] || 'build-web/shots');
const tablet = { width: 1180, height: 820 };  // a 10.9-inch tablet, landscape
mkdirSync(shots, { recursive: true });

let failures = 0;
let passes = 0;
function check(what, ok, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
}

// Waits for a sign from the page, frame by frame; fails after `seconds`.
async function until(page, what, fn, arg, seconds = 30) {
  try {
    await page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 'raf' });
    check(what, true);
    return true;
  } catch {
    const state = await page.evaluate(() =>
      window.frockshopFrames ? `frame ${frockshopFrames.count} in ${frockshopFrames.scene}` : 'no frame')
      .catch((e) => e.message);
    check(what, false, `not seen in ${seconds} s; ${state}`);
    return false;
  }
}

const scene = (page) => page.evaluate(() => Module.ccall('frockshop_scene', 'string', [], []));

// A point of the game's screen (y up) on the page: the game draws its 3:2
// view letterboxed in the middle of the canvas.
async function pagePoint(page, answer) {
  const [x, y, w, h] = answer.split(' ').map(Number);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const k = Math.min(box.width / w, box.height / h);
  const left = box.left + (box.width - w * k) / 2;
  const top = box.top + (box.height - h * k) / 2;
  return { x: left + x * k, y: top + (h - y) * k };
}

async function where(page, name, seconds = 20) {
  const shown = await until(page, name + ' is there',
    (n) => Module.ccall('frockshop_where', 'string', ['string'], [n]) !== '', name, seconds);
  if (!shown) return null;
  const answer = await page.evaluate(
    (n) => Module.ccall('frockshop_where', 'string', ['string'], [n]), name);
  const [, , , , gx, gy] = answer.split(' ').map(Number);
  return { ...(await pagePoint(page, answer)), grip: { x: gx, y: gy } };
}

// A child looks at an advert over the game for a moment, then finds its cross.
async function closeAdvert(page, finger) {
  const cross = await page.evaluate(() => Module.ccall('frockshop_advert_close', 'string', [], []));
  if (!cross) return false;
  await seconds(page, 1);
  await finger.tap(await pagePoint(page, cross));
  await seconds(page, 0.5);
  return true;
}

// The object's point, or the test ends here: nothing after it can be played.
async function must(page, name) {
  const p = await where(page, name);
  if (!p) throw new Error('cannot go on without ' + name);
  return p;
}

// Where the finger goes for a tool's middle to reach (x, y): the tool is held
// by its grip, and the grip stays under the finger.
async function worldPoint(page, x, y, grip = { x: 0, y: 0 }) {
  [x, y] = [x + grip.x, y + grip.y];
  const answer = await page.evaluate(([a, b]) =>
    Module.ccall('frockshop_world_point', 'string', ['number', 'number'], [a, b]), [x, y]);
  return pagePoint(page, answer);
}

// Game time, counted in the game's own frames (60 a second).
async function frames(page, n) {
  const from = await page.evaluate(() => window.frockshopFrames.count);
  await page.waitForFunction((t) => window.frockshopFrames.count >= t, from + n,
    { polling: 'raf', timeout: 60000 });
}
const seconds = (page, s) => frames(page, Math.ceil(s * 60));

class Finger {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
  }
  async send(type, p) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
    });
    this.at = p;
  }
  press(p) { return this.send('touchStart', p); }
  async release() { await this.send('touchEnd', null); }
  // Glides to `p` in `s` seconds of game time, a step a frame.
  async drag(p, s) {
    const from = this.at;
    const steps = Math.max(1, Math.round(s * 60));
    for (let i = 1; i <= steps; i++) {
      await this.send('touchMove',
        { x: from.x + (p.x - from.x) * i / steps, y: from.y + (p.y - from.y) * i / steps });
      await frames(this.page, 1);
    }
  }
  async tap(p) {
    await this.press(p);
    await frames(this.page, 4);
    await this.release();
  }
  async hold(p, s) {
    await this.press(p);
    await seconds(this.page, s);
    await this.release();
  }
}

async function shot(page, name) {
  await page.screenshot({ path: join(shots, name + '.png') });
}

async function open(context, url) {
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error' || process.env.VERBOSE) console.log('page: ' + m.text());
  });
  await page.goto(url);
  const cdp = await context.newCDPSession(page);
  return { page, finger: new Finger(cdp, page) };
}

async function main() {
  const { server, url } = await startServer(site);
  const profile = mkdtempSync(join(tmpdir(), 'frockshop-browser-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: browserArgs,
    viewport: tablet, hasTouch: true, deviceScaleFactor: 1,
  });
  // The page loads only its own files.
  const elsewhere = [];
  context.on('request', (r) => {
    if (!r.url().startsWith(url) && !r.url().startsWith('data:') && !r.url().startsWith('blob:'))
      elsewhere.push(r.url());
  });
  try {
    let { page, finger } = await open(context, url);
    if (await until(page, 'the title\'s first frame', () => window.frockshopFrames?.count > 0))
      await shot(page, 'web_title');
    check('the title shows first', (await scene(page)) === 'TitleScene', await scene(page));

    // First start: the privacy popup, its tick, then the grown-up's panel.
    const tick = await where(page, 'PopUpAcceptBtn', 30);
    check('the privacy popup comes on the first start', tick !== null);
    if (!tick) return;
    await shot(page, 'web_popup');
    await finger.tap(tick);
    const accept = await where(page, 'ConsentAcceptBtn');
    check('the consent panel follows the tick', accept !== null);
    if (!accept) return;
    await shot(page, 'web_consent');
    const saved = await page.evaluate(() => window.frockshopSaves.asked);
    // A tap is not a grown-up's answer; a three-second hold is.
    await finger.tap(accept);
    await seconds(page, 0.5);
    check('a tap on the consent is not an answer',
      (await page.evaluate(() => window.frockshopSaves.asked)) === saved);
    await finger.press(accept);
    await seconds(page, 1.5);
    await shot(page, 'web_consent_hold');
    await seconds(page, 1.8);
    await finger.release();
    await until(page, 'the answer is kept in IndexedDB',
      (n) => window.frockshopSaves.asked > n && window.frockshopSaves.done >= window.frockshopSaves.asked,
      saved);

    // Closed right after, and opened again: the answer is there.
    await page.close();
    ({ page, finger } = await open(context, url));
    const play = await where(page, 'PlayBtn', 30);
    check('the menu comes again', play !== null);
    if (!play) return;
    await seconds(page, 3);
    const asked = await page.evaluate(() =>
      Module.ccall('frockshop_where', 'string', ['string'], ['PopUpAcceptBtn']) +
      Module.ccall('frockshop_where', 'string', ['string'], ['ConsentAcceptBtn']));
    check('a reopened tab keeps the consent (no popup, no panel)', asked === '');
    await shot(page, 'web_menu');

    // The grown-ups' page, behind the menu's hold: its full-screen switch is
    // the browser's own full screen, asked in the press's grace; F11 too.
    const fullscreen = () => document.fullscreenElement !== null;
    const windowed = () => document.fullscreenElement === null;
    await finger.hold(await must(page, 'GrownUpsBtn'), 3.1);
    await finger.tap(await must(page, 'FullScreenSwitch'));
    await until(page, 'the full-screen switch takes the page full screen', fullscreen, undefined, 5);
    await seconds(page, 0.5);
    await shot(page, 'web_grownups_fullscreen');
    await finger.tap(await must(page, 'FullScreenSwitch'));
    await until(page, 'the switch again leaves full screen', windowed, undefined, 5);
    await finger.tap(await must(page, 'GrownUpsClose'));
    await seconds(page, 0.5);
    await page.keyboard.press('F11');
    await until(page, 'F11 takes the page full screen', fullscreen, undefined, 5);
    await page.keyboard.press('F11');
    await until(page, 'F11 again leaves full screen', windowed, undefined, 5);

    // Play, then an animal.
    await seconds(page, 1.6);  // the buttons roll in first
    await finger.tap(await where(page, 'PlayBtn'));
    const animal = await where(page, 'Animal2', 30);
    check('play opens the animal selection', animal !== null);
    if (!animal) return;
    await seconds(page, 1);
    await shot(page, 'web_selection');
    await finger.tap(animal);
    await until(page, 'the cloth layout opens',
      () => window.frockshopFrames.scene === '3.TailorShopScene', undefined, 60);
    // The loading screen may end on the house's own advert.
    const advert = await page.waitForFunction(
      () => Module.ccall('frockshop_advert_close', 'string', [], []) !== '', undefined,
      { timeout: 5000, polling: 'raf' }).then(() => true, () => false);
    if (advert) {
      await shot(page, 'web_advert');
      await closeAdvert(page, finger);
    }
    await seconds(page, 1.3);
    await shot(page, 'web_clothlayout');

    // The cloth layout, as the scene lays it out (its scene file's marks):
    // a cloth, the tape pulled out, the rubber along the line, the scissors
    // through the six marks.
    const lineY = 0.6, underLineY = -0.5;
    await finger.tap(await must(page, 'Cloth 2'));
    await seconds(page, 1.2);
    await finger.tap(await must(page, 'BtnTape'));
    await seconds(page, 0.3);
    const roll = await must(page, 'TapeRoll');
    await finger.press(roll);
    await finger.drag(await worldPoint(page, -3.3, -2.35, roll.grip), 1.5);
    await finger.release();
    await seconds(page, 0.3);
    await shot(page, 'web_clothlayout_tape');
    await finger.tap(await must(page, 'BtnRubber'));
    await seconds(page, 0.3);
    const rubber = await must(page, 'Rubber');
    await finger.press(rubber);
    await finger.drag(await worldPoint(page, -2.625, underLineY, rubber.grip), 0.5);
    for (let i = 0; i < 8; i++)
      await finger.drag(await worldPoint(page, -2.625 + 0.75 * i, lineY, rubber.grip), 0.25);
    await finger.release();
    await seconds(page, 0.6);
    await shot(page, 'web_clothlayout_traced');
    await finger.tap(await must(page, 'BtnScissors'));
    await seconds(page, 0.3);
    const scissors = await must(page, 'Scissors');
    await finger.press(scissors);
    const middle = (m) => 2.4 - 0.85 * m + 0.45;  // the blades' tips reach the mark
    await finger.drag(await worldPoint(page, middle(0), underLineY, scissors.grip), 0.6);
    for (let c = 0; c < 6; c++)
      await finger.drag(await worldPoint(page, middle(c), lineY, scissors.grip), c === 0 ? 0.4 : 0.3);
    // On through the cloth's edge, as a child cuts.
    await finger.drag(await worldPoint(page, middle(6), lineY, scissors.grip), 0.3);
    await seconds(page, 0.2);
    await finger.release();
    const lit = await until(page, 'the cut cloth lights the next button',
      () => Module.ccall('frockshop_usable', 'string', ['string'], ['BtnNext']) === '1',
      undefined, 10);
    await seconds(page, 1);
    await shot(page, 'web_clothlayout_cut');
    if (lit) {
      await finger.tap(await must(page, 'BtnNext'));
      await until(page, 'the next button goes on to the next activity',
        () => window.frockshopFrames.scene !== '3.TailorShopScene', undefined, 60);
    }
    check('no request to any other host', elsewhere.length === 0, elsewhere.join(' '));
  } finally {
    await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
    console.log(`${passes} passed, ${failures} failed`);
    process.exitCode = failures > 0 ? 1 : 0;
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
