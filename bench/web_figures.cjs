// Figures of the browser build in Debian's chromium, for one or more built
// sites side by side (an older build's and this one's), medians of RUNS runs
// (default 3), each beside a floor measured the same way in the same run:
//   - a first visit: requests and bytes the server sent until the service
//     worker is active (so its own fetches count), and the time to the first
//     frame;
//   - the idle work screen: the main thread's busy share over 5 s, against
//     a bare page putting a whole 640 x 480 picture on a canvas 60 times a
//     second;
//   - key to frame: from the key's event to the display refresh that shows
//     its frame (the paint itself when it is made inside the browser's frame
//     callback, else the next frame callback after it), against a bare page
//     that paints in the first frame callback after each key.
// The server is this script's own: it sends what python3 -m http.server
// sends (Last-Modified, no Cache-Control), and counts.
//   node bench/web_figures.cjs [--runs N] NAME=SITE_DIR [NAME=SITE_DIR...]
//   node bench/web_figures.cjs before=/tmp/old/build/web/site after=build/web/site
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const web = path.join(__dirname, '..', 'tests', 'platform', 'web');
const { chromium } = require(path.join(web, 'node_modules', 'playwright-core'));
const { mainThreadMeter } = require(path.join(web, 'common.cjs'));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

function serve(dir) {
  const counts = { requests: 0, bytes: 0, files: [] };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    counts.requests += 1;
    let stat;
    try {
      stat = fs.statSync(file);
    } catch (e) {
      res.writeHead(404);
      res.end();
      return;
    }
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const since = req.headers['if-modified-since'];
    if (since && new Date(since) >= modified) {
      res.writeHead(304);
      res.end();
      counts.files.push(`${name} 304`);
      return;
    }
    const body = fs.readFileSync(file);
    counts.bytes += body.length;
    counts.files.push(`${name} ${body.length}`);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length, 'Last-Modified': modified.toUTCString() });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, counts, url: `http://127.0.0.1:${server.address().port}/` })));
}

// In every page: the time of each key's event, and whether the page is
// inside a frame callback (where a paint shows in that very refresh).
function instrument() {
  window.__keys = [];
  window.__shown = [];
  window.__inFrame = false;
  window.addEventListener('keydown', () => window.__keys.push(performance.now()), true);
  const raf = window.requestAnimationFrame.bind(window);
  window.__raf = raf;
  // Put in only for the keys, so that the idle figure is the page's own.
  window.__watchFrames = () => {
    window.requestAnimationFrame = (cb) => raf((t) => {
      window.__inFrame = true;
      try {
        cb(t);
      } finally {
        window.__inFrame = false;
      }
    });
  };
  // The program's page: each frame that shows newly taken keys.
  const hook = () => {
    const page = window.nusteligon;
    if (!page || !page.paint) return setTimeout(hook, 5);
    const paint = page.paint;
    let seen = 0;
    page.paint = function (image, x, y, w, h, keysTaken) {
      paint.apply(this, arguments);
      if (keysTaken <= seen) return;
      const first = seen + 1;
      seen = keysTaken;
      const note = () => { for (let k = first; k <= keysTaken; ++k) window.__shown[k - 1] = performance.now(); };
      if (window.__inFrame) note(); else raf(note);
    };
  };
  hook();
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function busy(page, ms) {
  const get = await mainThreadMeter(page);
  const a = await get();
  await page.waitForTimeout(ms);
  const b = await get();
  return (b.task - a.task) / (b.t - a.t);
}

const KEYS = ['1', '2', '5', '0', 'Backspace', 'Backspace', 'Backspace', 'Backspace'];

async function typeTimed(page, count) {
  await page.evaluate(() => window.__watchFrames());
  const before = await page.evaluate(() => window.__keys.length);
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(KEYS[i % KEYS.length]);
    await page.waitForTimeout(150);
  }
  await page.waitForTimeout(300);
  return page.evaluate((n) => window.__keys.slice(n).map((t, i) => window.__shown[n + i] - t), before);
}

async function measureSite(browser, site) {
  const { server, counts, url } = await serve(site);
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  const page = await context.newPage();
  await page.addInitScript(instrument);
  await page.goto(url);
  await page.waitForFunction(() => window.nusteligon && window.nusteligon.ready, null, { timeout: 30000 });
  const firstFrameMs = await page.evaluate(() => window.nusteligon.firstFrameMs);
  await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => r.active &&
                             r.active.state === 'activated'), null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const visit = { requests: counts.requests, bytes: counts.bytes, files: [...counts.files] };
  // The work screen, then idle.
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.nusteligon.keysTaken >= 1);
  await page.waitForTimeout(1000);
  const frames0 = await page.evaluate(() => window.nusteligon.frames);
  const idle = await busy(page, 5000);
  const fps = (await page.evaluate(() => window.nusteligon.frames) - frames0) / 5;
  const latency = (await typeTimed(page, 16)).filter((v) => Number.isFinite(v));
  await context.close();
  server.close();
  return { firstFrameMs, visit, idle, fps, latency };
}

async function measureFloor(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  const page = await context.newPage();
  await page.setContent('<canvas width="640" height="480" style="width:1280px"></canvas>');
  await page.evaluate(instrument);
  await page.evaluate(() => {
    const ctx = document.querySelector('canvas').getContext('2d', { alpha: false });
    const image = new ImageData(640, 480);
    let n = 0, stop = false;
    const tick = () => {
      image.data[(n++ % 307200) * 4] = n & 255;
      ctx.putImageData(image, 0, 0);
      if (!stop) setTimeout(tick, 1000 / 60);
    };
    tick();
    window.__stopIdle = () => { stop = true; };
  });
  const idle = await busy(page, 5000);
  // For key to frame, a page that animates as the program does, painting
  // in every frame callback; a key's frame is the next one.
  await page.evaluate(() => {
    window.__stopIdle();
    const ctx = document.querySelector('canvas').getContext('2d', { alpha: false });
    const image = new ImageData(640, 480);
    let shown = 0;
    const frame = () => {
      const keys = window.__keys.length;
      image.data[(keys % 307200) * 4] = 255;
      ctx.putImageData(image, 0, 0);
      for (; shown < keys; ++shown) window.__shown[shown] = performance.now();
      window.__raf(frame);
    };
    window.__raf(frame);
  });
  const latency = (await typeTimed(page, 16)).filter((v) => Number.isFinite(v));
  await context.close();
  return { idle, latency };
}

async function main() {
  const args = process.argv.slice(2);
  let runs = 3;
  if (args[0] === '--runs') { runs = Number(args[1]); args.splice(0, 2); }
  const sites = args.map((a) => { const i = a.indexOf('='); return { name: a.slice(0, i), dir: a.slice(i + 1) }; });
  if (!sites.length) throw new Error('usage: web_figures.cjs [--runs N] NAME=SITE_DIR...');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                          args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
  const results = Object.fromEntries([...sites.map((s) => [s.name, []]), ['floor', []]]);
  try {
    for (let run = 0; run < runs; ++run) {
      // A different order each run, so that none always goes first.
      const order = [...sites.map((s) => s.name), 'floor'];
      for (let i = 0; i < run % order.length; ++i) order.push(order.shift());
      for (const name of order) {
        const site = sites.find((s) => s.name === name);
        results[name].push(site ? await measureSite(browser, site.dir) : await measureFloor(browser));
      }
    }
  } finally {
    await browser.close();
  }
  const floorIdle = median(results.floor.map((r) => r.idle));
  const floorKey = median(results.floor.flatMap((r) => r.latency));
  console.log(`runs: ${runs}; medians; floor: idle ${(100 * floorIdle).toFixed(1)}% busy, ` +
              `key to frame ${floorKey.toFixed(1)} ms`);
  console.log(['', 'requests', 'bytes', 'first frame ms', 'idle busy %', 'idle/floor',
               'idle frames/s', 'key→frame ms', 'key/floor'].map((c, i) => i ? c.padStart(14) : c.padEnd(10)).join(''));
  for (const { name } of sites) {
    const r = results[name];
    const idle = median(r.map((x) => x.idle));
    const key = median(r.flatMap((x) => x.latency));
    console.log([name, median(r.map((x) => x.visit.requests)), median(r.map((x) => x.visit.bytes)),
                 median(r.map((x) => x.firstFrameMs)).toFixed(1), (100 * idle).toFixed(2),
                 (idle / floorIdle).toFixed(2), median(r.map((x) => x.fps)).toFixed(1), key.toFixed(1), (key / floorKey).toFixed(2)]
      .map((c, i) => i ? String(c).padStart(14) : String(c).padEnd(10)).join(''));
  }
  for (const { name } of sites) {
    console.log(`${name}, first visit's requests: ${results[name][0].visit.files.join(', ')}`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
