// The browser build in the engines other than Chromium: Firefox (Debian's
// firefox-esr, driven over WebDriver BiDi by puppeteer-core) and WebKit
// (Debian's WebKitWebDriver with its MiniBrowser, driven by
// selenium-webdriver). In each: the served site and the single file opened
// from disk take a sale typed on the keyboard and one tapped on the keypad,
// each pixel-equal to the replay tool's picture of the same keys; and with
// the service worker in charge and the server gone, a reload starts the
// program and takes a sale.
// Usage: node engines_test.cjs firefox|webkit BUILD_DIR REPLAY WORK_DIR
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');

const [engine, buildDir, replay, workDir] = process.argv.slice(2);
const siteDir = path.join(buildDir, 'site');
const singleFile = path.resolve(buildDir, 'nusteligon.html');
fs.mkdirSync(workDir, { recursive: true });

const { SALE, keypadKey, sendInGroups, runReplay, comparePicture, startServer,
        pasteText } = require('./common.cjs');

// Any key ends the presentation; "x" means nothing on the work screen
// either, so the picture is the same if the presentation had already ended.
// The keypad has no such key: its 0 ends the presentation, which must then
// still be running (it runs for some seconds).
const TYPED = [['x', 'x'], ...SALE];
const TAPPED = [['0', '0'], ...SALE];

const KEYPAD_TOGGLE = '#keypad-toggle';

// The replay tool's picture after the keys: its {raw} capture, 640 x 480
// RGB bytes, rows from the top.
const replayCache = new Map();
function replayPicture(keys) {
  const script = keys.map((k) => k[1]).join('');
  if (!replayCache.has(script)) {
    replayCache.set(script, runReplay(replay, workDir, `replay-${replayCache.size}`, keys).rgb);
  }
  return replayCache.get(script);
}

function stopServer({ server }) {
  return new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.removeAllListeners('exit');
    server.on('exit', () => resolve());
    server.kill();
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Firefox over WebDriver BiDi. Puppeteer's own profile and preferences; the
// browser is Debian's, nothing is downloaded.
async function openFirefox() {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: { width: 1280, height: 960 },
  });
  const page = (await browser.pages())[0] || await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const version = await browser.version();
  return {
    version,
    // Uncaught errors of the page's scripts (WebDriver classic, WebKit's,
    // has no way to hear them).
    errors: () => errors,
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
    run: (fn, arg) => page.evaluate(fn, arg),
    press: (key) => page.keyboard.press(key),
    // A touch on the key, as a finger's.
    tap: (selector) => page.tap(selector),
    click: (selector) => page.click(selector),
    close: () => browser.close(),
  };
}

// WebKit: WebKitWebDriver on a free port of this machine, driving WebKitGTK's
// MiniBrowser on the display the runner started.
async function openWebKit() {
  const { WebDriver, Key, By } = require('selenium-webdriver');
  const { Executor, HttpClient } = require('selenium-webdriver/http');
  const port = await freePort();
  const driverLog = fs.openSync(path.join(workDir, 'webkitwebdriver.log'), 'w');
  const service = childProcess.spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                                     { stdio: ['ignore', driverLog, driverLog] });
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    const up = await fetch(`${url}/status`).then((r) => r.ok, () => false);
    if (up) break;
    assert.ok(i < 200 && service.exitCode === null, 'WebKitWebDriver did not start');
    await sleep(50);
  }
  let driver;
  try {
    driver = await WebDriver.createSession(new Executor(new HttpClient(url)), {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: process.env.NUS_MINIBROWSER,
        args: ['--automation', '--geometry=1280x960'],
      },
    });
  } catch (e) {
    service.kill();
    throw e;
  }
  const KEYS = { ArrowDown: Key.ARROW_DOWN, ArrowUp: Key.ARROW_UP, ArrowLeft: Key.ARROW_LEFT,
                 ArrowRight: Key.ARROW_RIGHT, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE };
  const caps = await driver.getCapabilities();
  return {
    version: `${caps.get('browserName')} ${caps.get('browserVersion')}`,
    goto: (u) => driver.get(u),
    reload: () => driver.navigate().refresh(),
    run: (fn, arg) => driver.executeScript(`return (${fn})(arguments[0]);`, arg),
    press: (key) => driver.actions({ async: true }).sendKeys(KEYS[key] || key).perform(),
    // WebKitWebDriver has no touch input: a click through the driver's
    // pointer, which the keypad takes as it takes a finger's tap.
    tap: (selector) => driver.findElement(By.css(selector)).click(),
    click: (selector) => driver.findElement(By.css(selector)).click(),
    close: async () => {
      try {
        await driver.quit();
      } finally {
        service.kill();
      }
    },
  };
}

// Asks the page until fn(arg) is true.
async function waitFor(browser, what, fn, arg, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await browser.run(fn, arg)) return;
    assert.ok(Date.now() < end, `${engine}: timed out waiting for ${what}`);
    await sleep(50);
  }
}

async function waitForStart(browser) {
  await waitFor(browser, 'the program to start',
                () => Boolean(window.nusteligon && (window.nusteligon.ready || window.nusteligon.failed)));
  const failed = await browser.run(() => window.nusteligon.failed);
  assert.equal(failed, null, `${engine}: the program did not start: ${failed}`);
}

async function keysTaken(browser) {
  return browser.run(() => window.nusteligon.keysTaken);
}

// The frame painted after the program has taken the n-th key shows its effect.
async function waitForKeys(browser, n) {
  await waitFor(browser, `key ${n} to be taken`, (count) => window.nusteligon.keysTaken >= count, n, 20000);
}

// The page's copy of the program's picture (layout-independent: the canvas
// may be drawn at any size).
async function readPicture(browser) {
  const picture = await browser.run(() => window.nusteligon.readPicture());
  // Base64 keeps the 1.2 MB of bytes small on the driver's wire; a plain
  // array of the bytes is taken as well.
  if (typeof picture === 'string') return Buffer.from(picture, 'base64');
  assert.ok(Array.isArray(picture), `${engine}: the page hands out its picture`);
  return Buffer.from(picture);
}

// A sale from a fresh start of the program, sent with send(browser, key),
// checked against the replay's picture of the same keys.
async function sale(browser, name, keys, send) {
  const before = await keysTaken(browser);
  assert.equal(before, 0, `${name}: a fresh program`);
  await sendInGroups(keys, (key) => send(browser, key), (n) => waitForKeys(browser, n));
  await waitForKeys(browser, keys.length);
  comparePicture(`${engine} ${name}`, await readPicture(browser), replayPicture(keys),
                 path.join(workDir, `${engine}-${name}.rgba`));
}

const typeKey = (browser, [key]) => browser.press(key);
const tapKey = (browser, [, token]) => browser.tap(keypadKey(token));

// Shows the keypad where the page starts with it hidden (a desk).
async function showKeypad(browser) {
  const selector = keypadKey('5');
  const visible = (s) => {
    const e = document.querySelector(s);
    return Boolean(e && e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden');
  };
  if (!(await browser.run(visible, selector))) await browser.click(KEYPAD_TOGGLE);
  await waitFor(browser, 'the keypad to show', visible, selector, 5000);
}

// Both sales on the page at url, each from a fresh load.
async function bothSales(browser, url, name) {
  await browser.goto(url);
  await waitForStart(browser);
  await sale(browser, `${name}-typed`, TYPED, typeKey);
  await browser.reload();
  await waitForStart(browser);
  await showKeypad(browser);
  await sale(browser, `${name}-tapped`, TAPPED, tapKey);
}

// Text that comes as input and not as key presses: inserted as an input
// method or dictation inserts it (what puppeteer's sendCharacter does, one
// character at a time), then pasted; then keys pressed, each still one key
// (a point, whose character the page leaves to the browser, too).
async function typedAsInput(browser, url) {
  await browser.goto(url);
  await waitForStart(browser);
  await browser.press('x');
  await waitForKeys(browser, 1);
  await browser.run((text) => document.execCommand('insertText', false, text), '1250');
  await waitForKeys(browser, 5);
  await browser.run(pasteText, '999');
  await waitForKeys(browser, 8);
  for (const key of ['7', '.', 'ArrowDown']) await browser.press(key);
  await waitForKeys(browser, 11);
  const keys = [['x', 'x'], ...'1250999'.split('').map((k) => ['', k]),
                ['7', '7'], ['.', '.'], ['ArrowDown', '{DOWN}']];
  comparePicture(`${engine} typed-as-input`, await readPicture(browser), replayPicture(keys),
                 path.join(workDir, `${engine}-typed-as-input.rgba`));
  assert.equal(await keysTaken(browser), keys.length, `${engine}: each key taken once`);
}

async function main() {
  const started = Date.now();
  const browser = engine === 'firefox' ? await openFirefox()
                : engine === 'webkit' ? await openWebKit()
                : assert.fail(`unknown engine ${engine}`);
  const site = await startServer(siteDir);
  try {
    console.log(`${engine}: ${browser.version}`);
    await bothSales(browser, site.url, 'site');
    await typedAsInput(browser, site.url);
    await bothSales(browser, 'file://' + singleFile, 'single-file');

    // Offline: once the service worker controls the page, the server goes
    // and a reload still starts the program, which takes a sale.
    await browser.goto(site.url);
    await waitForStart(browser);
    await waitFor(browser, 'the service worker to take the page',
                  () => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null));
    await stopServer(site);
    assert.equal(await fetch(site.url).then(() => 'answered', () => 'gone'), 'gone', 'the server is gone');
    await browser.reload();
    await waitForStart(browser);
    assert.equal(await browser.run(() => navigator.serviceWorker.controller !== null), true,
                 'the reload is served by the service worker');
    await sale(browser, 'offline-typed', TYPED, typeKey);
    // The one-file page «Scarica» hands on is kept too, whole.
    const kept = await browser.run(() => fetch('nusteligon.html').then(
      (r) => r.arrayBuffer().then((b) => [r.status, b.byteLength]), (e) => String(e)));
    assert.deepEqual(kept, [200, fs.statSync(path.join(siteDir, 'nusteligon.html')).size],
                     `${engine}: the one-file page offline`);
    if (browser.errors) assert.deepEqual(browser.errors(), [], `${engine}: errors on the page`);
  } finally {
    await browser.close();
    await stopServer(site);
  }
  console.log(`${engine}: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
