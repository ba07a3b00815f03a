// The web build's figures (scripts/web.sh bench):
//   node bench.js BUILD_DIR [RUNS]
// - download: each file's size as built and gzip-compressed as served, and the totals;
// - start-up: time from navigation to the first presented menu frame, the game's page and the
//   bare SDL2 + WebGL page (bench/peers/web_peer.c) loaded in turns in one run, fresh profile
//   each, RUNS times (median and each run);
// - a level's frame times: level 1 played by touch for 20 s of page time: the time between
//   presented frames and each frame's own work, median and p99.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser');
const player = require('./player');
const { serve } = require('./serve');

const [buildDir, runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg || 5);
const median = (xs) => { const s = xs.slice().sort((a, c) => a - c); return s.length % 2 ? s[(s.length - 1) >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const pct = (xs, p) => { const s = xs.slice().sort((a, c) => a - c); return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)]; };
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

function sizes() {
  const files = ['index.html', 'stackserve.js', 'stackserve.wasm', 'stackserve.data', 'stackserve.data.json'];
  let raw = 0, gz = 0;
  console.log('download (as built / gzip as served):');
  for (const f of files) {
    const body = fs.readFileSync(path.join(buildDir, f));
    const z = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length; gz += z;
    console.log(`  ${f.padEnd(22)} ${mb(body.length).padStart(10)} ${mb(z).padStart(10)}`);
  }
  console.log(`  ${'total'.padEnd(22)} ${mb(raw).padStart(10)} ${mb(gz).padStart(10)}`);
  const wasm = fs.statSync(path.join(buildDir, 'stackserve.wasm')).size;
  console.log(`  wasm ${mb(wasm)} (limit 3 MB): ${wasm <= 3e6 ? 'ok' : 'OVER'}; transferred ${mb(gz)} (limit 2 MB): ${gz <= 2e6 ? 'ok' : 'OVER'}`);
  // What the content package holds, by kind, gzipped as served inside it (fonts and pictures as
  // packaged: cut, recompressed).
  const kinds = {};
  const walk = (dir, rel) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) { walk(full, path.join(rel, e.name)); continue; }
      const kind = rel.split(path.sep)[0] || 'other';
      kinds[kind] = (kinds[kind] || 0) + zlib.gzipSync(fs.readFileSync(full), { level: 9 }).length;
    }
  };
  const content = path.join(__dirname, '..', '..', 'content');
  walk(content, '');
  const cut = path.join(buildDir, 'fonts');
  if (fs.existsSync(cut)) { kinds.fonts = 0; for (const f of fs.readdirSync(cut)) kinds.fonts += zlib.gzipSync(fs.readFileSync(path.join(cut, f)), { level: 9 }).length; }
  const packed = path.join(buildDir, 'pictures');
  if (fs.existsSync(packed)) { delete kinds.pictures; walk(packed, 'pictures'); }
  console.log('  content by kind (gzip): ' + Object.keys(kinds).sort().map((k) => `${k} ${mb(kinds[k])}`).join(', '));
}

// ms from navigation start to the page's first presented frame.
async function startUp(base, page) {
  const browser = await b.launch();
  try {
    const p = await browser.newPage();
    await p.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await p.goto(base + page);
    const key = page === 'index.html' ? 'window.stackservePage && window.stackservePage.firstFrameAt' : 'window.firstFrameAt';
    await p.waitForFunction(key, { timeout: 60000, polling: 'raf' });
    return await p.evaluate(key);
  } finally {
    await browser.close();
  }
}

// The bare page's own frame cadence: what the browser gives any WebGL page on this machine.
async function peerCadence(base) {
  const browser = await b.launch();
  try {
    const p = await browser.newPage();
    await p.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await p.goto(base + 'web_peer.html');
    await p.waitForFunction('window.firstFrameAt', { timeout: 60000 });
    const gaps = await p.evaluate(() => new Promise((done) => {
      const times = [];
      const old = Module.onFramePresented;
      Module.onFramePresented = (ms) => { old(ms); times.push(performance.now()); };
      setTimeout(() => done(times.slice(1).map((t, i) => t - times[i])), 10000);
    }));
    console.log(`bare SDL2 + WebGL page, idle, ${gaps.length + 1} frames in 10 s:`);
    console.log(`  between frames  median ${median(gaps).toFixed(1)} ms, p99 ${pct(gaps, 99).toFixed(1)} ms (${(1000 / median(gaps)).toFixed(0)} fps)`);
  } finally {
    await browser.close();
  }
}

// From the page's start through the menu and the career map into level 1, by touch.
async function intoLevelOne(page) {
    await b.waitForFirstFrame(page);
    await b.until(page, 'the menu', async () => (await b.sceneOf(page)) === 'Menu');
    await b.frames(page, 5);
    await b.tapObject(page, 'Button-02');
    await b.until(page, 'the career map', async () => (await b.sceneOf(page)) === 'LevelSelection', 20000);
    await b.frames(page, 3);
    await b.tapObject(page, 'Pages/Page-1/Level-1');
    await b.until(page, 'level 1', async () => (await b.sceneOf(page)) === 'Game', 20000);
}

async function frameTimes(base) {
  const browser = await b.launch();
  try {
    const page = await b.openGame(browser, base);
    await intoLevelOne(page);
    await b.frames(page, 30);
    const idleFrom = await page.evaluate(() => window.stackservePage.frames.length);
    await new Promise((r) => setTimeout(r, 8000));
    const idle = await page.evaluate((f) => window.stackservePage.frames.slice(f), idleFrom);
    const idleGaps = idle.slice(1).map((f, i) => f[0] - idle[i][0]);
    console.log(`level 1 left alone (customers come and wait), ${idle.length} frames in 8 s:`);
    console.log(`  between frames  median ${median(idleGaps).toFixed(1)} ms, p99 ${pct(idleGaps, 99).toFixed(1)} ms (${(1000 / median(idleGaps)).toFixed(0)} fps); ` +
                `frame work median ${median(idle.map((f) => f[1])).toFixed(1)} ms, p99 ${pct(idle.map((f) => f[1]), 99).toFixed(1)} ms`);
    const from = await page.evaluate(() => window.stackservePage.frames.length);
    const end = Date.now() + 20000;
    await player.play(page, async () => Date.now() > end, 40000);
    const frames = await page.evaluate((f) => window.stackservePage.frames.slice(f), from);
    const gaps = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
    const work = frames.map((f) => f[1]);
    console.log(`level 1 played by touch, ${frames.length} frames in ${((frames[frames.length - 1][0] - frames[0][0]) / 1000).toFixed(1)} s:`);
    console.log(`  between frames  median ${median(gaps).toFixed(1)} ms, p99 ${pct(gaps, 99).toFixed(1)} ms (${(1000 / median(gaps)).toFixed(0)} fps)`);
    console.log(`  frame work      median ${median(work).toFixed(1)} ms, p99 ${pct(work, 99).toFixed(1)} ms`);
  } finally {
    await browser.close();
  }
}

// The CPU seconds used so far by the browser's GPU process (software WebGL draws there), read
// from /proc among the processes the launched browser started; null where there is none.
function gpuProcessSeconds(browser) {
  try {
    const parents = new Map();
    for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
      try { parents.set(Number(pid), Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1])); } catch (e) { /* gone */ }
    }
    const ours = new Set([browser.process().pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, ppid] of parents) if (ours.has(ppid) && !ours.has(pid)) { ours.add(pid); grew = true; }
    }
    for (const pid of ours) {
      let cmd;
      try { cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch (e) { continue; }
      if (!cmd.includes('--type=gpu-process')) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return (Number(stat[11]) + Number(stat[12])) / 100;  // utime + stime, in ticks of 1/100 s
    }
  } catch (e) { /* not Linux */ }
  return null;
}

// Level 1 played by touch on an 844 x 390 phone at device pixel ratio 3 with the drawing buffer
// capped at `cap`: frame intervals and the GPU process's CPU, for choosing the page's cap.
async function phonePixels(base, cap) {
  const browser = await b.launch();
  try {
    const page = await b.openGame(browser, `${base}?pixelratio=${cap}`, { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await intoLevelOne(page);
    await b.frames(page, 3);
    await b.tapObject(page, 'GoalCard/CardBG');
    await b.frames(page, 5);
    if ((await b.screenPoint(page, 'Guide/Skip')).missing === undefined) await b.tapObject(page, 'Guide/Skip');
    const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const from = await page.evaluate(() => window.stackservePage.frames.length);
    const cpu0 = gpuProcessSeconds(browser), t0 = Date.now();
    const end = Date.now() + 15000;
    await player.play(page, async () => Date.now() > end, 40000);
    const cpu1 = gpuProcessSeconds(browser), t1 = Date.now();
    const frames = await page.evaluate((f) => window.stackservePage.frames.slice(f), from);
    const gaps = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
    const cores = cpu0 === null || cpu1 === null ? 'n/a' : ((cpu1 - cpu0) / ((t1 - t0) / 1000)).toFixed(2);
    console.log(`  cap ${cap}: buffer ${buffer[0]}x${buffer[1]}, ${frames.length} frames; between frames median ${median(gaps).toFixed(1)} ms, ` +
                `p95 ${pct(gaps, 95).toFixed(1)} ms, p99 ${pct(gaps, 99).toFixed(1)} ms; GPU process ${cores} cores`);
    await page.screenshot({ path: path.join(require('os').tmpdir(), `stackserve-phone-cap-${cap}.png`) });
  } finally {
    await browser.close();
  }
}

(async () => {
  if (process.env.STACKSERVE_BENCH_ONLY === 'phone') {  // the pixel cap's figures alone
    const server = await serve(buildDir, 0);
    const base = `http://127.0.0.1:${server.address().port}/`;
    console.log('level 1 by touch on an 844x390 phone at device pixel ratio 3 (screenshots in the temp folder):');
    for (const cap of (process.env.STACKSERVE_BENCH_CAPS || '3,2').split(',')) await phonePixels(base, Number(cap));
    server.close();
    return;
  }
  sizes();
  const server = await serve(buildDir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const game = [], peer = [];
  for (let i = 0; i < RUNS; ++i) {  // in turns, so that both see the same machine load
    game.push(await startUp(base, 'index.html'));
    peer.push(await startUp(base, 'web_peer.html'));
  }
  const ratio = median(game) / median(peer);
  console.log(`start-up, navigation to the first presented frame (${RUNS} runs each, in turns):`);
  console.log(`  game menu   median ${median(game).toFixed(0)} ms  [${game.map((x) => x.toFixed(0)).join(', ')}]`);
  console.log(`  bare page   median ${median(peer).toFixed(0)} ms  [${peer.map((x) => x.toFixed(0)).join(', ')}]`);
  console.log(`  ratio ${ratio.toFixed(2)}x the bare page (bound: at most 1.5x): ${ratio <= 1.5 ? 'ok' : 'OVER'}`);
  await peerCadence(base);
  await frameTimes(base);
  console.log('level 1 by touch on an 844x390 phone at device pixel ratio 3 (screenshots in the temp folder):');
  for (const cap of [3, 2]) await phonePixels(base, cap);
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
