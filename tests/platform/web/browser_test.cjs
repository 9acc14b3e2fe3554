// The browser build end to end: serves the site on this machine, opens it in
// Debian's chromium and checks what a user would see and hear against the
// replay tool running the same keys on the headless host: at a desk with a
// keyboard, from the single file opened from disk, offline after one visit,
// when a new build is published, on a phone by tapping only, at the sizes and
// pixel densities of today's screens, through a screen reader's eyes and
// through axe-core's rules.
//
// Each check is a step of its own (STEPS below, and one for each of SIZES),
// run alone in a browser of its own and reported alone: it starts from a
// fresh page (a sale first where it needs one) and prints its own figures.
// tests/platform/web/tests.cmake makes a test of each, finding their names
// in this file: a line "  async NAME(t) {" in STEPS, "  NAME: {" in SIZES.
// Usage: node browser_test.cjs BUILD_DIR REPLAY WORK_DIR STEP
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const url_ = require('node:url');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const AXE = require.resolve('axe-core/axe.min.js');
const AXE_VERSION = require('axe-core/package.json').version;

const [buildDir, replay, baseWorkDir, stepName = ''] = process.argv.slice(2);
const siteDir = path.join(buildDir, 'site');
const singleFile = path.join(buildDir, 'nusteligon.html');
// Each step's files (replays, screenshots) in a folder of its own.
const workDir = path.join(baseWorkDir, stepName);
fs.mkdirSync(workDir, { recursive: true });

const { WIDTH, HEIGHT, FLASHING, inFlashingAddress, SALE, keypadKey, sendInGroups, runReplay,
        comparePicture, startServer: serve, mainThreadMeter, pasteText } = require('./common.cjs');

// Keys as Playwright names them, and as the replay script writes them.
const END_PRESENTATION = [['x', 'x']];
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

// Runs the replay tool on the keys and returns its raw capture (640 x 480,
// RGB, row by row), its text view (60 rows of characters, then 60 rows of
// colours as hex digits) and its counters.
function replayKeys(name, keys) {
  const text = path.join(workDir, `${name}.txt`);
  const { rgb, stdout } = runReplay(replay, workDir, name, keys, `{text ${text}}`);
  const counters = Object.fromEntries(stdout.trim().split(/\s+/)
    .map((kv) => kv.split('=')).map(([k, v]) => [k, Number(v)]));
  const lines = fs.readFileSync(text, 'utf8').split('\n');
  return { rgb, characters: lines.slice(0, 60).map((l) => Array.from(l)),
           colours: lines.slice(61, 121), counters };
}

// The 640 x 480 picture the page last painted, as the page hands it out:
// RGBA, every pixel opaque.
async function readPicture(page) {
  const rgba = Buffer.from(await page.evaluate(() => window.nusteligon.readPicture()), 'base64');
  assert.equal(rgba.length, WIDTH * HEIGHT * 4);
  for (let i = 0; i < WIDTH * HEIGHT; ++i) assert.equal(rgba[i * 4 + 3], 255, 'the picture is opaque');
  return rgba;
}

function compareWithReplay(name, rgba, expected) {
  comparePicture(name, rgba, expected.rgb, path.join(workDir, `${name}.page.rgba`));
}

// The canvas's own pixels, RGBA, as large as the canvas is.
async function readCanvas(page) {
  const { base64, width, height } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    }
    return { base64: btoa(text), width: canvas.width, height: canvas.height };
  });
  const rgba = Buffer.from(base64, 'base64');
  assert.equal(rgba.length, width * height * 4);
  return { rgba, width, height };
}

// At a whole number of device pixels per pixel the canvas holds the replay's
// picture as exact blocks, black around it.
function compareExactBlocks(name, canvas, fit, expected) {
  const scale = fit.width / WIDTH;
  assert.ok(Number.isInteger(scale) && fit.height === HEIGHT * scale, `${name}: a whole scale`);
  let differing = 0;
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      const inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
      const px = Math.floor((x - fit.x) / scale), py = Math.floor((y - fit.y) / scale);
      if (inside && inFlashingAddress(px, py)) continue;
      const want = inside ? expected.rgb.subarray((py * WIDTH + px) * 3, (py * WIDTH + px) * 3 + 3)
                          : [0, 0, 0];
      const i = (y * canvas.width + x) * 4;
      if (canvas.rgba[i] !== want[0] || canvas.rgba[i + 1] !== want[1] ||
          canvas.rgba[i + 2] !== want[2] || canvas.rgba[i + 3] !== 255) ++differing;
    }
  }
  assert.equal(differing, 0, `${name}: ${differing} canvas pixels differ from the replay x${scale}`);
}

// The scaling rule, checked from outside: the picture is 4:3, lies inside
// the area, is centred, and is the largest such (the next 4:3 size up, four
// pixels wider, would not fit); whole-number scales are exact.
function checkRule(name, fit, areaWidth, areaHeight) {
  assert.equal(fit.areaWidth, areaWidth, `${name}: the program was told the canvas's width`);
  assert.equal(fit.areaHeight, areaHeight, `${name}: the program was told the canvas's height`);
  assert.equal(fit.width * 3, fit.height * 4, `${name}: 4:3`);
  assert.ok(fit.x >= 0 && fit.y >= 0 && fit.x + fit.width <= areaWidth &&
            fit.y + fit.height <= areaHeight, `${name}: inside the area`);
  assert.ok(Math.abs(2 * fit.x + fit.width - areaWidth) <= 1 &&
            Math.abs(2 * fit.y + fit.height - areaHeight) <= 1, `${name}: centred`);
  assert.ok(fit.width + 4 > areaWidth || fit.height + 3 > areaHeight, `${name}: the largest that fits`);
  const scale = fit.width / WIDTH;
  const filter = Number.isInteger(scale) ? 'exact' : 'area';
  assert.equal(fit.filter, filter, `${name}: filter at ${scale}`);
}

// Glyph masks of the digits, from a replay screen that shows all ten.
function digitGlyphs() {
  const shown = replayKeys('digits', [['x', 'x'], ['', '{RIGHT}'], ...'1234567'.split('').map((k) => [k, k]),
                                      ['', '{DOWN}'], ...'890'.split('').map((k) => [k, k])]);
  const glyphs = {};
  for (let row = 0; row < 60; ++row) {
    shown.characters[row].forEach((ch, col) => {
      if (ch < '0' || ch > '9' || glyphs[ch]) return;
      const mask = [];
      for (let y = 0; y < 8; ++y) {
        for (let x = 0; x < 8; ++x) {
          const i = ((row * 8 + y) * WIDTH + col * 8 + x) * 3;
          mask.push(shown.rgb[i] + shown.rgb[i + 1] + shown.rgb[i + 2] > 0);
        }
      }
      glyphs[ch] = mask;
    });
  }
  assert.deepEqual(Object.keys(glyphs).sort(), '0123456789'.split(''), 'every digit on the screen');
  return glyphs;
}

// Each device pixel as the area average of the picture pixels it covers.
// An sRGB level's light, and back: the program averages light.
const light = (v) => { const c = v / 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
const level = (l) => 255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * l ** (1 / 2.4) - 0.055);

function areaAverage(pixel, fit, dx, dy) {
  const s = fit.width / WIDTH;
  const x0 = (dx - fit.x) / s, x1 = (dx + 1 - fit.x) / s;
  const y0 = (dy - fit.y) / s, y1 = (dy + 1 - fit.y) / s;
  const sum = [0, 0, 0];
  let total = 0;
  for (let py = Math.floor(y0); py < y1; ++py) {
    const wy = Math.min(py + 1, y1) - Math.max(py, y0);
    for (let px = Math.floor(x0); px < x1; ++px) {
      const w = wy * (Math.min(px + 1, x1) - Math.max(px, x0));
      if (w <= 0) continue;
      const c = pixel(Math.min(WIDTH - 1, Math.max(0, px)), Math.min(HEIGHT - 1, Math.max(0, py)));
      for (let ch = 0; ch < 3; ++ch) sum[ch] += w * light(c[ch]);
      total += w;
    }
  }
  return sum.map((v) => level(v / total));
}

// Every digit of the amount form reads as itself on the canvas: its device
// pixels are nearer to the replay's cell, area-averaged to the same device
// rectangle, than to the same cell holding any other digit in its colour.
// Returns the smallest margin (next best distance over the right one's).
function checkDigitCells(name, canvas, fit, expected, glyphs) {
  const s = fit.width / WIDTH;
  const replayPixel = (px, py) => expected.rgb.subarray((py * WIDTH + px) * 3, (py * WIDTH + px) * 3 + 3);
  let cells = 0, margin = Infinity;
  for (let row = 14; row < 31; ++row) {
    expected.characters[row].forEach((ch, col) => {
      if (ch < '0' || ch > '9') return;
      const colourAt = ((row * 8) * WIDTH + col * 8) * 3;
      let colour = null;
      for (let i = 0; i < 64 && !colour; ++i) {
        const at = colourAt + (Math.floor(i / 8) * WIDTH + (i % 8)) * 3;
        if (glyphs[ch][i]) colour = expected.rgb.subarray(at, at + 3);
      }
      const x0 = Math.floor(fit.x + col * 8 * s), x1 = Math.ceil(fit.x + (col + 1) * 8 * s);
      const y0 = Math.floor(fit.y + row * 8 * s), y1 = Math.ceil(fit.y + (row + 1) * 8 * s);
      const distances = {};
      for (const digit of Object.keys(glyphs)) {
        const pixel = (px, py) => {
          if (px >= col * 8 && px < col * 8 + 8 && py >= row * 8 && py < row * 8 + 8) {
            return glyphs[digit][(py - row * 8) * 8 + px - col * 8] ? colour : [0, 0, 0];
          }
          return replayPixel(px, py);
        };
        let d = 0;
        for (let dy = y0; dy < y1; ++dy) {
          for (let dx = x0; dx < x1; ++dx) {
            const want = areaAverage(pixel, fit, dx, dy);
            const i = (dy * canvas.width + dx) * 4;
            for (let c = 0; c < 3; ++c) d += (canvas.rgba[i + c] - want[c]) ** 2;
          }
        }
        distances[digit] = d;
      }
      const ranked = Object.keys(distances).sort((a, b) => distances[a] - distances[b]);
      assert.equal(ranked[0], ch, `${name}: the ${ch} of row ${row + 1}, column ${col + 1} reads as ` +
                                  `${ranked[0]} (${JSON.stringify(distances)})`);
      margin = Math.min(margin, distances[ranked[1]] / Math.max(1, distances[ch]));
      ++cells;
    });
  }
  assert.ok(cells > 50, `${name}: ${cells} digit cells checked`);
  return { cells, margin };
}

// What the screen shows is the canvas's pixels one for one: a screenshot at
// the device's density holds them where the canvas is (the browser scales
// nothing). The flashing address and the buttons over the screen aside.
async function checkOnScreen(page, name) {
  const shot = (await page.screenshot()).toString('base64');
  const result = await page.evaluate(async ({ shot, flashing }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + shot;
    await image.decode();
    const canvas = document.getElementById('screen');
    const own = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const copy = document.createElement('canvas');
    copy.width = image.naturalWidth;
    copy.height = image.naturalHeight;
    const context = copy.getContext('2d');
    context.drawImage(image, 0, 0);
    const seen = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const r = devicePixelRatio, p = window.nusteligon.picture;
    const box = document.getElementById('panel').getBoundingClientRect();
    const s = p.width / 640;
    let differing = 0, first = null;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        if (x >= box.left * r - 2 && x < box.right * r + 2 && y >= box.top * r - 2 && y < box.bottom * r + 2) continue;
        const px = (x - p.x) / s, py = (y - p.y) / s;
        if (px >= flashing.x0 - 2 && px < flashing.x1 + 2 && py >= flashing.y0 - 2 && py < flashing.y1 + 2) continue;
        const i = (y * canvas.width + x) * 4;
        if (own[i] !== seen[i] || own[i + 1] !== seen[i + 1] || own[i + 2] !== seen[i + 2]) {
          ++differing;
          if (!first) first = [x, y, [own[i], own[i + 1], own[i + 2]], [seen[i], seen[i + 1], seen[i + 2]]];
        }
      }
    }
    return { shotWidth: image.naturalWidth, shotHeight: image.naturalHeight, differing, first };
  }, { shot, flashing: FLASHING });
  assert.equal(result.differing, 0, `${name}: ${result.differing} screen pixels differ from the ` +
                                    `canvas's, first ${JSON.stringify(result.first)}`);
  return result;
}

// The update notice covers none of the work screen's text (its last row,
// the address's underline, is row 35 of 60): the sale under way stays in
// sight until the user answers it.
async function checkNoticeClear(page, name) {
  const [box, fit, r] = await page.evaluate(() => [
    document.getElementById('update-box').getBoundingClientRect().toJSON(),
    window.nusteligon.picture, devicePixelRatio]);
  const textBottom = fit.y + fit.height * 35 / 60;
  assert.ok(box.width > 0 && box.top * r >= textBottom,
            `${name}: the update notice (top ${box.top * r} device px) is clear of the text ` +
            `above ${textBottom}`);
}

// The comments of the page's own document, where a new build is marked.
function pageComments(page) {
  return page.evaluate(() => {
    const found = [];
    const walk = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
    while (walk.nextNode()) found.push(walk.currentNode.data);
    return found.join('\n');
  });
}

// axe-core's default rules (best practices included) on the page as it is.
async function checkAxe(page, state, figures) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ path: AXE });
  }
  const result = await page.evaluate(() => window.axe.run(document).then((r) => ({
    violations: r.violations.map((v) => ({ id: v.id, impact: v.impact,
                                           nodes: v.nodes.map((n) => n.target.join(' ')) })),
    passes: r.passes.length,
    incomplete: r.incomplete.map((v) => v.id),
  })));
  figures.push(`axe-core ${AXE_VERSION}, ${state}: ${result.violations.length} violations, ` +
               `${result.passes} rules passed, needing review: ${result.incomplete.join(', ') || 'none'}`);
  assert.deepEqual(result.violations, [], `axe-core on ${state}`);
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

// Every server started, so that a failing run leaves none behind.
const servers = [];

const startServer = (dir = siteDir, port = 0) => serve(dir, port, servers);

// Keys the page has been sent so far. The program keeps 15 keys of
// type-ahead, as the PC did, and a browser that is slow for a moment (a
// loaded machine, a sanitizer build's tools around it) hands over every key
// sent meanwhile at once; so keys go in small groups, each taken by the
// program before the next is sent, as a person's typing would be.
const keysSent = new Map();

async function sendAll(page, keys, send) {
  keysSent.set(page, await sendInGroups(keys, send, (n) => waitForKeysShown(page, n),
                                        keysSent.get(page) || 0));
}

async function pressAll(page, keys) {
  await sendAll(page, keys, ([key]) => page.keyboard.press(key));
}

// Taps the keypad's button of each key's replay token, as a finger would.
async function tapAll(page, keys) {
  await sendAll(page, keys, ([, token]) => page.tap(keypadKey(token)));
}

async function waitForStart(page) {
  await page.waitForFunction(() => window.nusteligon && (window.nusteligon.ready ||
                                                        window.nusteligon.failed),
                             null, { timeout: 30000 });
  const failed = await page.evaluate(() => window.nusteligon.failed);
  assert.equal(failed, null, `the program did not start: ${failed}`);
  // A program started afresh has taken no keys yet.
  keysSent.delete(page);
}

// A sale from the start of the program, checked against the replay.
async function runSale(page, name, send = pressAll, end = END_PRESENTATION, sendEnd = send) {
  await sendEnd(page, end);
  await send(page, SALE);
  await waitForKeysShown(page, keysSent.get(page));
  const expected = replayKeys(name, [...end, ...SALE]);
  compareWithReplay(name, await readPicture(page), expected);
  return expected;
}

// The keypad has no key that means nothing on the work screen: a tap on 0
// ends the presentation, which must then still be running.
const TAP_END_PRESENTATION = [['', '0']];

// A tap on the picture ends the presentation as a key does (the program
// takes it as a key; the replay's token stands for any key).
const TAP_PICTURE = [['', 'x']];
async function tapPicture(page, keys) {
  await sendAll(page, keys, () => page.tap('#screen'));
}

async function waitForKeysShown(page, count) {
  // The frame painted after the program has taken the last key shows its effect.
  await page.waitForFunction((n) => window.nusteligon.keysTaken >= n, count, { timeout: 20000 });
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

// The page's layout: the canvas fills the page's free area (all of it
// without the keypad, beside or below the keypad with it) and has exactly
// that many device pixels; the program fits the picture to it by the rule;
// nothing lies outside the viewport, nothing scrolls. With the keypad: every
// key at least 44 CSS pixels and larger only where that costs the picture
// nothing, ESC with no digit or arrow next to it, the toggle outside the
// grid of keys.
async function checkLayout(page, name) {
  const layout = await page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
    const keypad = document.getElementById('keypad');
    return {
      viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      canvas: box(document.getElementById('screen')),
      canvasPixels: [document.getElementById('screen').width, document.getElementById('screen').height],
      keypadShown: !keypad.hidden,
      keypad: box(keypad),
      panel: box(document.getElementById('panel')),
      toggle: box(document.getElementById('keypad-toggle')),
      toggleInKeypad: keypad.contains(document.getElementById('keypad-toggle')),
      keys: [...keypad.querySelectorAll('button')].map((b) => ({ token: b.getAttribute('data-key'), text: b.textContent.trim(), ...box(b) })),
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      dpr: window.devicePixelRatio,
      picture: window.nusteligon.picture,
      place: window.nusteligon.layout,
    };
  });
  const [width, height] = layout.viewport;
  // A canvas sized by the page itself is a few device pixels short of its
  // box where the ratio gives the box's size no exact CSS size (2.625, 2.75):
  // up to that many CSS pixels.
  let step = 1;
  while (step < 64 && Math.abs(step * 4 / layout.dpr - Math.round(step * 4 / layout.dpr)) > 1e-6) ++step;
  const slack = 0.5 + (step - 1) / layout.dpr;
  const inside = (b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= width + 0.5 && b.y + b.h <= height + 0.5;
  assert.ok(inside(layout.canvas), `${name}: the canvas lies inside the viewport`);
  assert.ok(layout.scroll[0] <= width && layout.scroll[1] <= height, `${name}: no scrolling: ${layout.scroll}`);
  // The canvas's pixels are its device pixels.
  const devicePixels = [Math.round(layout.canvas.w * layout.dpr), Math.round(layout.canvas.h * layout.dpr)];
  assert.ok(Math.abs(layout.canvasPixels[0] - devicePixels[0]) <= 1 &&
            Math.abs(layout.canvasPixels[1] - devicePixels[1]) <= 1,
            `${name}: canvas of ${layout.canvasPixels} pixels in ${devicePixels} device pixels`);
  assert.equal(layout.canvas.x, 0);
  assert.equal(layout.canvas.y, 0);
  checkRule(name, layout.picture, layout.canvasPixels[0], layout.canvasPixels[1]);
  const free = { w: width, h: height };
  if (layout.place && layout.place.place === 'controls-below') {
    // Zoomed far in: the buttons' row below the picture, the canvas above it.
    assert.ok(inside(layout.panel) && layout.panel.y >= layout.canvas.h - 0.5,
              `${name}: the buttons ${JSON.stringify(layout.panel)} stand below the canvas`);
  } else if (!layout.keypadShown) {
    // The whole page.
    assert.ok(Math.abs(layout.canvas.w - width) < slack && Math.abs(layout.canvas.h - height) < slack,
              `${name}: without the keypad the canvas ${JSON.stringify(layout.canvas)} fills the page`);
  } else {
    assert.ok(inside(layout.keypad) && inside(layout.panel), `${name}: the keypad lies inside the viewport`);
    assert.equal(layout.keys.length, 19);
    const side = layout.panel.x >= layout.canvas.w - 0.5;
    // The canvas takes all the page but the panel's strip.
    if (side) {
      free.w = width - layout.panel.w;
      assert.ok(Math.abs(layout.canvas.w - free.w) < slack && Math.abs(layout.canvas.h - height) < slack,
                `${name}: the canvas fills the page beside the keypad`);
    } else {
      free.h = height - layout.panel.h;
      assert.ok(layout.panel.y >= layout.canvas.h - 0.5, `${name}: the keypad is beside or below`);
      assert.ok(Math.abs(layout.canvas.h - free.h) < slack && Math.abs(layout.canvas.w - width) < slack,
                `${name}: the canvas fills the page above the keypad`);
    }
    const size = layout.keys[0].w;
    for (const k of layout.keys) {
      assert.ok(k.w >= 44 && k.h >= 44, `${name}: key ${k.token} of ${k.w}x${k.h} CSS px`);
      assert.ok(Math.abs(k.w - size) < 0.5 && Math.abs(k.h - size) < 0.5, `${name}: keys of one size`);
      assert.ok(inside(k), `${name}: key ${k.token} inside the viewport`);
    }
    // Keys above the smallest only where the keypad's side of the page does
    // not limit the picture: it fills the other way.
    if (size > 44) {
      const p = layout.picture;
      assert.ok(side ? p.height + 3 > layout.canvasPixels[1] : p.width + 4 > layout.canvasPixels[0],
                `${name}: keys of ${size} px cost the picture nothing`);
    }
    // ESC: no digit or arrow within one key's pitch, across or diagonally.
    const esc = layout.keys.find((k) => k.token === '{ESC}');
    const pitch = size + 6 + 1;
    for (const k of layout.keys) {
      if (!/^[0-9]$|^\{(UP|DOWN|LEFT|RIGHT)\}$/.test(k.token)) continue;
      const near = Math.abs(k.x - esc.x) <= pitch && Math.abs(k.y - esc.y) <= pitch;
      assert.ok(!near, `${name}: ${k.token} stands next to ESC`);
    }
    // The arrows in their places, as on a keyboard's cursor block: Up over
    // Down in one column, Left and Right either side of Down in one row,
    // each showing the arrow it sends.
    const arrow = (token) => layout.keys.find((k) => k.token === token);
    const [up, down, left, right] = ['{UP}', '{DOWN}', '{LEFT}', '{RIGHT}'].map(arrow);
    const same = (a, b) => Math.abs(a - b) < 0.5;
    assert.ok(same(up.x, down.x) && up.y < down.y, `${name}: Up stands over Down`);
    assert.ok(same(left.y, down.y) && same(right.y, down.y) && left.x < down.x && down.x < right.x,
              `${name}: Left, Down and Right in a row, in that order`);
    for (const [k, glyph] of [[up, '\u2191'], [down, '\u2193'], [left, '\u2190'], [right, '\u2192']])
      assert.equal(k.text, glyph, `${name}: the key that sends ${k.token} shows ${glyph}`);
    // The toggle is outside the grid of keys.
    assert.equal(layout.toggleInKeypad, false);
    const t = layout.toggle, g = layout.keypad;
    assert.ok(t.x + t.w <= g.x || t.x >= g.x + g.w || t.y + t.h <= g.y || t.y >= g.y + g.h,
              `${name}: the toggle ${JSON.stringify(t)} lies outside the keys ${JSON.stringify(g)}`);
  }
  for (const b of [layout.toggle]) assert.ok(b.w >= 44 && b.h >= 44, `${name}: toggle of ${b.w}x${b.h}`);
  return layout;
}

// A page at one size: a sale, then the layout, the screen's pixels against
// the canvas's, and every digit read off the canvas.
async function checkSize(browser, url, glyphs, figures, options) {
  const { width, height, dpr, touch, noDeviceBox } = options;
  const name = `${width}x${height}@${dpr}${touch ? '-touch' : ''}${noDeviceBox ? '-no-device-box' : ''}`;
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr,
                                             hasTouch: !!touch, isMobile: !!touch });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(stubAudio);
  // An engine that does not report the device pixels of a box.
  if (noDeviceBox) {
    await page.addInitScript(() => Object.defineProperty(ResizeObserverEntry.prototype,
                                                          'devicePixelContentBoxSize', { get: () => undefined }));
  }
  await page.goto(url);
  await waitForStart(page);
  assert.equal(await page.isVisible(keypadKey('0')), !!touch,
               `${name}: the keypad shows by itself on a touch screen only`);
  // On a touch screen the presentation ends with a tap on the picture, or
  // one on the keypad.
  const expected = !touch ? await runSale(page, name)
                   : dpr === 3 ? await runSale(page, name, tapAll, TAP_END_PRESENTATION)
                   : await runSale(page, name, tapAll, TAP_PICTURE, tapPicture);
  if (touch) {
    // After the presentation a tap on the picture is nothing.
    const taken = await page.evaluate(() => window.nusteligon.keysTaken);
    const frames = await page.evaluate(() => window.nusteligon.frames);
    await page.tap('#screen');
    await page.waitForFunction((f) => window.nusteligon.frames > f + 5, frames);
    assert.equal(await page.evaluate(() => window.nusteligon.keysTaken), taken,
                 `${name}: a tap on the work screen's picture is no key`);
  }
  const layout = await checkLayout(page, name);
  const canvas = await readCanvas(page);
  const fit = layout.picture;
  if (fit.filter === 'exact') compareExactBlocks(name, canvas, fit, expected);
  const digits = checkDigitCells(name, canvas, fit, expected, glyphs);
  const shown = await checkOnScreen(page, name);
  await page.screenshot({ path: path.join(workDir, `size-${name}.png`) });
  figures.push(`${name}: canvas ${canvas.width}x${canvas.height} device px (screenshot ` +
               `${shown.shotWidth}x${shown.shotHeight}), picture ${fit.width}x${fit.height} at ` +
               `${fit.x},${fit.y}, scale ${(fit.width / WIDTH).toFixed(4)} ${fit.filter}` +
               (layout.keypadShown ? `, keypad ${layout.place.place} with ${layout.keys[0].w} px keys` : '') +
               `; ${digits.cells} digit cells read right, nearest wrong digit at least ` +
               `${digits.margin.toFixed(1)}x as far`);
  assert.deepEqual(errors, []);
  return { page, context, name, expected };
}

// At the sizes and densities of today's screens the canvas fills the page's
// free area by the rule, in device pixels, shows on screen one for one, and
// every digit reads right: a step for each size.
const SIZES = {
  size_360x640_touch: { width: 360, height: 640, dpr: 1.5, touch: true },
  size_844x390_touch: { width: 844, height: 390, dpr: 3, touch: true },
  size_390x844_touch: { width: 390, height: 844, dpr: 3, touch: true },
  size_412x915_touch: { width: 412, height: 915, dpr: 2.625, touch: true },
  size_393x851_touch: { width: 393, height: 851, dpr: 2.75, touch: true },
  size_412x915_touch_no_device_box: { width: 412, height: 915, dpr: 2.625, touch: true, noDeviceBox: true },
  size_600x450: { width: 600, height: 450, dpr: 1 },
  size_1920x947: { width: 1920, height: 947, dpr: 1 },
  size_1536x758: { width: 1536, height: 758, dpr: 1.25 },
  size_1280x960: { width: 1280, height: 960, dpr: 1 },
  // A 1366 x 768 screen zoomed to 300 % and to 400 %.
  size_455x256_zoomed: { width: 455, height: 256, dpr: 3 },
  size_341x192_zoomed: { width: 341, height: 192, dpr: 4 },
};

// The buttons in their corner or below, never over the picture's text (the
// help pages reach row 53 of 60).
function buttonsClear(page) {
  return page.evaluate(() => {
    const r = devicePixelRatio, p = window.nusteligon.picture;
    const b = document.getElementById('controls').getBoundingClientRect();
    return b.left * r >= p.x + p.width || b.right * r <= p.x ||
           b.top * r >= p.y + p.height - 56 * p.height / 480;
  });
}

async function checkOneSize(t, size) {
  const { browser, url } = t;
  const glyphs = digitGlyphs();
  const sizeFigures = t.figures;
  const { page: sized, context, name, expected } =
    await checkSize(browser, url, glyphs, sizeFigures, size);
  if (!size.touch) {
    assert.ok(await buttonsClear(sized), `${name}: the buttons cover no text of the picture`);
  }
  if (size.touch) {
    await sized.screenshot({ path: path.join(workDir, `phone-${size.width}x${size.height}.png`) });
    // A new build offered on a phone leaves the sale's amounts in sight.
    await sized.evaluate(() => window.nusteligon.offerUpdate());
    await checkNoticeClear(sized, name);
    await sized.screenshot({ path: path.join(workDir, `phone-${size.width}x${size.height}-update.png`) });
    await sized.tap('#update-later');
    assert.equal(await sized.isVisible('#update-box'), false);
    // The focus is back in the keys' field, where a screen reader hands keys on.
    assert.equal(await sized.evaluate(() => document.activeElement.id), 'keys');
    // Hidden, the keypad leaves the whole page to the screen; the
    // buttons stand in a corner clear of the picture.
    const area = () => `${window.nusteligon.picture.areaWidth}x${window.nusteligon.picture.areaHeight}`;
    const before = await sized.evaluate(area);
    await sized.tap('#keypad-toggle');
    await sized.waitForFunction(`(${area})() !== ${JSON.stringify(before)}`);
    const hidden = await checkLayout(sized, `${name}, the keypad hidden`);
    assert.ok(await buttonsClear(sized), `${name}: the buttons cover no text of the picture`);
    await sized.screenshot({ path: path.join(workDir, `phone-${size.width}x${size.height}-hidden.png`) });
    sizeFigures.push(`${name}, the keypad hidden: canvas ${hidden.canvasPixels.join('x')}, picture ` +
                     `${hidden.picture.width}x${hidden.picture.height}`);
    await sized.tap('#keypad-toggle');
    await sized.waitForFunction(`(${area})() === ${JSON.stringify(before)}`);
  }
  if (size.width === 360) {
    // The pixel ratio changes alone (a zoom with the page's size kept, a
    // move to a denser screen): the canvas takes the new device pixels.
    const cdp = await context.newCDPSession(sized);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 360, height: 640, deviceScaleFactor: 2, mobile: true });
    await sized.waitForFunction(() => window.devicePixelRatio === 2);
    await sized.waitForFunction(() => window.nusteligon.picture.areaWidth === 720, null,
                                { timeout: 5000 });
    const denser = await checkLayout(sized, `${name} at density 2`);
    checkDigitCells(`${name} at density 2`, await readCanvas(sized), denser.picture, expected, glyphs);
    sizeFigures.push(`${name} at density 2: canvas ${denser.canvasPixels.join('x')}, picture ` +
                     `${denser.picture.width}x${denser.picture.height}`);
  }
  if (size.width === 844) {
    // Turned upright: laid out again, the picture scaled again.
    await sized.setViewportSize({ width: 390, height: 844 });
    await sized.waitForFunction(() => window.nusteligon.layout.place === 'below');
    await sized.waitForFunction(() => window.nusteligon.picture.areaWidth === 1170);
    const turned = await checkLayout(sized, `${name} turned upright`);
    checkDigitCells(`${name} turned`, await readCanvas(sized), turned.picture, expected, glyphs);
    sizeFigures.push(`${name} turned upright: canvas ${turned.canvasPixels.join('x')}, picture ` +
                     `${turned.picture.width}x${turned.picture.height}`);
  }
  if (size.width === 1920) {
    // Zoomed to 150 %: the page is 1280 x 631 CSS pixels at 1.5 device
    // pixels each. Without the keypad the picture keeps the window's
    // device pixels; with it, the keys grow and the picture takes the
    // rest.
    const cdp = await context.newCDPSession(sized);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 1280, height: 631, deviceScaleFactor: 1.5, mobile: false });
    await sized.waitForFunction(() => window.devicePixelRatio === 1.5);
    await sized.waitForFunction(() => window.nusteligon.picture.areaWidth === 1920);
    const zoomed = await checkLayout(sized, `${name} zoomed to 150%`);
    await sized.click('#keypad-toggle');
    await sized.waitForFunction(() => window.nusteligon.picture.areaWidth < 1900);
    const zoomedKeys = await checkLayout(sized, `${name} zoomed, with the keypad`);
    checkDigitCells(`${name} zoomed`, await readCanvas(sized), zoomedKeys.picture, expected, glyphs);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 1920, height: 947, deviceScaleFactor: 1, mobile: false });
    await sized.waitForFunction(() => window.devicePixelRatio === 1);
    await sized.waitForFunction((w) => window.nusteligon.picture.areaWidth !== w,
                                zoomedKeys.picture.areaWidth);
    const unzoomedKeys = await checkLayout(sized, `${name} at 100%, with the keypad`);
    sizeFigures.push(`${name} zoomed to 150%: picture ${zoomed.picture.width}x${zoomed.picture.height}; ` +
                     `with the keypad at 150% ${zoomedKeys.picture.width}x${zoomedKeys.picture.height} ` +
                     `(keys ${zoomedKeys.keys[0].w} CSS px), at 100% ` +
                     `${unzoomedKeys.picture.width}x${unzoomedKeys.picture.height}`);
  }
  await context.close();
}

const STEPS = {
  // The presentation, and the page around it at a desk.
  async presentation(t) {
    const { figures } = t;
    const { page } = await t.openDesk();
    const firstFrameMs = await page.evaluate(() => window.nusteligon.firstFrameMs);
    // The presentation is running: its frames keep coming.
    const framesBefore = await page.evaluate(() => window.nusteligon.frames);
    await page.waitForFunction((n) => window.nusteligon.frames > n + 3, framesBefore);
    await checkAxe(page, 'the presentation', figures);

    // At a desk the keypad is not shown, only the button that shows it, and
    // the full-screen button beside it.
    assert.equal(await page.isVisible(keypadKey('5')), false);
    assert.equal(await page.isVisible('#keypad-toggle'), true);
    assert.equal(await page.isVisible('#fullscreen-button'), true);
    assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'false');
    figures.push(`time from navigation to the first frame: site ${firstFrameMs.toFixed(1)} ms`);
  },

  // Text that reaches the page as input and not as key presses (what an
  // input method, dictation or a paste gives) is typed as the keys of its
  // characters; a key press is still one key, whether the page keeps it
  // from the browser (a digit) or not (a point, which the field is then
  // given as well).
  async typed_as_input(t) {
    const { page } = await t.openDesk();
    await pressAll(page, END_PRESENTATION);
    await page.keyboard.insertText('1250');
    await waitForKeysShown(page, 5);
    await page.evaluate(pasteText, '999');
    await waitForKeysShown(page, 8);
    // An input method's text is taken once it is done, not while composed.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: '4', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: '45', selectionStart: 2, selectionEnd: 2 });
    assert.equal(await page.evaluate(() => window.nusteligon.keysTaken), 8, 'nothing taken while composed');
    await cdp.send('Input.insertText', { text: '45' });
    await waitForKeysShown(page, 10);
    for (const key of ['7', '.', 'ArrowDown']) await page.keyboard.press(key);
    await waitForKeysShown(page, 13);
    const keys = [...END_PRESENTATION, ...'125099945'.split('').map((k) => ['', k]),
                  ['7', '7'], ['.', '.'], ['ArrowDown', '{DOWN}']];
    compareWithReplay('typed-as-input', await readPicture(page), replayKeys('typed-as-input', keys));
    await page.screenshot({ path: path.join(workDir, 'typed-as-input.png') });
    assert.equal(await page.evaluate(() => window.nusteligon.keysTaken), keys.length);
    assert.equal(await page.inputValue('#keys'), '', 'nothing stays in the keys\' field');
  },

  // A sale typed at the keyboard, against the replay, through the screen
  // reader's eyes and axe-core's rules.
  async sale(t) {
    const { figures } = t;
    const { page } = await t.openDesk();
    // Any key ends it; "x" means nothing on the work screen either, so the
    // result is the same if the presentation had already run its course.
    await pressAll(page, END_PRESENTATION);
    // The keys' field has the focus: a screen reader hands it every key.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    // The first sentence on the form names the field.
    await page.waitForFunction(() => document.getElementById('spoken').textContent ===
                               'A, importo da pagare, in euro: 0,00 euro, 0 lire.', null,
                               { timeout: 20000 });
    // After a digit the live region says the active field's new figures.
    await pressAll(page, SALE.slice(0, 1));
    await waitForKeysShown(page, 2);
    assert.equal(await page.getAttribute('#spoken', 'aria-live'), 'polite');
    assert.equal(await page.textContent('#spoken'), '0,01 euro, 19 lire.');
    await pressAll(page, SALE.slice(1));
    let taken = END_PRESENTATION.length + SALE.length;
    await waitForKeysShown(page, taken);
    const sale = replayKeys('sale', [...END_PRESENTATION, ...SALE]);
    compareWithReplay('sale', await readPicture(page), sale);
    // 1280 x 960 is twice 640 x 480: the canvas holds the replay's picture
    // doubled, pixel for pixel.
    const deskLayout = await checkLayout(page, 'desk 1280x960');
    assert.deepEqual([deskLayout.picture.width, deskLayout.picture.wholeScale], [1280, 2]);
    compareExactBlocks('sale', await readCanvas(page), deskLayout.picture, sale);
    await page.screenshot({ path: path.join(workDir, 'sale-page.png') });
    await checkAxe(page, 'the work screen after a sale', figures);

    // A screen reader finds the amounts of the sale as the screen shows them.
    const tree = await page.locator('body').ariaSnapshot();
    fs.writeFileSync(path.join(workDir, 'sale-accessibility.txt'), tree);
    // (The tree folds runs of blanks into one.)
    const folded = tree.replace(/\s+/g, ' ');
    for (const line of ['A) Importo da pagare in EURO 12.50 in LIRE 24203',
                        'B1) Parte contanti in EURO 20.00 in LIRE 38725',
                        'B2) Parte contanti in EURO 2.58 in LIRE 5000',
                        'Resto in EURO 10.08 in LIRE 19522',
                        'B1, parte contanti, in euro: 20,00 euro, 38725 lire.']) {
      assert.ok(folded.includes(line), `the accessibility tree holds "${line}"`);
    }
    const shadow = await page.textContent('#screen-text');
    assert.equal(shadow.split('\n').length, 61, '60 lines, each ended');
  },

  // Idle on the work screen after a sale, against a floor measured alike.
  async idle(t) {
    const { browser } = t;
    const { figures } = t;
    const { page } = await t.openDesk();
    await runSale(page, 'sale');
    // Idle on the work screen: how busy the tab is while nothing happens.
    const metric = await mainThreadMeter(page);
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
    const floorMetric = await mainThreadMeter(floorPage);
    const f0 = await floorMetric();
    await floorPage.waitForTimeout(5000);
    const f1 = await floorMetric();
    await floorPage.close();
    const floorBusy = (f1.task - f0.task) / (f1.t - f0.t);
    figures.push(`idle work screen over ${wall.toFixed(2)} s: main thread busy ` +
                 `${(100 * (m1.task - m0.task) / wall).toFixed(1)}% (script ` +
                 `${(100 * (m1.script - m0.script) / wall).toFixed(1)}%), ` +
                 `${((idleFrames1 - idleFrames0) / wall).toFixed(1)} frames/s; floor (a bare ` +
                 `60 Hz full-canvas putImageData loop) ${(100 * floorBusy).toFixed(1)}%, ratio ` +
                 `${((m1.task - m0.task) / wall / floorBusy).toFixed(2)}`);
  },

  // A user who asked the system for less motion: the maker's address holds
  // one colour on the work screen instead of flashing.
  async less_motion(t) {
    const page = await t.browser.newPage({ viewport: { width: 1280, height: 960 },
                                           reducedMotion: 'reduce' });
    await page.addInitScript(stubAudio);
    await page.goto(t.url);
    await waitForStart(page);
    await pressAll(page, END_PRESENTATION);
    await page.waitForFunction(() => document.getElementById('spoken').textContent.startsWith('A, '),
                               null, { timeout: 20000 });
    const address = (rgba) => {
      const seen = new Set();
      for (let y = FLASHING.y0; y < FLASHING.y1; ++y) {
        for (let x = FLASHING.x0; x < FLASHING.x1; ++x) {
          const i = (y * WIDTH + x) * 4;
          seen.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
        }
      }
      return [...seen].sort((a, b) => a - b).join(',');
    };
    const first = address(await readPicture(page));
    assert.equal(first.split(',').length, 2, `the address in one colour on black: ${first}`);
    for (let i = 0; i < 5; ++i) {
      const frames = await page.evaluate(() => window.nusteligon.frames);
      await page.waitForFunction((n) => window.nusteligon.frames > n + 3, frames);
      assert.equal(address(await readPicture(page)), first, 'the address keeps its colour');
    }
    await page.close();
  },

  async refused_digit(t) {
    const { page } = await t.openDesk();
    await runSale(page, 'sale');
    let taken = END_PRESENTATION.length + SALE.length;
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
    compareWithReplay('refused', await readPicture(page), all);
  },

  async numpad(t) {
    const { page } = await t.openDesk();
    await runSale(page, 'sale');
    let taken = END_PRESENTATION.length + SALE.length;
    const cdp = await page.context().newCDPSession(page);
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
    const numpad = replayKeys('numpad', [...END_PRESENTATION, ...SALE,
                                         ...NUMPAD.map((k) => [k[0], k[3]])]);
    compareWithReplay('numpad', await readPicture(page), numpad);
  },

  async keypad_at_a_desk(t) {
    const { page } = await t.openDesk();
    await runSale(page, 'sale');
    let taken = END_PRESENTATION.length + SALE.length;
    // The keypad is there at a desk too, at a button's press, and taps into
    // the same type-ahead as the keyboard.
    await page.click('#keypad-toggle');
    assert.equal(await page.isVisible(keypadKey('{BS}')), true);
    assert.equal(await page.getAttribute('#keypad-toggle', 'aria-expanded'), 'true');
    await page.waitForFunction(() => window.nusteligon.picture.areaWidth < 1280);
    await checkLayout(page, 'desk with the keypad');
    await page.click(keypadKey('{BS}'));
    await page.click(keypadKey('3'));
    taken += 2;
    await waitForKeysShown(page, taken);
    const clicked = replayKeys('clicked', [...END_PRESENTATION, ...SALE,
                                           ['', '{BS}'], ['', '3']]);
    compareWithReplay('clicked', await readPicture(page), clicked);
    await page.screenshot({ path: path.join(workDir, 'desk-keypad.png') });
    // Hidden again, the keypad gives all its room back to the screen.
    await page.click('#keypad-toggle');
    assert.equal(await page.isVisible(keypadKey('{BS}')), false);
    await page.waitForFunction(() => window.nusteligon.picture.areaWidth === 1280);
    const deskAgain = await checkLayout(page, 'desk, the keypad hidden again');
    compareExactBlocks('clicked', await readCanvas(page), deskAgain.picture, clicked);
  },

  async full_screen_and_browser_keys(t) {
    const { page } = await t.openDesk();
    await runSale(page, 'sale');
    // Full screen at the button's press, and back.
    await page.click('#fullscreen-button');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.waitForSelector('#fullscreen-button[aria-pressed="true"]');
    await page.click('#fullscreen-button');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForSelector('#fullscreen-button[aria-pressed="false"]');

    // The browser's own keys reach it: the page does not keep F5, F11,
    // Ctrl+R, the zoom keys or Tab (the program ignores them anyway).
    // Sent as script events, which the browser itself does not act on.
    const browserKeys = await page.evaluate(() => {
      const keys = [['F5', 'F5', {}], ['F11', 'F11', {}], ['r', 'KeyR', { ctrlKey: true }],
                    ['+', 'Equal', { ctrlKey: true, shiftKey: true }], ['=', 'Equal', { ctrlKey: true }],
                    ['-', 'Minus', { ctrlKey: true }], ['0', 'Digit0', { ctrlKey: true }],
                    ['Tab', 'Tab', {}], ['Tab', 'Tab', { shiftKey: true }]];
      return keys.map(([key, code, mods]) => {
        const event = new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true, ...mods });
        window.dispatchEvent(event);
        return [key, code, event.defaultPrevented];
      });
    });
    for (const [key, code, prevented] of browserKeys) {
      assert.equal(prevented, false, `${key} (${code}) reaches the browser`);
    }
    // The keys the program uses stay the program's.
    const keptKeys = await page.evaluate(() => [['ArrowUp', 'ArrowUp'], ['Backspace', 'Backspace']]
      .map(([key, code]) => {
        const event = new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      }));
    assert.deepEqual(keptKeys, [true, true]);
  },

  async esc_and_start_again(t) {
    const { figures } = t;
    const { page, errors } = await t.openDesk();
    await runSale(page, 'sale');
    // ESC ends the program and the page says so, in Italian.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.nusteligon.ended, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.nusteligon.status), 0);
    assert.equal(await page.isVisible('#ended'), true);
    assert.equal(await page.isVisible('#screen'), false);
    assert.match(await page.textContent('#ended'), /Il programma è terminato\./);
    assert.equal(await page.textContent('#again'), 'Avvia di nuovo');
    // The screen is gone, and so is its text: a screen reader finds no
    // amounts of the last sale under "Testo dello schermo", nor its sentence.
    assert.equal(await page.textContent('#screen-text'), '');
    assert.equal(await page.textContent('#spoken'), '');
    assert.equal(await page.isHidden('#screen-text-heading'), true);
    await page.screenshot({ path: path.join(workDir, 'ended-page.png') });
    await checkAxe(page, 'the page after ESC', figures);

    // Starting again runs the program afresh.
    await page.click('#again');
    await waitForStart(page);
    assert.deepEqual(errors, []);
    await page.close();
  },

  async single_file(t) {
    const { browser, figures } = t;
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
    assert.equal(await single.$('#single-file-link'), null, 'no link to itself');
    assert.deepEqual(fetched.filter((u) => !u.startsWith('data:')), ['file://' + path.resolve(singleFile)]);
    assert.deepEqual(singleErrors, []);
    await single.close();
    figures.push(`time from navigation to the first frame: single file ` +
                 `${singleFirstFrameMs.toFixed(1)} ms`);
  },

  async site_page_from_disk(t) {
    const { browser } = t;
    // The site's page opened from disk cannot fetch its WebAssembly: it says
    // so, in Italian, with the reason, and points to the single file.
    const fromDisk = await browser.newPage();
    await fromDisk.goto('file://' + path.resolve(siteDir, 'index.html'));
    await fromDisk.waitForFunction(() => window.nusteligon.failed, null, { timeout: 30000 });
    const said = await fromDisk.textContent('#report');
    // The browser is not to blame: only a missing WebAssembly is said to be its.
    assert.match(said, /^Il programma non può partire\.\nMotivo: nusteligon\.wasm non si può caricare/);
    assert.match(said, /aprite invece nusteligon\.html/);
    assert.equal(await fromDisk.isVisible('#loading'), false);
    // Its link leads to the one-file page, beside it in the site folder,
    // which starts from disk.
    const diskLink = await fromDisk.evaluate(() => document.querySelector('#report a').href);
    assert.ok(fs.existsSync(url_.fileURLToPath(diskLink)), `${diskLink} is there`);
    await fromDisk.addInitScript(stubAudio);
    await fromDisk.click('#report a');
    await waitForStart(fromDisk);
    assert.equal(fromDisk.url(), diskLink);
    await fromDisk.close();

    // The site's page saved on its own (the browser's "save page", a copy
    // sent by mail): none of its files are beside it, not even its scripts,
    // so it can say nothing itself; its own text says what went wrong.
    const aloneDir = path.join(workDir, 'alone');
    fs.mkdirSync(aloneDir, { recursive: true });
    fs.copyFileSync(path.join(siteDir, 'index.html'), path.join(aloneDir, 'index.html'));
    const alone = await browser.newPage();
    await alone.goto('file://' + path.join(aloneDir, 'index.html'));
    assert.equal(await alone.isVisible('#alone'), true, 'the page saved alone says nothing');
    assert.match(await alone.textContent('#alone'),
                 /senza i file che la accompagnano.*nusteligon\.html/s);
    await alone.close();
  },

  async start_failures(t) {
    const { browser, url, figures } = t;
    // Whatever keeps the program from starting is said, with its reason;
    // the browser is named only when it is the cause.
    const NOT_THE_BROWSER = /^Il programma non può partire\.\n/;
    const FAILURES = [
      ['the script cannot be loaded', (p) => p.route('**/nusteligon.js', (r) => r.abort()),
       /Motivo: il file nusteligon\.js non si può caricare\./, NOT_THE_BROWSER],
      ['the WebAssembly cannot be fetched', (p) => p.route('**/nusteligon.wasm', (r) => r.abort()),
       /Motivo: nusteligon\.wasm non si può caricare/, NOT_THE_BROWSER],
      ['the WebAssembly is missing (HTTP 404)',
       (p) => p.route('**/nusteligon.wasm', (r) => r.fulfill({ status: 404, body: '' })),
       /Motivo: nusteligon\.wasm non si può caricare \(nusteligon\.wasm: HTTP 404\)/, NOT_THE_BROWSER],
      ['the browser has no WebAssembly', (p) => p.addInitScript(() => { delete window.WebAssembly; }),
       /Motivo: questo browser non esegue WebAssembly\./, /^Il programma non può partire in questo browser\./],
    ];
    for (const [what, arrange, reason, heading] of FAILURES) {
      const failing = await browser.newPage();
      await arrange(failing);
      await failing.goto(url);
      await failing.waitForFunction(() => window.nusteligon.failed, null, { timeout: 30000 });
      const report = await failing.textContent('#report');
      assert.match(report, heading, what);
      assert.match(report, reason, what);
      assert.equal(await failing.isVisible('#report'), true, what);
      assert.equal(await failing.isVisible('#loading'), false, what);
      await checkAxe(failing, `the failure report (${what})`, figures);
      await failing.close();
    }

    // With JavaScript off the page says it needs it, readable: below the
    // loading line, not written over it.
    const noScript = await browser.newContext({ javaScriptEnabled: false });
    const still = await noScript.newPage();
    await still.goto(url);
    const line = await still.locator('#loading').boundingBox();
    const needs = await still.locator('noscript p').boundingBox();
    assert.ok(line && needs, 'the loading line and the JavaScript line are both shown');
    assert.match(await still.textContent('noscript p'), /ha bisogno di JavaScript/);
    assert.ok(needs.y >= line.y + line.height,
              `the JavaScript line (${JSON.stringify(needs)}) is written over the loading line ` +
              `(${JSON.stringify(line)})`);
    await noScript.close();
  },

  // Served under the Content-Security-Policy many web hosts send: no script
  // or style written inside the page, so nothing is refused and the program
  // runs. Under one that refuses WebAssembly too, the page says why.
  async strict_policy(t) {
    const { browser, url } = t;
    const served = async (policy) => {
      const p = await browser.newPage();
      const refused = [];
      p.on('console', (m) => { if (/Content.Security.Policy/i.test(m.text())) refused.push(m.text()); });
      await p.route((u) => /^\/(index\.html)?$/.test(new URL(u).pathname), async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': policy } });
      });
      await p.goto(url);
      return { p, refused };
    };
    const common = await served("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'");
    await common.p.waitForFunction(() => window.nusteligon.frames > 3 || window.nusteligon.failed, null,
                                   { timeout: 30000 });
    assert.equal(await common.p.evaluate(() => window.nusteligon.failed), null);
    assert.deepEqual(common.refused, [], 'nothing refused');
    await common.p.close();
    const strict = await served("default-src 'self'; script-src 'self'; style-src 'self'");
    await strict.p.waitForFunction(() => window.nusteligon.failed, null, { timeout: 30000 });
    const report = await strict.p.textContent('#report');
    assert.match(report, /^Il programma non può partire\./);
    assert.match(report, /Motivo: la Content-Security-Policy del sito \(script-src\) vieta di eseguire WebAssembly/);
    await strict.p.close();
  },

  async single_file_link(t) {
    const { browser, url } = t;
    // The site hands out its one-file version, linked from the page.
    const served = await fetch(url + 'nusteligon.html');
    assert.equal(served.status, 200);
    assert.ok(Buffer.from(await served.arrayBuffer()).equals(fs.readFileSync(singleFile)),
              'the site serves the one-file page');
    {
      const linkPage = await browser.newPage();
      await linkPage.addInitScript(stubAudio);
      await linkPage.goto(url);
      await waitForStart(linkPage);
      assert.equal(await linkPage.getAttribute('#single-file-link', 'href'), 'nusteligon.html');
      assert.match(await linkPage.getAttribute('#single-file-link', 'aria-label'), /Scarica la versione in un solo file/);
      const [download] = await Promise.all([linkPage.waitForEvent('download'),
                                            linkPage.click('#single-file-link')]);
      assert.equal(download.suggestedFilename(), 'nusteligon.html');
      await linkPage.close();
    }
  },

  // The manifest, the icons, and the size of every file the site serves.
  async site_files(t) {
    const { figures } = t;
    // Installable: the manifest and its icons, drawn by the program.
    const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color);
    assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.purpose]),
                     [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
    for (const icon of manifest.icons) {
      assert.deepEqual(pngSize(path.join(siteDir, icon.src)), icon.sizes.split('x').map(Number));
    }
    assert.deepEqual(pngSize(path.join(siteDir, 'favicon-32.png')), [32, 32]);
    // What a search engine shows under the name.
    assert.match(fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8'),
                 /<meta name="description" content="[^"]{20,}">/);
    const siteFiles = fs.readdirSync(siteDir).sort();
    const site = siteFiles.map((f) => sizeOf(path.join(siteDir, f)))
      .reduce((a, b) => ({ plain: a.plain + b.plain, gzip: a.gzip + b.gzip }), { plain: 0, gzip: 0 });
    for (const f of siteFiles) figures.push(sizeLine(`site/${f}`, sizeOf(path.join(siteDir, f))));
    figures.push(sizeLine(`the site (${siteFiles.length} files)`, site));
    figures.push(sizeLine('nusteligon.html', sizeOf(singleFile)));
  },

  // A first visit fetches each of the site's files once: the service
  // worker keeps what the page has loaded, or is loading at that moment,
  // instead of fetching it again. Counted by the server, until the worker
  // has taken the page over.
  async first_visit(t) {
    const { browser } = t;
    const copy = path.join(workDir, 'first-visit-site');
    fs.rmSync(copy, { recursive: true, force: true });
    fs.cpSync(siteDir, copy, { recursive: true });
    const own = await startServer(copy);
    const asked = [];
    own.server.stderr.on('data', (chunk) => {
      for (const m of String(chunk).matchAll(/"GET (\S+) HTTP/g)) asked.push(m[1]);
    });
    const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
    const visit = await context.newPage();
    await visit.addInitScript(stubAudio);
    await visit.goto(own.url);
    await waitForStart(visit);
    await visit.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await visit.waitForTimeout(1000);
    await context.close();
    own.server.kill();
    const kept = JSON.parse(/const FILES = (\{[^}]*\});/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1]);
    const expected = [...Object.keys(kept).map((f) => (f === './' ? '/' : '/' + f)), '/sw.js'].sort();
    assert.deepEqual([...asked].sort(), expected, `each file once: ${asked.join(', ')}`);
  },

  async offline_and_new_builds(t) {
    const { browser, figures } = t;
    const sale = replayKeys('sale', [...END_PRESENTATION, ...SALE]);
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

    // The first visit's page came from the network, not from a kept build:
    // the worker's arrival is no news to it.
    assert.equal(await visit.evaluate(() => window.nusteligon.updateOffered), false);
    // From now on the page starts from the kept files.
    await visit.reload();
    await waitForStart(visit);
    assert.equal(await visit.evaluate(() => window.nusteligon.updateOffered), false,
                 'no notice while the kept build is the newest');

    // A new build (here: the page changed, and the packaging step run again)
    // is a new cache name. The next load starts from the kept old build, and
    // the page says at once that a new one is there, with an "Aggiorna"
    // button; a sale under way goes on until the user presses it.
    let published = 0;
    const web = path.join(__dirname, '..', '..', '..', 'platform', 'web');
    const source = path.join(workDir, 'changed-page.html');
    fs.copyFileSync(path.join(web, 'index.html'), source);
    const publish = (mark) => {
      fs.appendFileSync(source, `<!-- ${mark} -->\n`);
      const repack = childProcess.spawnSync('python3', [
        path.join(web, 'package_site.py'), source, copy,
        path.join(buildDir, 'single', 'nusteligon.js'), path.join(workDir, 'repacked.html')],
        { encoding: 'utf8' });
      assert.equal(repack.status, 0, repack.stderr);
      // The test server tells a changed file by its modification time in
      // whole seconds, and the browser asks it whether sw.js changed since:
      // the new build is dated later, as a real one would be.
      const later = new Date(Date.now() + 5000 * ++published);
      for (const f of ['index.html', 'sw.js', 'manifest.webmanifest', 'nusteligon.html']) {
        fs.utimesSync(path.join(copy, f), later, later);
      }
      return cacheName();
    };
    const newVersion = publish('a new build');
    assert.notEqual(newVersion, version);
    const reloadedAt = Date.now();
    await visit.reload();
    await waitForStart(visit);
    await visit.evaluate(() => { window.__sameDocument = true; });
    await pressAll(visit, [...END_PRESENTATION, ...SALE.slice(0, 6)]);
    await visit.waitForSelector('#update-button', { state: 'visible', timeout: 30000 });
    const noticeMs = Date.now() - reloadedAt;
    assert.match(await visit.textContent('#update-button'), /Aggiorna/);
    await pressAll(visit, SALE.slice(6));
    await waitForKeysShown(visit, END_PRESENTATION.length + SALE.length);
    await visit.waitForFunction((v) => caches.keys().then((k) => k.join() === v), newVersion);
    await visit.waitForTimeout(1000);
    assert.equal(await visit.evaluate(() => window.__sameDocument), true,
                 'no reload behind the user\'s back');
    compareWithReplay('during-update', await readPicture(visit), sale);
    await visit.screenshot({ path: path.join(workDir, 'update-notice.png') });
    await checkNoticeClear(visit, 'desk 1280x960');
    await checkAxe(visit, 'the work screen with the update notice', figures);
    // The button brings the new build.
    await Promise.all([visit.waitForNavigation(), visit.click('#update-button')]);
    await waitForStart(visit);
    assert.match(await pageComments(visit), /a new build/);
    assert.equal(await visit.evaluate(() => window.nusteligon.updateOffered), false);
    figures.push(`update notice shown ${noticeMs} ms after the reload that found the new build`);
    own.server.kill();
    await offline.setOffline(true);
    await visit.reload();
    await waitForStart(visit);
    await runSale(visit, 'offline');
    // «Scarica» gives the one-file page from the kept files too.
    const [download] = await Promise.all([visit.waitForEvent('download'),
                                          visit.click('#single-file-link')]);
    assert.equal(await download.failure(), null, 'the one-file page downloads offline');
    assert.ok(fs.readFileSync(await download.path()).equals(fs.readFileSync(path.join(copy, 'nusteligon.html'))),
              'the download offline is the kept build\'s one-file page');
    // The server comes back with a newer build: the next load asks for it
    // and says so.
    const back = await startServer(copy, own.port);
    await offline.setOffline(false);
    const thirdVersion = publish('a third build');
    const backAt = Date.now();
    await visit.reload();
    await waitForStart(visit);
    await visit.waitForSelector('#update-button', { state: 'visible', timeout: 30000 });
    figures.push(`update notice shown ${Date.now() - backAt} ms after a reload once the server ` +
                 'came back with a newer build');
    await Promise.all([visit.waitForNavigation(), visit.click('#update-button')]);
    await waitForStart(visit);
    assert.match(await pageComments(visit), /a third build/);
    assert.deepEqual(await visit.evaluate(() => caches.keys()), [thirdVersion]);
    back.server.kill();
    await offline.close();
  },
};
for (const [name, size] of Object.entries(SIZES)) STEPS[name] = (t) => checkOneSize(t, size);

async function main() {
  const run = Object.hasOwn(STEPS, stepName) ? STEPS[stepName] : null;
  if (!run) {
    console.error(`usage: node browser_test.cjs BUILD_DIR REPLAY WORK_DIR STEP, STEP one of: ` +
                  Object.keys(STEPS).join(' '));
    process.exit(2);
  }
  const { url } = await startServer();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: findOnPath('chromium'), args });
  const figures = [];
  const pageErrors = [];
  const t = {
    browser, url, figures,
    // A page of a desk's size with the program started on the site; what
    // its scripts throw fails the step.
    async openDesk() {
      const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
      const errors = [];
      pageErrors.push(errors);
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.addInitScript(stubAudio);
      await page.goto(url);
      await waitForStart(page);
      return { page, errors };
    },
  };
  try {
    await run(t);
    for (const errors of pageErrors) assert.deepEqual(errors, []);
    for (const line of figures) console.log(line);
  } finally {
    await browser.close();
    for (const started of servers) started.kill();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
