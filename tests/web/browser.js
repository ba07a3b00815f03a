// Headless Chromium (Debian's) driven through the DevTools protocol, and the few things the web
// tests and the bench do with the game's page: wait for frames, ask the game where things are,
// touch the canvas.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

// The browser: $STACKSERVE_CHROMIUM, else `chromium` on PATH.
function chromiumPath() {
  if (process.env.STACKSERVE_CHROMIUM) return process.env.STACKSERVE_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch (e) {
    throw new Error('no chromium on PATH (install the Debian package chromium, or set STACKSERVE_CHROMIUM)');
  }
}

// A fresh profile unless one is given (a browser restart reuses it).
async function launch(userDataDir) {
  const profile = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'stackserve-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  // headless: puppeteer adds --headless; userDataDir: it adds --user-data-dir.
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  browser.profile = profile;
  return browser;
}

// A page of the game with its console collected; `viewport` as puppeteer takes it.
async function openGame(browser, url, viewport, beforeLoad) {
  const page = await browser.newPage();
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('pageerror: ' + e.message));
  await page.setViewport(viewport || { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  if (beforeLoad) await beforeLoad(page);
  page.cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function until(page, what, test, timeoutMs = 60000, stepMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}\n  page log (last 15):\n    ` + page.logs.slice(-15).join('\n    '));
    }
    await new Promise((r) => setTimeout(r, stepMs));
  }
}

const waitForFirstFrame = (page, timeoutMs) =>
  until(page, 'the first presented frame', () => page.evaluate(() => {
    const p = window.stackservePage;
    if (p && p.failed) throw new Error('the page failed: ' + p.failed);
    return p && p.firstFrameAt !== null;
  }), timeoutMs);

// n frames of the game (counted by the page's hook).
async function frames(page, n) {
  const start = await page.evaluate(() => window.stackservePage.frames.length);
  await until(page, `${n} frames`, () => page.evaluate((s, k) => window.stackservePage.frames.length >= s + k, start, n), 30000, 10);
}

async function ask(page, fn, arg) {
  const text = await page.evaluate((f, a) => Module.ccall(f, 'string', a === undefined ? [] : ['string'], a === undefined ? [] : [a]), fn, arg);
  return JSON.parse(text);
}
const kitchen = (page) => ask(page, 'stackserve_kitchen');
const screenPoint = (page, name) => ask(page, 'stackserve_screen_point', name);
const sceneOf = async (page) => (await screenPoint(page, '')).scene;
const settingInt = (page, key) => page.evaluate((k) => Module.ccall('stackserve_setting_int', 'number', ['string'], [k]), key);

// A game point (canvas pixels, y down) to the page's CSS pixels, through the canvas's box.
async function toPage(page, p, frame) {
  const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  return { x: box.x + (p.x / frame.width) * box.w, y: box.y + (p.y / frame.height) * box.h };
}

async function touch(page, type, at) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

// A finger down and up on a point of the page, a couple of frames apart.
async function tap(page, at) {
  await touch(page, 'touchStart', at);
  await frames(page, 2);
  await touch(page, 'touchEnd', at);
  await frames(page, 2);
}

async function tapObject(page, name) {
  const p = await screenPoint(page, name);
  if (p.missing !== undefined || p.error) throw new Error(`no object "${name}" to tap in scene ${p.scene}`);
  await tap(page, await toPage(page, p, p));
}

// Press at `from`, move in steps to `to` (one frame each), rest there, lift.
async function drag(page, from, to, { steps = 6, rest = 4 } = {}) {
  await touch(page, 'touchStart', from);
  await frames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    await touch(page, 'touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    await frames(page, 1);
  }
  await frames(page, rest);
  await touch(page, 'touchEnd', to);
  await frames(page, 2);
}

module.exports = { launch, openGame, until, waitForFirstFrame, frames, ask, kitchen, screenPoint, sceneOf, settingInt, toPage, touch, tap, tapObject, drag };
