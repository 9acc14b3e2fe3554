// The browser build end to end: serves the site on this machine, opens it in
// Debian's chromium and checks what a user would see and hear against the
// replay tool running the same keys on the headless host: at a desk with a
// keyboard, from the single file opened from disk, offline after one visit,
// on a phone by tapping only, and through a screen reader's eyes.
// Usage: node browser_test.cjs BUILD_DIR REPLAY WORK_DIR
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const [buildDir, replay, workDir] = process.argv.slice(2);
const siteDir = path.join(buildDir, 'site');
const singleFile = path.join(buildDir, 'nusteligon.html');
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
    start() { window.__beeps += 1; window.__beepHz = this.frequency.value; }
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

function startServer(dir = siteDir) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(
      'python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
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
const keysSent = new Map();
const TYPE_AHEAD_GROUP = 8;

async function sendAll(page, keys, send) {
  for (const key of keys) {
    await send(key);
    const n = (keysSent.get(page) || 0) + 1;
    keysSent.set(page, n);
    if (n % TYPE_AHEAD_GROUP === 0) await waitForKeysShown(page, n);
  }
}

async function pressAll(page, keys) {
  await sendAll(page, keys, ([key]) => page.keyboard.press(key));
}

// Taps the keypad's button of each key's replay token, as a finger would.
async function tapAll(page, keys) {
  await sendAll(page, keys, ([, token]) => page.tap(`#keypad button[data-key="${token}"]`));
}

async function waitForStart(page) {
  await page.waitForFunction(() => window.nusteligon && (window.nusteligon.ready ||
                                                        window.nusteligon.failed),
                             null, { timeout: 30000 });
  const failed = await page.evaluate(() => window.nusteligon.failed);
  assert.equal(failed, null, `the program did not start: ${failed}`);
}

// A sale from the start of the program, checked against the replay.
async function runSale(page, name, send = pressAll, end = END_PRESENTATION) {
  await send(page, end);
  await send(page, SALE);
  await waitForKeysShown(page, keysSent.get(page));
  compareWithReplay(name, await readCanvas(page), replayKeys(name, [...end, ...SALE]).image);
}

// The keypad has no key that means nothing on the work screen: a tap on 0
// ends the presentation, which must then still be running.
const TAP_END_PRESENTATION = [['', '0']];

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

function sizeOf(file) {
  const data = fs.readFileSync(file);
  return { plain: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
}

function sizeLine(name, size) {
  return `${name}: ${size.plain} bytes, ${size.gzip} gzipped`;
}

function pngSize(file) {
  const data = fs.readFileSync(file);
  assert.equal(data.toString('latin1', 12, 16), 'IHDR', `${file} is a PNG`);
  return [data.readUInt32BE(16), data.readUInt32BE(20)];
}

// The NumLock state of a keypad press is in the event's key: the digit with
// NumLock on, the cursor key's name with it off; code and location name the
// keypad's key either way. Sent through the browser's input layer as the
// operating system would hand them over.
const NUMPAD = [
  // [code, key, virtual key code, replay token]
  ['Numpad1', '1', 97, '1'],
  ['Numpad2', 'ArrowDown', 40, '{DOWN}'],
  ['Numpad6', 'ArrowRight', 39, '{RIGHT}'],
  ['Numpad7', '7', 103, '7'],
  ['Numpad1', 'End', 35, '{END}'],
  ['Numpad5', '5', 101, '5'],
  ['Numpad8', 'ArrowUp', 38, '{UP}'],
  ['Numpad4', 'ArrowLeft', 37, '{LEFT}'],
];

async function pressNumpad(page, cdp, keys) {
  await sendAll(page, keys, async ([code, key, vk]) => {
    const text = key.length === 1 ? key : undefined;
    const base = { code, key, isKeypad: true, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk };
    await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...base, text });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  });
}

// Both the canvas and the keypad lie inside the viewport, nothing scrolls,
// every key is a target of at least 44 CSS pixels, the picture unsmoothed.
async function checkPhoneLayout(page, width, height) {
  const layout = await page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    const canvas = document.getElementById('screen');
    return {
      canvas: box(canvas),
      keypad: box(document.getElementById('keypad')),
      keys: [...document.querySelectorAll('#keypad button')].map(box),
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      rendering: getComputedStyle(canvas).imageRendering,
      dpr: window.devicePixelRatio,
    };
  });
  for (const [name, b] of [['canvas', layout.canvas], ['keypad', layout.keypad], ...layout.keys.map((k) => ['key', k])]) {
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= width + 0.5 && b.y + b.h <= height + 0.5,
              `${width}x${height}: the ${name} ${JSON.stringify(b)} lies inside the viewport`);
  }
  assert.equal(layout.keys.length, 20);
  for (const k of layout.keys) assert.ok(k.w >= 44 && k.h >= 44, `key of ${k.w}x${k.h} CSS px`);
  assert.ok(layout.scroll[0] <= width && layout.scroll[1] <= height, `no scrolling: ${layout.scroll}`);
  assert.equal(layout.rendering, 'pixelated');
  // Where the picture fits whole, the canvas takes a whole number of device
  // pixels per program pixel (layout keeps CSS sizes in 64ths of a pixel:
  // within half a device pixel); where it does not, it fills the width or
  // the height left to it (to a pixel).
  const devicePixels = layout.canvas.w * layout.dpr / WIDTH;
  if (layout.canvas.w >= WIDTH) {
    assert.ok(Math.abs(devicePixels - Math.round(devicePixels)) * WIDTH < 0.5,
              `canvas scale ${devicePixels} device pixels per pixel`);
  } else {
    const side = layout.keypad.x > layout.canvas.x + layout.canvas.w;
    const room = side ? [width - layout.keypad.w - 3 * 6, height] : [width, height - layout.keypad.h - 3 * 6];
    assert.ok(layout.canvas.w >= room[0] - 1 || layout.canvas.h >= room[1] - 1,
              `the canvas ${layout.canvas.w}x${layout.canvas.h} fills its room ${room}`);
  }
  return layout;
}

async function main() {
  const { server, url } = await startServer();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: findOnPath('chromium'), args });
  const figures = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.addInitScript(stubAudio);

    await page.goto(url);
    await waitForStart(page);
    const firstFrameMs = await page.evaluate(() => window.nusteligon.firstFrameMs);

    // The presentation is running: its frames keep coming.
    const framesBefore = await page.evaluate(() => window.nusteligon.frames);
    await page.waitForFunction((n) => window.nusteligon.frames > n + 3, framesBefore);

    // At a desk the keypad is not shown, only the button that shows it.
    assert.equal(await page.isVisible('#keypad button[data-key="5"]'), false);
    assert.equal(await page.isVisible('#keypad-toggle'), true);

    // Any key ends it; "x" means nothing on the work screen either, so the
    // result is the same if the presentation had already run its course.
    await pressAll(page, END_PRESENTATION);
    // After a digit the live region says the active field and its amounts.
    await pressAll(page, SALE.slice(0, 1));
    await waitForKeysShown(page, 2);
    assert.equal(await page.getAttribute('#spoken', 'aria-live'), 'polite');
    assert.equal(await page.textContent('#spoken'),
                 'Campo attivo A in euro, importo da pagare: 0.01 euro, 19 lire.');
    await pressAll(page, SALE.slice(1));
    let taken = END_PRESENTATION.length + SALE.length;
    await waitForKeysShown(page, taken);
    const sale = replayKeys('sale', [...END_PRESENTATION, ...SALE]);
    compareWithReplay('sale', await readCanvas(page), sale.image);
    await page.screenshot({ path: path.join(workDir, 'sale-page.png') });

    // A screen reader finds the amounts of the sale as the screen shows them.
    const tree = await page.locator('body').ariaSnapshot();
    fs.writeFileSync(path.join(workDir, 'sale-accessibility.txt'), tree);
    // (The tree folds runs of blanks into one.)
    const folded = tree.replace(/\s+/g, ' ');
    for (const line of ['A) Importo da pagare in EURO 12.50 in LIRE 24203',
                        'B1) Parte contanti in EURO 20.00 in LIRE 38725',
                        'B2) Parte contanti in EURO 2.58 in LIRE 5000',
                        'Resto in EURO 10.08 in LIRE 19522',
                        'Campo attivo B1 in euro, parte contanti: 20.00 euro, 38725 lire.']) {
      assert.ok(folded.includes(line), `the accessibility tree holds "${line}"`);
    }
    const shadow = await page.textContent('#screen-text');
    assert.equal(shadow.split('\n').length, 61, '60 lines, each ended');

    // Idle on the work screen: how busy the tab is while nothing happens.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const get = (n) => metrics.find((m) => m.name === n).value;
      return { task: get('TaskDuration'), script: get('ScriptDuration'), t: get('Timestamp') };
    };
    const textUpdates0 = await page.evaluate(() => window.nusteligon.textUpdates);
    const idleFrames0 = await page.evaluate(() => window.nusteligon.frames);
    const m0 = await metric();
    await page.waitForTimeout(5000);
    const m1 = await metric();
    const idleFrames1 = await page.evaluate(() => window.nusteligon.frames);
    const wall = m1.t - m0.t;
    assert.ok(idleFrames1 > idleFrames0, 'the work screen keeps refreshing while idle');
    // The text copy is replaced only when a character changes, not per pass.
    assert.equal(await page.evaluate(() => window.nusteligon.textUpdates), textUpdates0);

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
    // The PC speaker's bell pitch, as in the window: the timer over 1331.
    assert.ok(Math.abs(await page.evaluate(() => window.__beepHz) - 1193180 / 1331) < 1e-6,
              'the beep has the console bell pitch');
    assert.equal(await page.evaluate(() => window.__audioResumed), true,
                 'the audio context is resumed by a key press');
    compareWithReplay('refused', await readCanvas(page), all.image);

    // The keyboard's numeric keypad: digits with NumLock on, the cursor keys
    // with it off, told apart by the event's key alone.
    await page.evaluate(() => {
      window.__numpad = [];
      window.addEventListener('keydown', (e) => window.__numpad.push([e.code, e.key, e.location]), true);
    });
    await pressNumpad(page, cdp, NUMPAD);
    taken += NUMPAD.length;
    await waitForKeysShown(page, taken);
    assert.deepEqual(await page.evaluate(() => window.__numpad), NUMPAD.map(([c, k]) => [c, k, 3]));
    const numpad = replayKeys('numpad', [...END_PRESENTATION, ...SALE, ...REFUSED_DIGIT,
                                         ...NUMPAD.map((k) => [k[0], k[3]])]);
    compareWithReplay('numpad', await readCanvas(page), numpad.image);

    // The keypad is there at a desk too, at a button's press, and taps into
    // the same type-ahead as the keyboard.
    await page.click('#keypad-toggle');
    assert.equal(await page.isVisible('#keypad button[data-key="{BS}"]'), true);
    assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'true');
    await checkPhoneLayout(page, 1280, 960);
    await page.click('#keypad button[data-key="{BS}"]');
    await page.click('#keypad button[data-key="3"]');
    taken += 2;
    await waitForKeysShown(page, taken);
    const clicked = replayKeys('clicked', [...END_PRESENTATION, ...SALE, ...REFUSED_DIGIT,
                                           ...NUMPAD.map((k) => [k[0], k[3]]), ['', '{BS}'], ['', '3']]);
    compareWithReplay('clicked', await readCanvas(page), clicked.image);
    await page.screenshot({ path: path.join(workDir, 'desk-keypad.png') });
    await page.click('#keypad-toggle');
    assert.equal(await page.isVisible('#keypad button[data-key="{BS}"]'), false);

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
    await waitForStart(page);
    assert.deepEqual(errors, []);
    await page.close();

    // The single file, opened from disk: no server, no network; everything
    // it loads is inside it.
    const single = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    const singleErrors = [];
    const fetched = [];
    single.on('pageerror', (e) => singleErrors.push(String(e)));
    single.on('request', (r) => fetched.push(r.url()));
    await single.addInitScript(stubAudio);
    await single.goto('file://' + path.resolve(singleFile));
    await waitForStart(single);
    const singleFirstFrameMs = await single.evaluate(() => window.nusteligon.firstFrameMs);
    await runSale(single, 'single-file');
    assert.deepEqual(fetched.filter((u) => !u.startsWith('data:')), ['file://' + path.resolve(singleFile)]);
    assert.deepEqual(singleErrors, []);
    await single.close();

    // The site's page opened from disk cannot fetch its WebAssembly: it says
    // so, in Italian, with the reason, and points to the single file.
    const fromDisk = await browser.newPage();
    await fromDisk.goto('file://' + path.resolve(siteDir, 'index.html'));
    await fromDisk.waitForFunction(() => window.nusteligon.failed, null, { timeout: 30000 });
    const said = await fromDisk.textContent('#report');
    assert.match(said, /^Il programma non può partire in questo browser\.\nMotivo: nusteligon\.wasm non si può caricare/);
    assert.match(said, /nusteligon\.html/);
    assert.equal(await fromDisk.isVisible('#loading'), false);
    await fromDisk.close();

    // Whatever keeps the program from starting is said, with its reason.
    const FAILURES = [
      ['the script cannot be loaded', (p) => p.route('**/nusteligon.js', (r) => r.abort()),
       /Motivo: il file nusteligon\.js non si può caricare\./],
      ['the WebAssembly cannot be fetched', (p) => p.route('**/nusteligon.wasm', (r) => r.abort()),
       /Motivo: nusteligon\.wasm non si può caricare/],
      ['the browser has no WebAssembly', (p) => p.addInitScript(() => { delete window.WebAssembly; }),
       /Motivo: questo browser non esegue WebAssembly\./],
    ];
    for (const [what, arrange, reason] of FAILURES) {
      const failing = await browser.newPage();
      await arrange(failing);
      await failing.goto(url);
      await failing.waitForFunction(() => window.nusteligon.failed, null, { timeout: 30000 });
      const report = await failing.textContent('#report');
      assert.match(report, /^Il programma non può partire in questo browser\./, what);
      assert.match(report, reason, what);
      assert.equal(await failing.isVisible('#report'), true, what);
      assert.equal(await failing.isVisible('#loading'), false, what);
      await failing.close();
    }

    // Installable: the manifest and its icons, drawn by the program.
    const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color);
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      assert.deepEqual(pngSize(path.join(siteDir, icon.src)), icon.sizes.split('x').map(Number));
    }
    assert.deepEqual(pngSize(path.join(siteDir, 'favicon-32.png')), [32, 32]);

    // Offline after one visit: the service worker keeps the site's files
    // under a name made of their hash; with the network off and the server
    // gone, a reload starts the program and runs a sale. A copy of the site
    // is served, so that a new build of it can be made below.
    const copy = path.join(workDir, 'site-copy');
    fs.rmSync(copy, { recursive: true, force: true });
    fs.cpSync(siteDir, copy, { recursive: true });
    const own = await startServer(copy);
    const offline = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const visit = await offline.newPage();
    await visit.addInitScript(stubAudio);
    await visit.goto(own.url);
    await waitForStart(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready);
    await visit.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const cacheName = () => /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1];
    const version = cacheName();
    assert.deepEqual(await visit.evaluate(() => caches.keys()), [version]);

    // A new build (here: the page changed, and the packaging step run again)
    // is a new cache name; on the next visit its worker takes over and the
    // files of the old build are dropped.
    fs.appendFileSync(path.join(copy, 'index.html'), '<!-- a new build -->\n');
    const repack = childProcess.spawnSync('python3', [
      path.join(__dirname, '..', '..', '..', 'platform', 'web', 'package_site.py'), copy,
      path.join(buildDir, 'single', 'nusteligon.js'), path.join(workDir, 'repacked.html')],
      { encoding: 'utf8' });
    assert.equal(repack.status, 0, repack.stderr);
    // The test server tells a changed file by its modification time in whole
    // seconds, and the browser asks it whether sw.js changed since: the new
    // build is dated later, as a real one would be.
    const later = new Date(Date.now() + 5000);
    for (const f of ['index.html', 'sw.js', 'manifest.webmanifest']) {
      fs.utimesSync(path.join(copy, f), later, later);
    }
    const newVersion = cacheName();
    assert.notEqual(newVersion, version);
    await visit.reload();
    await waitForStart(visit);
    // The browser looks for a new worker after navigations on a schedule of
    // its own (the page asks too, at its load); the test asks once a second
    // until the new worker has taken over.
    const update = () => visit.evaluate(() => navigator.serviceWorker.getRegistration()
      .then((r) => r.update()).then(() => '', (e) => String(e)));
    for (let i = 0; ; ++i) {
      if (i % 5 === 0) assert.equal(await update(), '', 'asking for a new worker');
      const names = await visit.evaluate(() => caches.keys());
      if (names.join() === newVersion) break;
      assert.ok(i < 150, `the new build's cache replaces the old: ${names}`);
      await visit.waitForTimeout(200);
    }
    await visit.reload();
    await waitForStart(visit);
    assert.match(await visit.evaluate(() => fetch('index.html').then((r) => r.text())), /a new build/);
    own.server.kill();
    await offline.setOffline(true);
    await visit.reload();
    await waitForStart(visit);
    await runSale(visit, 'offline');
    await offline.close();

    // A phone, sideways and upright: the keypad shows by itself, a tap ends
    // the presentation, and a whole sale is entered by tapping only.
    const phoneFigures = [];
    for (const [width, height] of [[844, 390], [390, 844]]) {
      const phone = await browser.newContext({ viewport: { width, height }, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: 3 });
      const tapPage = await phone.newPage();
      await tapPage.addInitScript(stubAudio);
      await tapPage.goto(url);
      await waitForStart(tapPage);
      assert.equal(await tapPage.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
      assert.equal(await tapPage.isVisible('#keypad button[data-key="0"]'), true);
      // Still the presentation: the form is not on the screen yet.
      assert.ok(!(await tapPage.textContent('#screen-text')).includes('Importo da pagare'));
      await runSale(tapPage, `phone-${width}x${height}`, tapAll, TAP_END_PRESENTATION);
      const layout = await checkPhoneLayout(tapPage, width, height);
      phoneFigures.push(`${width}x${height}: canvas ${layout.canvas.w}x${layout.canvas.h} CSS px at ` +
                        `${layout.canvas.x},${layout.canvas.y}, keypad ${layout.keypad.w}x${layout.keypad.h} ` +
                        `at ${layout.keypad.x},${layout.keypad.y}, keys ${layout.keys[0].w}x${layout.keys[0].h}`);
      await tapPage.screenshot({ path: path.join(workDir, `phone-${width}x${height}.png`) });
      await phone.close();
    }

    const siteFiles = fs.readdirSync(siteDir).sort();
    const site = siteFiles.map((f) => sizeOf(path.join(siteDir, f)))
      .reduce((a, b) => ({ plain: a.plain + b.plain, gzip: a.gzip + b.gzip }), { plain: 0, gzip: 0 });
    figures.push(`time from navigation to the first frame: site ${firstFrameMs.toFixed(1)} ms, ` +
                 `single file ${singleFirstFrameMs.toFixed(1)} ms`);
    figures.push(`idle work screen over ${wall.toFixed(2)} s: main thread busy ` +
                 `${(100 * (m1.task - m0.task) / wall).toFixed(1)}% (script ` +
                 `${(100 * (m1.script - m0.script) / wall).toFixed(1)}%), ` +
                 `${((idleFrames1 - idleFrames0) / wall).toFixed(1)} frames/s; floor (a bare ` +
                 `60 Hz full-canvas putImageData loop) ${(100 * floorBusy).toFixed(1)}%, ratio ` +
                 `${((m1.task - m0.task) / wall / floorBusy).toFixed(2)}`);
    for (const f of siteFiles) figures.push(sizeLine(`site/${f}`, sizeOf(path.join(siteDir, f))));
    figures.push(sizeLine(`the site (${siteFiles.length} files)`, site));
    figures.push(sizeLine('nusteligon.html', sizeOf(singleFile)));
    figures.push(...phoneFigures);
    for (const line of figures) console.log(line);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
