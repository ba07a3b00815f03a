// The web build's tests in a real browser (headless Chromium, software WebGL):
//   node run_tests.js BUILD_DIR SOURCE_ROOT [NAME-FILTER]
// Each test opens the page served from BUILD_DIR on 127.0.0.1 and plays it by touch, finding
// where to touch from the game itself (its stackserve_screen_point / stackserve_kitchen hooks).
// The picture test compares the browser's menu with the desktop program's offscreen picture of
// the same scene (SOURCE_ROOT/build/test/src/stackserve, or $STACKSERVE_DESKTOP_BIN).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const b = require('./browser');
const player = require('./player');
const { serve } = require('./serve');

const [buildDir, sourceRoot, filter] = process.argv.slice(2);
if (!buildDir || !fs.existsSync(path.join(buildDir, 'index.html'))) {
  console.error(`run_tests.js: no web build in "${buildDir}" (run scripts/web.sh first)`);
  process.exit(2);
}

// Mean absolute difference per colour channel (0-255) the browser's menu may have from the
// desktop picture: both draw the same scene through GLES2-level shaders, but with different
// rasterisers (SwiftShader vs Mesa), font hinting paths and texture filtering.
const PICTURE_TOLERANCE = 6;
const STORE_KEY = '/stackserve/settings.json';
// A landscape phone at the device pixel ratio most phones have; upright, the same phone.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const MAX_PIXEL_RATIO = 2;  // the page's cap on the drawing buffer (web/index.html)

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const assert = (cond, what) => { if (!cond) throw new Error(what); };

let server, base, browser;
const open = (viewport, beforeLoad, query = '') => b.openGame(browser, base + query, viewport, beforeLoad);
const errorsIn = (page) => page.logs.filter((l) => /\tERROR\t|^ERROR|pageerror/.test(l));

async function openMenu(viewport, beforeLoad) {
  const page = await open(viewport, beforeLoad);
  await b.waitForFirstFrame(page);
  await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu');
  return page;
}

async function intoLevelOne(page) {
  await b.frames(page, 5);
  await b.tapObject(page, 'Button-02');  // career
  await b.until(page, 'the career map', async () => (await b.sceneOf(page)) === 'LevelSelection', 20000);
  await b.frames(page, 3);
  await b.tapObject(page, 'Pages/Page-1/Level-1');
  await b.until(page, 'level 1', async () => (await b.sceneOf(page)) === 'Game', 20000);
  await closeLevelOpeners(page, (name) => b.tapObject(page, name));
}

// Level 1 opens with its goal card (a tap closes it) and, the first time, the guide (its Skip
// button ends it): the tests below play the level themselves.
async function closeLevelOpeners(page, tapObject) {
  await b.frames(page, 3);
  await tapObject('GoalCard/CardBG');
  await b.frames(page, 5);
  if ((await b.screenPoint(page, 'Guide/Skip')).missing === undefined) {
    await tapObject('Guide/Skip');
    await b.frames(page, 5);
  }
}

// --- tests -----------------------------------------------------------------------------------

test('the page loads and shows the menu, with no error logged', async () => {
  const page = await openMenu();
  await b.frames(page, 10);
  assert(errorsIn(page).length === 0, 'errors logged:\n' + errorsIn(page).join('\n'));
  const failed = await page.evaluate(() => window.stackservePage.failed);
  assert(!failed, 'the page shows a failure: ' + failed);
  const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  assert(hidden, 'the loading indicator is still up after the first frame');
  await page.close();
});

test('the canvas keeps the game aspect in landscape and portrait and counts device pixels', async () => {
  const page = await openMenu({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const portrait = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { w: r.width, h: r.height, top: r.top, left: r.left, pw: Module.canvas.width, ph: Module.canvas.height,
             scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  assert(Math.abs(portrait.w - 390) < 1 && Math.abs(portrait.w / portrait.h - 16 / 9) < 0.01, 'portrait box ' + JSON.stringify(portrait));
  assert(portrait.top > 0 && portrait.left === 0, 'portrait: not letterboxed ' + JSON.stringify(portrait));
  // Ratio 3, capped at 2: 780 pixels across 390 CSS px (it was 1170 before the cap).
  assert(portrait.pw === 390 * MAX_PIXEL_RATIO, 'portrait: canvas is not sized by the capped pixel ratio ' + JSON.stringify(portrait));
  assert(!portrait.scrollable, 'the page scrolls');
  await page.setViewport({ width: 1000, height: 400, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await b.frames(page, 3);
  const landscape = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { w: r.width, h: r.height, left: r.left }; });
  assert(Math.abs(landscape.h - 400) < 1 && landscape.left > 0, 'landscape: not pillarboxed ' + JSON.stringify(landscape));
  const frame = await b.screenPoint(page, '');
  assert(frame.width === 711 || frame.width === 712, 'the game draws at the canvas size, got ' + frame.width);
  await page.close();
});

test('on a landscape phone at ratio 3, under the pixel cap, touch taps open level 1 and a customer is served by touch drags alone', async () => {
  const page = await openMenu(PHONE);
  const buffer = await page.evaluate(() => ({ w: Module.canvas.width, css: Module.canvas.getBoundingClientRect().width }));
  assert(Math.abs(buffer.w - buffer.css * MAX_PIXEL_RATIO) <= 1, 'the drawing buffer is not capped at ratio 2: ' + JSON.stringify(buffer));
  await intoLevelOne(page);
  await b.frames(page, 5);
  const moneyBefore = (await b.kitchen(page)).level.moneyMade;
  // Served: a customer the plate was carried to no longer waits for a product.
  const served = (k, stats) => stats.delivered.some((name) => !k.customers.some((c) => c.name === name && c.needsProduct));
  await player.play(page, async (k, st) => served(k, st), 90000);
  // Paid once all it asked for is there (a drink too, maybe): play on until the money comes.
  await player.play(page, async (k) => k.level.moneyMade > moneyBefore, 60000);
  assert(errorsIn(page).length === 0, 'errors logged:\n' + errorsIn(page).join('\n'));
  // The game's debug lines (a patty on the grill writes one a frame) stay out of the console.
  const debug = page.logs.filter((l) => /\[DEBUG\]/.test(l));
  assert(debug.length === 0, 'debug lines reached the console without ?debug:\n' + debug.slice(0, 5).join('\n'));
  await page.close();
});

test('a page opened with ?debug echoes the game\'s debug lines to the console', async () => {
  const page = await open(undefined, undefined, '?debug');
  await b.waitForFirstFrame(page);
  await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu');
  await b.tapObject(page, 'GuideBtn');  // writes a debug line
  await b.until(page, 'the debug line', async () => page.logs.some((l) => l === '[DEBUG] Guide: shown again next time'), 10000);
  await page.close();
});

// The level's state as the pause button leaves it: paused, its clock (the level's time) still.
const levelState = async (page) => { const k = await b.kitchen(page); return { ...k.level, scene: k.scene }; };
const pausePanelUp = async (page) => (await b.screenPoint(page, 'PausePanel/Btn-Resume')).missing === undefined;

test('an upright phone shows the rotate prompt in the player\'s language and pauses a running level; turned back, the pause panel is up', async () => {
  const page = await openMenu(PHONE);
  await intoLevelOne(page);
  await b.frames(page, 5);
  assert(!(await levelState(page)).paused, 'the level is paused before the phone is turned');
  const prompt = () => page.evaluate(() => {
    const r = document.getElementById('rotate');
    return { shown: getComputedStyle(r).display !== 'none', text: r.textContent, lang: r.lang };
  });
  assert(!(await prompt()).shown, 'the rotate prompt shows in landscape');
  await page.setViewport(UPRIGHT);
  await b.until(page, 'the rotate prompt', async () => (await prompt()).shown, 5000);
  const shown = await prompt();
  assert(shown.text === 'Turn your phone sideways to play' && shown.lang === 'en', 'the prompt says ' + JSON.stringify(shown));
  await b.until(page, 'the level to pause', async () => (await levelState(page)).paused, 5000);
  const before = await levelState(page);
  await b.frames(page, 20);
  assert((await levelState(page)).time === before.time, 'the level clock ran behind the prompt');
  await page.setViewport(PHONE);
  await b.until(page, 'the prompt to go', async () => !(await prompt()).shown, 5000);
  await b.frames(page, 3);
  assert((await levelState(page)).paused && (await pausePanelUp(page)), 'turned back, the level is not on its pause panel');
  await b.tapObject(page, 'PausePanel/Btn-Resume');
  await b.until(page, 'the level to run', async () => !(await levelState(page)).paused, 5000);
  await page.close();
  // A player who chose Chinese reads the prompt in Chinese.
  const zh = await open(UPRIGHT, (p) => p.evaluateOnNewDocument((key) => localStorage.setItem(key,
    JSON.stringify({ format: 'stackserve-settings-1', values: { language: { t: 'string', v: 'zh' } } })), STORE_KEY));
  await b.waitForFirstFrame(zh);
  const chinese = await zh.evaluate(() => document.getElementById('rotate').textContent);
  assert(/\u624b\u673a/.test(chinese), 'the prompt for a Chinese player says ' + chinese);
  await zh.close();
});

test('a hidden page and a frozen page each pause a running level, with its clock still and the sound suspended; the menu just goes on', async () => {
  const page = await openMenu(PHONE);
  await b.tap(page, { x: 10, y: 10 });  // sound starts at the first touch
  await b.until(page, 'the sound', () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'), 5000);
  await intoLevelOne(page);
  await b.frames(page, 5);
  const ways = [
    { what: 'hidden (another tab in front)', away: async () => { const other = await browser.newPage(); await other.bringToFront(); return other; },
      back: async (other) => { await other.close(); await page.bringToFront(); } },
    { what: 'frozen', away: () => page.cdp.send('Page.setWebLifecycleState', { state: 'frozen' }),
      // (the browser hides a page it freezes: another tab in front and away shows it again)
      back: async () => {
        await page.cdp.send('Page.setWebLifecycleState', { state: 'active' });
        const other = await browser.newPage();
        await other.bringToFront();
        await other.close();
        await page.bringToFront();
      } },
  ];
  for (const w of ways) {
    const before = await levelState(page);
    assert(!before.paused, w.what + ': the level was paused before');
    const token = await w.away();
    await new Promise((r) => setTimeout(r, 1500));
    if (w.what.startsWith('hidden'))  // (a frozen page runs no script to ask)
      assert(await page.evaluate(() => Module.SDL2.audioContext.state) === 'suspended', 'the sound plays on while the page is hidden');
    await w.back(token);
    await b.frames(page, 3);
    const after = await levelState(page);
    assert(after.paused && (await pausePanelUp(page)), w.what + ': back on the page, the level is not on its pause panel');
    assert(after.time - before.time < 0.2, `${w.what}: the level clock ran ${(after.time - before.time).toFixed(2)} s while away`);
    await b.frames(page, 20);
    assert((await levelState(page)).time === after.time, w.what + ': the paused clock moves');
    await b.tapObject(page, 'PausePanel/Btn-Resume');
    await b.until(page, 'the level to run', async () => !(await levelState(page)).paused, 5000);
  }
  // The sound came back with the page.
  assert(await page.evaluate(() => Module.SDL2.audioContext.state === 'running'), 'the sound did not come back');
  // The menu is not paused by it: it just stops and goes on.
  await page.evaluate(() => { window.wentAway = 0; document.addEventListener('visibilitychange', () => ++window.wentAway); });
  await b.tapObject(page, 'PauseBtn');
  await b.tapObject(page, 'PausePanel/Btn-Menu');
  await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu', 20000);
  const other = await browser.newPage();
  await other.bringToFront();
  await other.close();
  await page.bringToFront();
  await b.frames(page, 5);
  assert((await b.sceneOf(page)) === 'Menu' && (await page.evaluate(() => window.wentAway)) >= 2, 'the menu did not go on after the page was hidden');
  await page.close();
});

test('the mouse works too: a click opens the career map, a mouse drag lands an ingredient on the plate', async () => {
  const page = await openMenu({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: false, isMobile: false });
  await b.frames(page, 5);
  const p = await b.screenPoint(page, 'Button-02');
  const at = await b.toPage(page, p, p);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await b.frames(page, 2);
  await page.mouse.up();
  await b.until(page, 'the career map', async () => (await b.sceneOf(page)) === 'LevelSelection', 20000);
  await b.frames(page, 3);
  const l = await b.screenPoint(page, 'Pages/Page-1/Level-1');
  const lat = await b.toPage(page, l, l);
  await page.mouse.click(lat.x, lat.y, { delay: 60 });
  await b.until(page, 'level 1', async () => (await b.sceneOf(page)) === 'Game', 20000);
  await closeLevelOpeners(page, async (name) => {
    const q = await b.screenPoint(page, name);
    const qat = await b.toPage(page, q, q);
    await page.mouse.click(qat.x, qat.y, { delay: 60 });
  });
  await b.frames(page, 5);
  const k = await b.kitchen(page);
  const source = Object.values(k.sources).find((s) => !s.needsProcess && s.canCreate);
  const from = await b.toPage(page, source.at, k), to = await b.toPage(page, k.plate.at, k);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await b.frames(page, 2);
  for (let i = 1; i <= 6; ++i) { await page.mouse.move(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6); await b.frames(page, 1); }
  await b.frames(page, 3);
  await page.mouse.up();
  await b.frames(page, 3);
  assert((await b.kitchen(page)).plate.stack.length === 1, 'the mouse drag did not land on the plate');
  await page.close();
});

test('a drag that leaves the canvas ends cleanly', async () => {
  // A tall window: the canvas is letterboxed, so the finger can leave it inside the page.
  const page = await openMenu({ width: 1280, height: 1000, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await intoLevelOne(page);
  await b.frames(page, 5);
  const k = await b.kitchen(page);
  const id = Object.keys(k.sources).find((i) => !k.sources[i].needsProcess && k.sources[i].canCreate);
  assert(id, 'no ingredient source to take from');
  const from = await b.toPage(page, k.sources[id].at, k);
  await b.touch(page, 'touchStart', from);
  await b.frames(page, 3);
  assert((await b.kitchen(page)).itemInHand, 'pressing the source gave no item in hand');
  for (const y of [from.y + 200, 990]) { await b.touch(page, 'touchMove', { x: from.x, y }); await b.frames(page, 2); }
  await b.touch(page, 'touchEnd', { x: from.x, y: 990 });
  await b.frames(page, 5);
  const after = await b.kitchen(page);
  assert(!after.itemInHand, 'the item is still in hand after the finger left the canvas and lifted');
  assert(after.plate.stack.length === 0, 'the item landed on the plate');
  // And the next drag works as usual, once the source has cooled down.
  await b.until(page, 'the source to give again', async () => (await b.kitchen(page)).sources[id].canCreate, 10000);
  await b.drag(page, from, await b.toPage(page, after.plate.at, after));
  assert((await b.kitchen(page)).plate.stack.length === 1, 'the next drag did not land on the plate');
  await page.close();
});

test('progress earned in a level survives a reload and a browser restart', async () => {
  const page = await openMenu();
  assert((await b.settingInt(page, 'userLevelAdvance')) === 0, 'a fresh profile already has progress');
  await intoLevelOne(page);
  await b.frames(page, 5);
  await player.play(page, async (k) => k.level && k.level.finished, 240000);
  const advance = await b.settingInt(page, 'userLevelAdvance');
  const money = await b.settingInt(page, 'PlayerMoney');
  assert(advance === 1, 'level 1 was not won (userLevelAdvance ' + advance + ')');
  await page.reload({ waitUntil: 'load' });
  await b.waitForFirstFrame(page);
  assert((await b.settingInt(page, 'userLevelAdvance')) === 1, 'the won level is gone after a reload');
  assert((await b.settingInt(page, 'PlayerMoney')) === money, 'the money is gone after a reload');
  await page.close();
  const profile = browser.profile;
  await browser.close();
  browser = await b.launch(profile);
  const again = await openMenu();
  assert((await b.settingInt(again, 'userLevelAdvance')) === 1, 'the won level is gone after a browser restart');
  assert((await b.settingInt(again, 'PlayerMoney')) === money, 'the money is gone after a browser restart');
  await again.close();
});

test('a damaged stored settings document is reported, kept aside and replaced', async () => {
  const page = await openMenu();
  await page.evaluate((key) => localStorage.setItem(key, '{"format": "stackserve-settings-1", "values": {"PlayerMoney": {"t": "int", "v": "lots"}}}'), STORE_KEY);
  await page.reload({ waitUntil: 'load' });
  await b.waitForFirstFrame(page);
  await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu');
  const damaged = page.logs.filter((l) => l.includes('is damaged') && l.includes(STORE_KEY));
  assert(damaged.length === 1, 'no damage report in the log:\n' + page.logs.slice(-10).join('\n'));
  const kept = await page.evaluate((key) => Object.keys(localStorage).filter((k) => k.startsWith(key + '.damaged-')).map((k) => localStorage.getItem(k)), STORE_KEY);
  assert(kept.length === 1 && kept[0].includes('lots'), 'the damaged document was not kept aside: ' + JSON.stringify(kept));
  await b.tapObject(page, 'Button-02');  // a set: the fresh store saves
  await b.until(page, 'a fresh document', () => page.evaluate((key) => { try { return JSON.parse(localStorage.getItem(key)).values.gameMode.v === 'CAREER'; } catch (e) { return false; } }, STORE_KEY));
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test('a full storage is told on the page and in the log; play goes on and what was stored stays', async () => {
  const stored = JSON.stringify({ format: 'stackserve-settings-1', values: { PlayerMoney: { t: 'int', v: 77 } } });
  const page = await openMenu(undefined, (p) => p.evaluateOnNewDocument((key, doc) => {
    if (!localStorage.getItem(key)) localStorage.setItem(key, doc);
    const real = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.storageFull) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      return real.call(this, k, v);
    };
  }, STORE_KEY, stored));
  assert((await b.settingInt(page, 'PlayerMoney')) === 77, 'the stored money was not read');
  await page.evaluate(() => { window.storageFull = true; });
  await b.tapObject(page, 'Button-02');  // career: stores the game mode
  await b.until(page, 'the notice', () => page.evaluate(() => window.stackservePage.notices.some((n) => /full/.test(n))), 20000);
  assert(page.logs.some((l) => l.includes('cannot be saved') && l.includes('QuotaExceededError')), 'no log line about the full storage');
  assert((await page.evaluate((key) => localStorage.getItem(key), STORE_KEY)) === stored, 'what was stored before changed');
  await b.until(page, 'the career map', async () => (await b.sceneOf(page)) === 'LevelSelection', 20000);
  await page.evaluate(() => { window.storageFull = false; localStorage.clear(); });
  await page.close();
});

test('a missing or damaged data package, no WebGL, and a lost WebGL context each give a clear message', async () => {
  const cases = [
    { what: 'missing package', expect: /could not be loaded: stackserve\.data: the server answered 404/,
      before: (p) => interceptData(p, (req) => req.respond({ status: 404, body: 'not found' })) },
    { what: 'truncated package', expect: /stackserve\.data is damaged/,
      before: (p) => interceptData(p, (req, body) => req.respond({ status: 200, contentType: 'application/octet-stream', body: body.subarray(0, body.length - 1000) })) },
    { what: 'altered package', expect: /stackserve\.data is damaged: its contents do not match/,
      before: (p) => interceptData(p, (req, body) => { const c = Buffer.from(body); c[100] ^= 0xff; req.respond({ status: 200, contentType: 'application/octet-stream', body: c }); }) },
    { what: 'no WebGL', expect: /needs WebGL/,
      before: (p) => p.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };
      }) },
  ];
  const data = fs.readFileSync(path.join(buildDir, 'stackserve.data'));
  async function interceptData(p, answer) {
    await p.setRequestInterception(true);
    p.on('request', (req) => (req.url().endsWith('/stackserve.data') ? answer(req, data) : req.continue()));
  }
  for (const c of cases) {
    const page = await open(undefined, c.before);
    const shown = await b.until(page, c.what + ' message', () => page.evaluate(() => {
      const m = document.getElementById('message');
      return m.style.display === 'flex' ? m.textContent : null;
    }), 30000);
    assert(c.expect.test(shown), `${c.what}: the message says "${shown}"`);
    await page.close();
  }
  const page = await openMenu();
  await page.evaluate(() => Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  const shown = await b.until(page, 'the context-loss message', () => page.evaluate(() => window.stackservePage.failed), 10000);
  assert(/graphics stopped working/.test(shown) && /progress is saved/.test(shown), 'context loss: ' + shown);
  await page.close();
});

// The browser records the game as it is played (into IndexedDB, as it goes); that recording,
// played back by the desktop program, must give the same log line for line and the same saved
// values: the two builds compute the same game. STACKSERVE_KEEP_BROWSER_RECORDING=FILE keeps it.
test('a level played by touch in the browser replays on the desktop to the same log and saved values', async () => {
  const desktop = process.env.STACKSERVE_DESKTOP_BIN || path.join(sourceRoot, 'build/test/src/stackserve');
  assert(fs.existsSync(desktop), `no desktop program at ${desktop} (run scripts/test.sh first, or set STACKSERVE_DESKTOP_BIN)`);
  const page = await openMenu();
  await intoLevelOne(page);
  await b.frames(page, 5);
  const served = (k, stats) => stats.delivered.some((name) => !k.customers.some((c) => c.name === name && c.needsProduct));
  await player.play(page, async (k, st) => served(k, st), 90000);
  await b.frames(page, 60);
  const size = await page.evaluate(() => Module.ccall('stackserve_recording_so_far', 'number', [], []));
  assert(size > 0, 'the browser has no recording');
  const base64Of = () => page.evaluate(async (which) => {
    const u = which === 'so far' ? Module.recordingSoFar : (await Module.stackserveStoredRecordings()).pop().bytes;
    let s = '';
    for (let i = 0; i < u.length; i += 0x8000) s += String.fromCharCode.apply(null, u.subarray(i, i + 0x8000));
    return btoa(s);
  }, 'so far');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'stackserve-browser-replay-'));
  const file = path.join(tmp, 'browser.ssrec');
  fs.writeFileSync(file, Buffer.from(await base64Of(), 'base64'));
  // What the page stored as it went: one recording, most of the game in it.
  await b.frames(page, 30);
  const stored = await page.evaluate(async () => (await Module.stackserveStoredRecordings()).map((r) => r.bytes.length));
  assert(stored.length === 1 && stored[0] > size / 2, `stored recordings: ${JSON.stringify(stored)} (the whole one is ${size} bytes)`);
  await page.close();
  const run = spawnSync(desktop, ['--headless', '--content', path.join(sourceRoot, 'content'), '--replay', file],
                        { encoding: 'utf8', maxBuffer: 64 << 20 });
  const report = run.stderr;
  assert(run.status === 0, `the desktop replay of ${file} differs (status ${run.status}):\n${report}`);
  console.log('    ' + report.trim() + ` (${size} bytes)`);
  assert(/the same log .* and saved values/.test(report), 'the replay did not reach the recorded end: ' + report);
  if (process.env.STACKSERVE_KEEP_BROWSER_RECORDING) fs.copyFileSync(file, process.env.STACKSERVE_KEEP_BROWSER_RECORDING);
});

// The program names its content (in each recording's header) by the digest its build packed
// beside the content: that digest must be the content folder's as it is now, so that a changed,
// added or removed content file makes it again (the replay above holds it to the desktop's).
test('the package carries the digest of the content folder as it is', async () => {
  const tool = path.join(buildDir, 'tools', 'content_digest_tool.js');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'stackserve-content-digest-'));
  const out = path.join(tmp, 'digest');
  const run = spawnSync(process.execPath, [tool, path.join(sourceRoot, 'content'), out], { encoding: 'utf8' });
  assert(run.status === 0, `${tool} failed (status ${run.status}): ${run.stderr}`);
  const now = fs.readFileSync(out, 'utf8'), packed = fs.readFileSync(path.join(buildDir, 'content.digest'), 'utf8');
  fs.rmSync(tmp, { recursive: true, force: true });
  assert(/^[0-9a-f]{16}$/.test(packed), `the packed digest is "${packed}"`);
  assert(packed === now, `the package's content digest ${packed} is not the content folder's (${now}): the build did not make it again`);
});

test('the menu in the browser matches the desktop picture of the same frame', async () => {
  const desktop = process.env.STACKSERVE_DESKTOP_BIN || path.join(sourceRoot, 'build/test/src/stackserve');
  assert(fs.existsSync(desktop), `no desktop program at ${desktop} (run scripts/test.sh first, or set STACKSERVE_DESKTOP_BIN)`);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'stackserve-picture-'));
  // 4 s into the menu (200 frames of 0.02 s): its entrance effects have settled.
  execFileSync(desktop, ['--headless', '--scene', 'Menu', '--data-dir', tmp, '--picture', `200:${tmp}/menu.png`], { stdio: 'pipe' });
  const want = fs.readFileSync(`${tmp}/menu.png`).toString('base64');
  const page = await openMenu();
  await b.until(page, '4 s of menu', () => page.evaluate(() => performance.now() - window.stackservePage.firstFrameAt > 4500));
  const got = (await page.screenshot({ clip: { x: 0, y: 0, width: 1280, height: 720 }, encoding: 'base64' }));
  const diff = await page.evaluate(async (a, c) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const cv = document.createElement('canvas');
      cv.width = img.width; cv.height = img.height;
      const g = cv.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const x = await pixels(a), y = await pixels(c);
    if (x.w !== y.w || x.h !== y.h) return { size: [x.w, x.h, y.w, y.h] };
    let sum = 0, far = 0;
    for (let i = 0; i < x.d.length; i += 4) {
      let px = 0;
      for (let ch = 0; ch < 3; ++ch) { const dd = Math.abs(x.d[i + ch] - y.d[i + ch]); sum += dd; px = Math.max(px, dd); }
      if (px > 64) ++far;
    }
    return { mean: sum / (x.d.length / 4 * 3), farShare: far / (x.d.length / 4) };
  }, want, got);
  fs.writeFileSync(`${tmp}/browser.png`, Buffer.from(got, 'base64'));
  assert(!diff.size, 'picture sizes differ: ' + diff.size);
  console.log(`    mean abs diff per channel ${diff.mean.toFixed(2)} (tolerance ${PICTURE_TOLERANCE}); ` +
              `${(100 * diff.farShare).toFixed(2)} % of pixels differ by more than 64 (pictures in ${tmp})`);
  assert(diff.mean < PICTURE_TOLERANCE, `the browser menu differs from the desktop picture: mean ${diff.mean.toFixed(2)}`);
  await page.close();
});

// The build as a server would hold it, in a folder of its own; `marker` makes another build
// of it (a changed page, its digests written again as the build writes them).
function copyOfBuild(marker) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stackserve-build-'));
  for (const f of fs.readdirSync(buildDir)) if (fs.statSync(path.join(buildDir, f)).isFile()) fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
  if (marker) {
    const page = path.join(dir, 'index.html');
    fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', `<head>\n<meta name="stackserve-test-build" content="${marker}">`));
    execFileSync('cmake', [`-DDIR=${dir}`, `-DSOURCE=${path.join(sourceRoot, 'web')}`, '-P', path.join(sourceRoot, 'web/manifest.cmake')]);
  }
  return dir;
}

test('after one visit the game starts offline from its service worker; a new build replaces the old whole', async () => {
  const first = copyOfBuild(null), second = copyOfBuild('2');
  let dir = first;
  const files = Object.keys(JSON.parse(fs.readFileSync(path.join(first, 'sw.js'), 'utf8').match(/const FILES = (\{[^}]*\})/)[1]));
  // One server whose folder the test swaps: the same origin, as a host updating a site.
  const { serve: serveDir } = require('./serve');
  let site = await serveDir(first, 0);
  const port = site.address().port, url = `http://127.0.0.1:${port}/`;
  const stored = (page) => page.evaluate(async () => {
    const names = await caches.keys();
    const counts = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).length));
    return names.map((n, i) => [n, counts[i]]);
  });
  const buildOf = (page) => page.evaluate(() => { const m = document.querySelector('meta[name=stackserve-test-build]'); return m ? m.content : '1'; });

  let page = await b.openGame(browser, url, PHONE);
  await b.waitForFirstFrame(page);
  await b.until(page, 'the build stored', async () => {
    const caches = await stored(page);
    return caches.length === 1 && caches[0][1] === files.length && (await page.evaluate(() => !!navigator.serviceWorker.controller));
  }, 60000);
  const firstCache = (await stored(page))[0][0];
  await page.close();

  // The network gone (the server stopped): the game starts and plays.
  site.closeAllConnections();
  await new Promise((r) => site.close(r));
  page = await b.openGame(browser, url, PHONE);
  await b.waitForFirstFrame(page);
  await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu');
  await intoLevelOne(page);
  assert(errorsIn(page).length === 0, 'errors offline:\n' + errorsIn(page).join('\n'));
  await page.close();

  // A new build on the server: the visit that finds it stores it beside the old, whole, while the
  // old plays on; the next visit starts it, and the old cache is gone.
  dir = second;
  site = await serveDir(dir, port);
  page = await b.openGame(browser, url, PHONE);
  await b.waitForFirstFrame(page);
  assert((await buildOf(page)) === '1', 'the first visit after the change already shows the new build');
  await b.until(page, 'the new build stored', () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting), 60000);
  await page.close();
  page = await b.openGame(browser, url, PHONE);
  await b.until(page, 'the new build started', async () => (await page.evaluate(() => !!(window.stackservePage && window.stackservePage.firstFrameAt))) && (await buildOf(page)) === '2', 60000);
  const now = await stored(page);
  assert(now.length === 1 && now[0][0] !== firstCache && now[0][1] === files.length, 'the caches after the update: ' + JSON.stringify(now));
  // Every file the page loaded is the new build's: the same digests as the new worker's list.
  const sw = fs.readFileSync(path.join(second, 'sw.js'), 'utf8');
  const page2 = fs.readFileSync(path.join(second, 'index.html'));
  assert(sw.includes(require('crypto').createHash('sha256').update(page2).digest('hex')), 'the new worker does not list the new page');
  await page.close();
  site.closeAllConnections();
  await new Promise((r) => site.close(r));
  for (const d of [first, second]) fs.rmSync(d, { recursive: true, force: true });
});

// --- runner ----------------------------------------------------------------------------------

(async () => {
  server = await serve(buildDir, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  let failed = 0;
  const chosen = tests.filter((t) => !filter || t.name.includes(filter));
  for (const t of chosen) {
    const start = Date.now();
    try {
      browser = await b.launch();  // each test on a fresh profile: nothing stored
      await t.fn();
      console.log(`ok    ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL  ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
    }
    if (browser) await browser.close().catch(() => {});
    browser = null;
  }
  server.close();
  console.log(`${chosen.length - failed} of ${chosen.length} web tests passed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
