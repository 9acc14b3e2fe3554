// The browser build end to end: serves the site on this machine, opens it in
// Debian's chromium and checks what a user would see and hear against the
// replay tool running the same keys on the headless host.
// Usage: node browser_test.cjs SITE_DIR REPLAY WORK_DIR
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const [siteDir, replay, workDir] = process.argv.slice(2);
fs.mkdirSync(workDir, { recursive: true });

const WIDTH = 640;
const HEIGHT = 480;
// The maker's address flashes in a colour drawn afresh on every pass of the
// work screen, and the browser makes a different number of passes than the
// replay: row 34, columns 51 to 68, is not compared.
const FLASHING = { x0: 50 * 8, x1: 68 * 8, y0: 33 * 8, y1: 34 * 8 };

// Keys as Playwright names them, and as the replay script writes them.
const END_PRESENTATION = [['x', 'x']];
const SALE = [
  ...'1250'.split('').map((k) => [k, k]),
  ['ArrowDown', '{DOWN}'],
  ...'2000'.split('').map((k) => [k, k]),
  ['ArrowDown', '{DOWN}'],
  ['ArrowRight', '{RIGHT}'],
  ...'5000'.split('').map((k) => [k, k]),
  ['ArrowUp', '{UP}'],
  ['ArrowLeft', '{LEFT}'],
];
// B1 LIRE emptied with Backspace, then eight 9s: the eighth would make the
// string "99999999" and is refused with one beep.
const REFUSED_DIGIT = [['ArrowRight', '{RIGHT}'], ['Backspace', '{BS}'],
                       ...Array(8).fill(['9', '9'])];

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* next */ }
  }
  throw new Error(`${name} not found on PATH`);
}

// The replay tool's PNG: 8-bit RGB, not interlaced, as the headless host
// writes it. Returns the raw RGB bytes.
function readPngRgb(file) {
  const data = fs.readFileSync(file);
  let pos = 8;
  let width = 0, height = 0;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const type = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([body[8], body[9], body[12]], [8, 2, 0], 'RGB8 non-interlaced PNG');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? out[y * stride + x - 3] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? out[(y - 1) * stride + x - 3] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, rgb: out };
}

// Runs the replay tool on the keys and returns its screenshot and counters.
function replayKeys(name, keys) {
  const shot = path.join(workDir, `${name}.png`);
  const script = path.join(workDir, `${name}.script`);
  fs.writeFileSync(script, keys.map((k) => k[1]).join('') + `{shot ${shot}}`);
  const result = childProcess.spawnSync(replay, [script], { encoding: 'utf8' });
  assert.equal(result.status, 0, `replay ${name}: ${result.stderr}`);
  const counters = Object.fromEntries(result.stdout.trim().split(/\s+/)
    .map((kv) => kv.split('=')).map(([k, v]) => [k, Number(v)]));
  return { image: readPngRgb(shot), counters };
}

function compareWithReplay(name, canvasRgba, expected) {
  assert.equal(expected.width, WIDTH);
  assert.equal(expected.height, HEIGHT);
  let differing = 0;
  let first = null;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (x >= FLASHING.x0 && x < FLASHING.x1 && y >= FLASHING.y0 && y < FLASHING.y1) continue;
      const i = y * WIDTH + x;
      for (let ch = 0; ch < 3; ++ch) {
        if (canvasRgba[i * 4 + ch] !== expected.rgb[i * 3 + ch]) {
          ++differing;
          if (!first) first = { x, y };
          break;
        }
      }
      assert.equal(canvasRgba[i * 4 + 3], 255, 'the canvas is opaque');
    }
  }
  if (differing) {
    fs.writeFileSync(path.join(workDir, `${name}.canvas.rgba`), canvasRgba);
  }
  assert.equal(differing, 0,
               `${name}: ${differing} pixels differ from the replay, first at ${JSON.stringify(first)}`);
}

// Stands in for Web Audio before the page's scripts run: counts the tones
// started and whether the context was resumed by a key.
function stubAudio() {
  window.__beeps = 0;
  window.__audioResumed = false;
  class Param { constructor() { this.value = 0; } setValueAtTime() {} }
  class Node { connect(next) { return next; } disconnect() {} }
  class Oscillator extends Node {
    constructor() { super(); this.type = 'sine'; this.frequency = new Param(); this.onended = null; }
    start() { window.__beeps += 1; }
    stop() {}
  }
  class Gain extends Node { constructor() { super(); this.gain = new Param(); } }
  class Context {
    constructor() { this.state = 'suspended'; this.currentTime = 0; this.destination = new Node(); }
    resume() { this.state = 'running'; window.__audioResumed = true; return Promise.resolve(); }
    createOscillator() { return new Oscillator(); }
    createGain() { return new Gain(); }
  }
  window.AudioContext = Context;
  window.webkitAudioContext = Context;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(
      'python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', siteDir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`no server: ${seen}`)), 20000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
      }
    });
    server.on('exit', (code) => reject(new Error(`server ended with ${code}: ${seen}`)));
  });
}

// Keys the page has been sent so far. The program keeps 15 keys of
// type-ahead, as the PC did, and a browser that is slow for a moment (a
// loaded machine, a sanitizer build's tools around it) hands over every key
// sent meanwhile at once; so keys go in small groups, each taken by the
// program before the next is sent, as a person's typing would be.
let keysSent = 0;
const TYPE_AHEAD_GROUP = 8;

async function pressAll(page, keys) {
  for (const [key] of keys) {
    await page.keyboard.press(key);
    keysSent += 1;
    if (keysSent % TYPE_AHEAD_GROUP === 0) await waitForKeysShown(page, keysSent);
  }
}

async function waitForKeysShown(page, count) {
  // The frame painted after the program has taken the last key shows its effect.
  await page.waitForFunction((n) => window.nusteligon.keysTaken >= n, count, { timeout: 20000 });
}

async function readCanvas(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

function sizeLine(file) {
  const data = fs.readFileSync(path.join(siteDir, file));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  return `${file}: ${data.length} bytes, ${gz} gzipped`;
}

async function main() {
  const { server, url } = await startServer();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: findOnPath('chromium'), args });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.addInitScript(stubAudio);

    await page.goto(url);
    await page.waitForFunction(() => window.nusteligon && window.nusteligon.ready,
                               null, { timeout: 30000 });
    const firstFrameMs = await page.evaluate(() => window.nusteligon.firstFrameMs);

    // The presentation is running: its frames keep coming.
    const framesBefore = await page.evaluate(() => window.nusteligon.frames);
    await page.waitForFunction((n) => window.nusteligon.frames > n + 3, framesBefore);

    // Any key ends it; "x" means nothing on the work screen either, so the
    // result is the same if the presentation had already run its course.
    await pressAll(page, END_PRESENTATION);
    await pressAll(page, SALE);
    let taken = END_PRESENTATION.length + SALE.length;
    await waitForKeysShown(page, taken);
    const sale = replayKeys('sale', [...END_PRESENTATION, ...SALE]);
    compareWithReplay('sale', await readCanvas(page), sale.image);
    await page.screenshot({ path: path.join(workDir, 'sale-page.png') });

    // Idle on the work screen: how busy the tab is while nothing happens.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const get = (n) => metrics.find((m) => m.name === n).value;
      return { task: get('TaskDuration'), script: get('ScriptDuration'), t: get('Timestamp') };
    };
    const idleFrames0 = await page.evaluate(() => window.nusteligon.frames);
    const m0 = await metric();
    await page.waitForTimeout(5000);
    const m1 = await metric();
    const idleFrames1 = await page.evaluate(() => window.nusteligon.frames);
    const wall = m1.t - m0.t;
    assert.ok(idleFrames1 > idleFrames0, 'the work screen keeps refreshing while idle');

    // The floor for that figure, measured alike: a page that does nothing but
    // put a whole 640 x 480 picture on a canvas from a 60 Hz timer.
    const floorPage = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    await floorPage.setContent('<canvas width="640" height="480" style="width:1280px"></canvas>');
    await floorPage.evaluate(() => {
      const ctx = document.querySelector('canvas').getContext('2d', { alpha: false });
      const image = new ImageData(640, 480);
      let n = 0;
      const tick = () => {
        image.data[(n++ % 307200) * 4] = n & 255;
        ctx.putImageData(image, 0, 0);
        setTimeout(tick, 1000 / 60);
      };
      tick();
    });
    const floorCdp = await floorPage.context().newCDPSession(floorPage);
    await floorCdp.send('Performance.enable');
    const floorMetric = async () => {
      const { metrics } = await floorCdp.send('Performance.getMetrics');
      const get = (n) => metrics.find((m) => m.name === n).value;
      return { task: get('TaskDuration'), t: get('Timestamp') };
    };
    const f0 = await floorMetric();
    await floorPage.waitForTimeout(5000);
    const f1 = await floorMetric();
    await floorPage.close();
    const floorBusy = (f1.task - f0.task) / (f1.t - f0.t);

    // A refused digit beeps once, through a tone of its own.
    assert.equal(await page.evaluate(() => window.__beeps), 0);
    await pressAll(page, REFUSED_DIGIT);
    taken += REFUSED_DIGIT.length;
    await waitForKeysShown(page, taken);
    const all = replayKeys('refused', [...END_PRESENTATION, ...SALE, ...REFUSED_DIGIT]);
    assert.equal(all.counters.beeps, 1, 'the replay beeps once');
    assert.equal(await page.evaluate(() => window.__beeps), all.counters.beeps);
    assert.equal(await page.evaluate(() => window.__audioResumed), true,
                 'the audio context is resumed by a key press');
    compareWithReplay('refused', await readCanvas(page), all.image);

    // ESC ends the program and the page says so, in Italian.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.nusteligon.ended, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.nusteligon.status), 0);
    assert.equal(await page.isVisible('#ended'), true);
    assert.equal(await page.isVisible('#screen'), false);
    assert.match(await page.textContent('#ended'), /Il programma è terminato\./);
    assert.equal(await page.textContent('#again'), 'Avvia di nuovo');
    await page.screenshot({ path: path.join(workDir, 'ended-page.png') });

    // Starting again runs the program afresh.
    await page.click('#again');
    await page.waitForFunction(() => window.nusteligon && window.nusteligon.ready,
                               null, { timeout: 30000 });
    assert.deepEqual(errors, []);

    console.log(`time from navigation to the first frame: ${firstFrameMs.toFixed(1)} ms`);
    console.log(`idle work screen over ${wall.toFixed(2)} s: main thread busy ` +
                `${(100 * (m1.task - m0.task) / wall).toFixed(1)}% (script ` +
                `${(100 * (m1.script - m0.script) / wall).toFixed(1)}%), ` +
                `${((idleFrames1 - idleFrames0) / wall).toFixed(1)} frames/s; floor (a bare ` +
                `60 Hz full-canvas putImageData loop) ${(100 * floorBusy).toFixed(1)}%, ratio ` +
                `${((m1.task - m0.task) / wall / floorBusy).toFixed(2)}`);
    console.log(sizeLine('nusteligon.wasm'));
    console.log(sizeLine('nusteligon.js'));
    console.log(sizeLine('index.html'));
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
