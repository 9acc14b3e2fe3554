// What the browser tests in every engine share: the picture's size, the part
// of it that is not compared, the sale they type, the keypad's buttons, how
// keys are paced, the replay tool's picture of the same keys, and the site
// served on this machine; and, for chromium's runs and the figures' bench,
// how busy a page's main thread is.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const WIDTH = 640;
const HEIGHT = 480;

// The maker's address flashes in a colour drawn afresh on every pass of the
// work screen, and the browser makes a different number of passes than the
// replay: row 34, columns 51 to 68, is not compared.
const FLASHING = { x0: 50 * 8, x1: 68 * 8, y0: 33 * 8, y1: 34 * 8 };

function inFlashingAddress(x, y) {
  return x >= FLASHING.x0 && x < FLASHING.x1 && y >= FLASHING.y0 && y < FLASHING.y1;
}

// Each key as the keyboard names it (the KeyboardEvent key value, as
// Playwright and puppeteer take it), and as the replay script and the
// keypad's data-key write it.
const digits = (s) => s.split('').map((k) => [k, k]);
const SALE = [
  ...digits('1250'), ['ArrowDown', '{DOWN}'], ...digits('2000'), ['ArrowDown', '{DOWN}'],
  ['ArrowRight', '{RIGHT}'], ...digits('5000'), ['ArrowUp', '{UP}'], ['ArrowLeft', '{LEFT}'],
];

// The page's keypad button of a key, by the key's replay token.
const keypadKey = (token) => `#keypad button[data-key="${token}"]`;

// The program keeps 15 keys of type-ahead, as the PC did: keys go in groups,
// each taken by the program before the next is sent, as typing would be.
const TYPE_AHEAD_GROUP = 8;

// Sends keys with send(key), `sent` keys after the program started; after
// each group, waits with waitTaken(n) until the program has taken n keys.
// Returns how many keys have been sent since the start.
async function sendInGroups(keys, send, waitTaken, sent = 0) {
  for (const key of keys) {
    await send(key);
    if (++sent % TYPE_AHEAD_GROUP === 0) await waitTaken(sent);
  }
  return sent;
}

// Runs the replay tool on keys (as in SALE) from a script named `name` in
// workDir, with a {raw} capture after them and then the commands in `more`.
// Returns the capture (640 x 480 RGB, rows from the top) and what the tool
// wrote on its standard output.
function runReplay(replay, workDir, name, keys, more = '') {
  const tokens = keys.map((k) => k[1]).join('');
  const raw = path.join(workDir, `${name}.rgb`);
  const script = path.join(workDir, `${name}.script`);
  fs.writeFileSync(script, `${tokens}{raw ${raw}}${more}`);
  const result = childProcess.spawnSync(replay, [script], { encoding: 'utf8' });
  assert.equal(result.status, 0, `replay ${name} (${tokens}): ${result.stderr}`);
  const rgb = fs.readFileSync(raw);
  assert.equal(rgb.length, WIDTH * HEIGHT * 3, `${name}: the replay's capture is 640 x 480 RGB`);
  return { rgb, stdout: result.stdout };
}

// The page's picture (640 x 480 RGBA, opaque) against the replay's capture
// of the same keys (RGB), pixel for pixel, the flashing address aside. A
// picture that differs is written to dumpFile, to be looked at.
function comparePicture(label, rgba, rgb, dumpFile) {
  assert.equal(rgba.length, WIDTH * HEIGHT * 4, `${label}: the page's picture is 640 x 480 RGBA`);
  let differing = 0;
  let first = null;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (inFlashingAddress(x, y)) continue;
      const i = y * WIDTH + x;
      if (rgba[i * 4] !== rgb[i * 3] || rgba[i * 4 + 1] !== rgb[i * 3 + 1] ||
          rgba[i * 4 + 2] !== rgb[i * 3 + 2] || rgba[i * 4 + 3] !== 255) {
        ++differing;
        if (!first) first = { x, y };
      }
    }
  }
  if (differing) fs.writeFileSync(dumpFile, rgba);
  assert.equal(differing, 0,
               `${label}: ${differing} pixels differ from the replay, first at ${JSON.stringify(first)}`);
}

// The site, served from dir on 127.0.0.1 at port (0: one the system picks).
// The server is added to `started` as soon as it runs, so that a caller can
// stop every server it started even when a start fails halfway.
function startServer(dir, port = 0, started = []) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(
      'python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    started.push(server);
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`no server: ${seen}`)), 20000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolve({ server, port: Number(m[1]), url: `http://127.0.0.1:${m[1]}/` });
      }
    });
    server.on('exit', (code) => reject(new Error(`server ended with ${code}: ${seen}`)));
  });
}

// A reader of the page's main-thread figures (chromium's DevTools
// protocol): each call gives the time its tasks and its scripts have taken
// so far and the time now, all in seconds, so that two readings give how
// busy the page was between them.
async function mainThreadMeter(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration'), t: get('Timestamp') };
  };
}

// Run in the page: a paste of text into the keys' field, as the browser
// hands one to the page (its clipboard is the user's, not the test's).
// Firefox makes a made-up event's clipboard data afresh, from its own
// dataType and data; the others take the one given.
function pasteText(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', {
    clipboardData: data, dataType: 'text/plain', data: text, bubbles: true, cancelable: true }));
}

module.exports = { WIDTH, HEIGHT, FLASHING, inFlashingAddress, SALE, keypadKey, sendInGroups,
                   runReplay, comparePicture, startServer, mainThreadMeter, pasteText };
