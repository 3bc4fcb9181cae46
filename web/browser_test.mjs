// The browser test of the web build: the page in headless Chromium (driven by
// puppeteer-core), served from the build folder on 127.0.0.1.
//   node web/browser_test.mjs BUILD_WEB_DIR DESKTOP_SHOT.png [--measure]
// Checks: the page draws the same first frame as the desktop build; a click closes and
// opens a panel; a drag moves the player; 60 s of --autoplay play through the page; a
// reload brings the save back; damaged browser storage is moved aside like a damaged
// store; a second tab is refused; sound plays after the first click; a browser without
// WebGL2 is told so. With --measure it also prints the figures
// (download size, time to first frame, frames per second).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(process.env.FTS_PUPPETEER || 'puppeteer-core');

const [buildDir, desktopShot] = process.argv.slice(2);
const measure = process.argv.includes('--measure');
const WIDTH = 540, HEIGHT = 960;  // the desktop screenshot's size

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- a static server for the build folder -------------------------------------------
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const served = {bytes: 0, gzipBytes: 0};
const server = http.createServer((req, res) => {
  const name = path.basename(decodeURIComponent(new URL(req.url, 'http://host').pathname));
  if (name === 'blank.html') {  // a page of the same origin without the game
    res.writeHead(200, {'Content-Type': 'text/html'});
    res.end('<!doctype html><title>blank</title>');
    return;
  }
  const file = path.join(buildDir, name);
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    served.bytes += data.length;
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/farmtoshelf.html`;

// ---- the browser ----------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'farmtoshelf-browser-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${WIDTH},${HEIGHT}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
const browser = await puppeteer.launch({executablePath: process.env.FTS_CHROMIUM || '/usr/bin/chromium',
                                        headless: 'new', userDataDir: profile, args});
const pageErrors = [];

async function openPage(query = '') {
  const page = await browser.newPage();
  await page.setViewport({width: WIDTH, height: HEIGHT, deviceScaleFactor: 1});
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.log = log;
  await page.goto(base + query);
  return page;
}
async function waitState(page, states, timeout = 90000) {
  await page.waitForFunction((s) => s.includes(Module.ftsState), {timeout}, states);
  return page.evaluate(() => Module.ftsState);
}
async function framesPerSecond(page, seconds) {
  const f0 = await page.evaluate(() => Module.ftsFrames);
  await sleep(seconds * 1000);
  return (await page.evaluate(() => Module.ftsFrames) - f0) / seconds;
}
// The mean difference (0-255) of two pictures over a region, computed in the page.
async function meanDifference(page, a, b, region = [0, 0, WIDTH, HEIGHT]) {
  return page.evaluate(async (a, b, region) => {
    async function pixels(src) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(region[0], region[1], region[2], region[3]).data;
    }
    const pa = await pixels(a), pb = await pixels(b);
    if (pa.length !== pb.length) return 255;
    let sum = 0, n = 0;
    for (let i = 0; i < pa.length; i += 4) {
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      n += 3;
    }
    return sum / n;
  }, a, b, region);
}
const shot = async (page) => (await page.screenshot({encoding: 'base64'}));
// The saved keys, as the game itself prints them (--print-save through the page).
async function savedKeys() {
  const page = await openPage('?print-save');
  await waitState(page, ['ended', 'failed']);
  await page.close();
  return page.log.join('\n');
}

try {
  // 1. The first frame: the page's --screenshot run draws the picture the desktop drew.
  {
    const page = await openPage('?screenshot=/first-frame.png');
    check(await waitState(page, ['ended', 'failed']) === 'ended' &&
              await page.evaluate(() => Module.FS.analyzePath('/first-frame.png').exists),
          'the page takes its screenshot');
    const desktop = fs.readFileSync(desktopShot).toString('base64');
    // What the game read back from its canvas, and what the page shows.
    const written = await page.evaluate(() => {
      const bytes = Module.FS.readFile('/first-frame.png');
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(text);
    });
    const shown = await shot(page);
    if (process.env.FTS_WEB_SHOTS) {
      fs.writeFileSync(path.join(process.env.FTS_WEB_SHOTS, 'page-written.png'), Buffer.from(written, 'base64'));
      fs.writeFileSync(path.join(process.env.FTS_WEB_SHOTS, 'page-shown.png'), Buffer.from(shown, 'base64'));
    }
    const diffWritten = await meanDifference(page, written, desktop);
    const diffShown = await meanDifference(page, shown, desktop);
    check(diffWritten < 1.0, `the page's first frame is the desktop's (mean difference ${diffWritten.toFixed(3)}/255)`);
    check(diffShown < 1.0, `the page shows that frame (mean difference ${diffShown.toFixed(3)}/255)`);
    await page.close();
  }

  if (process.env.FTS_WEB_ONLY_FIRST) throw new Error('stopped after the first frame');
  // 2. The game in a fresh browser: it starts, a click closes the sign-in calendar and
  // another opens it again, a drag moves the player.
  const started = Date.now();
  const page = await openPage();
  check(await waitState(page, ['running', 'failed', 'nowebgl', 'elsewhere']) === 'running', 'the game starts');
  const firstFrameMs = await page.evaluate(() => Module.ftsFirstFrameMs);
  await sleep(3000);  // the loading scene, then the calendar opens by itself
  const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const silentAtFirst = await soundState();
  const withCalendar = await shot(page);
  const CALENDAR = [40, 190, 460, 580];  // where the calendar's days are drawn
  await page.mouse.click(482, 208, {delay: 150});  // its close button (held a moment, as a finger is)
  await sleep(1200);
  const closed = await shot(page);
  check(await meanDifference(page, withCalendar, closed, CALENDAR) > 20, 'a click closes the sign-in calendar');
  // Headless Chromium lets any page play sound, so only the running sound is checked
  // here; a browser that waits for a gesture resumes the context on this first click.
  check(await soundState() === 'running', `the sound plays after the first click (${silentAtFirst}, then ${await soundState()})`);
  await page.mouse.click(45, 390, {delay: 150});  // "Sign In" on the side bar
  await sleep(1200);
  const reopened = await shot(page);
  check(await meanDifference(page, withCalendar, reopened, CALENDAR) < 8, 'a click opens the calendar again');
  // Day 1's reward, claimed, goes into the save (checked across a reload below).
  await page.mouse.click(120, 330, {delay: 150});
  await sleep(2500);
  const afterClaim = await shot(page);
  if (await meanDifference(page, withCalendar, afterClaim, CALENDAR) < 20) {
    await page.mouse.click(482, 208, {delay: 150});  // still open: closed by hand
    await sleep(1200);
  }

  const before = await shot(page);
  await sleep(1500);
  const still = await shot(page);
  await page.mouse.move(270, 700);
  await page.mouse.down();
  for (let i = 1; i <= 20; ++i) {
    await page.mouse.move(270, 700 - 6 * i);
    await sleep(40);
  }
  await sleep(1500);
  await page.mouse.up();
  await sleep(400);
  const moved = await shot(page);
  const idle = await meanDifference(page, before, still), drag = await meanDifference(page, before, moved);
  check(drag > 3 * idle + 2, `a drag moves the player (view changed ${drag.toFixed(2)} against ${idle.toFixed(2)} idle)`);

  // Touch: a finger drag steers the floating joystick too.
  const cdp = await page.target().createCDPSession();
  const touch = (type, y) => cdp.send('Input.dispatchTouchEvent',
                                       {type, touchPoints: type === 'touchEnd' ? [] : [{x: 270, y}]});
  const beforeTouch = await shot(page);
  await touch('touchStart', 700);
  for (let i = 1; i <= 20; ++i) {
    await touch('touchMove', 700 + 6 * i);
    await sleep(40);
  }
  await sleep(1500);
  await touch('touchEnd', 820);
  await sleep(400);
  const touched = await meanDifference(page, beforeTouch, await shot(page));
  check(touched > 3 * idle + 2, `a finger drag moves the player (view changed ${touched.toFixed(2)})`);

  // 3. A second tab on the same save is refused while the first plays.
  {
    const second = await openPage();
    const state = await waitState(second, ['running', 'elsewhere', 'failed']);
    const text = await second.evaluate(() => document.getElementById('notice').innerText);
    check(state === 'elsewhere' && /open in another tab/.test(text), 'a second tab says the game is open elsewhere');
    check(await second.evaluate(() => !Module.calledRun && Module.ftsFrames === 0), 'the second tab plays nothing');
    await second.close();
  }

  if (measure) {
    const fps = await framesPerSecond(page, 10);
    console.log(`figure: ${fps.toFixed(1)} frames per second (headless Chromium, SwiftShader, 540x960)`);
    console.log(`figure: first frame ${(firstFrameMs / 1000).toFixed(2)} s after the page's start ` +
                `(${((Date.now() - started) / 1000).toFixed(1)} s wall)`);
  }

  // 4. The save across a reload: what the game saved comes back in the next page.
  await sleep(1500);  // the write-back runs a moment after each frame
  await page.close();
  const signIn = (keys) => (/^signInData\s.*$/m.exec(keys) || [''])[0];
  const saved = signIn(await savedKeys());
  check(/"signInCount":1\b/.test(saved), `the claimed reward is in the save (${saved})`);
  {
    const again = await openPage();
    check(await waitState(again, ['running', 'failed', 'elsewhere']) === 'running', 'the game starts again');
    await sleep(2500);
    await again.close();
  }
  const reloaded = signIn(await savedKeys());
  check(saved !== '' && reloaded === saved, `a reload brings the save back (${reloaded})`);

  // 5. Damaged browser storage: the stored store is not a database. As on the desktop
  // it is moved aside (kept) and the game starts on a fresh store.
  {
    const blank = await browser.newPage();
    await blank.goto(base.replace('farmtoshelf.html', 'blank.html'));
    await blank.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        const files = tx.objectStore('FILE_DATA');
        files.put({timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode('not a database at all')},
                  '/save/prefs.sqlite');
        files.delete('/save/prefs.sqlite-wal');
        files.delete('/save/prefs.sqlite-shm');
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }));
    await blank.close();
    const next = await openPage();
    const state = await waitState(next, ['running', 'failed']);
    await sleep(1000);
    const aside = await next.evaluate(() => Module.FS.readdir('/save').filter((n) => n.includes('.damaged-')));
    const told = next.log.some((line) => /damaged|moved aside|not a database/i.test(line));
    check(state === 'running' && aside.length > 0 && told,
          `damaged browser storage is moved aside and said so (${aside.join(', ')})`);
    await next.close();
  }

  // 6. 60 s of the built-in player through the page.
  {
    const page = await openPage('?autoplay&seconds=60');
    check(await waitState(page, ['running', 'failed']) === 'running', 'the autoplay starts');
    await page.waitForFunction(() => Module.ftsState !== 'running', {timeout: 240000}).catch(() => {});
    const state = await page.evaluate(() => Module.ftsState);
    const frames = await page.evaluate(() => Module.ftsFrames);
    check(state === 'ended' && frames > 600, `60 s of autoplay play through (${state}, ${frames} frames)`);
    if (measure) console.log(`figure: autoplay ran ${frames} frames in its 60 s`);
    await page.close();
  }
  // 7. A browser without WebGL2 gets a clear message, and the game does not start.
  {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(base);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ftsState === 'nowebgl', {timeout: 30000})
        .catch(() => {});
    const text = await page.evaluate(() => document.getElementById('notice').innerText);
    check(/needs WebGL2/.test(text) && await page.evaluate(() => !Module.calledRun),
          'without WebGL2 the page says so and starts nothing');
    await page.close();
  }
  check(pageErrors.length === 0, `no errors in the pages${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);

  if (measure) {
    let total = 0, gz = 0;
    for (const f of ['farmtoshelf.html', 'farmtoshelf.js', 'farmtoshelf.wasm', 'farmtoshelf.data']) {
      const data = fs.readFileSync(path.join(buildDir, f));
      total += data.length;
      gz += zlib.gzipSync(data, {level: 9}).length;
    }
    console.log(`figure: download ${(total / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzip-compressed`);
  }
} catch (e) {
  check(false, `the test ran to its end (${e.message})`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: all passed');
process.exit(failures.length ? 1 : 0);
