// The browser build played in headless Chromium: the page loads without a console error, level 1
// is won by taps (the tutorial, six items), the result shows, a reload opens on the home screen
// with the record kept in IndexedDB, a second tab is refused the record, and a page served without
// cross-origin isolation says what is wrong. The game runs on a fixed step (?fixed-dt), so waits
// are in game seconds; the wall-clock limits only end a run that hangs.
//
// Run by tools/web/test inside the toolchain chroot: PUPPETEER (the module's folder), CHROMIUM,
// WEB_DIR (build/web) and SHOTS (where screenshots go) come from there.
const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require(process.env.PUPPETEER);

const webDir = process.env.WEB_DIR;
const shots = process.env.SHOTS;
const hangLimitMs = Number(process.env.HANG_LIMIT_MS || 180000);
const began = Date.now();
// Progress on stderr as it happens (the reporter prints a test's lines when it ends).
const say = (what) => process.stderr.write(`[web test ${((Date.now() - began) / 1000).toFixed(1)} s] ${what}\n`);

function serve(extra) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), webDir, '0', ...extra],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (!m) return reject(new Error('serve.py said: ' + d));
      resolve({ url: m[0], stop: () => server.kill() });
    });
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qq-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                // WebGL on the CPU (SwiftShader): there is no GPU here.
                '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args });
  return { browser, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

// A page whose console errors and uncaught exceptions are collected.
async function open(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.goto(url);
  return page;
}

async function until(page, what, check) {
  say(`waiting for ${what}`);
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > hangLimitMs) {
      await page.screenshot({ path: path.join(shots, 'stuck.png') });
      throw new Error(`waited too long for ${what} (screenshot: stuck.png); console errors: ${page.errors.join(' | ')}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

const info = (page) => page.evaluate(() => (window.Module && Module._qq_screen_info
  ? JSON.parse(Module.UTF8ToString(Module._qq_screen_info())) : null));
const rect = (page, name) => page.evaluate((n) => {
  if (!window.Module || !Module._qq_object_rect || !Module.calledRun) return null;
  const where = Module.ccall('qq_object_rect', 'string', ['string'], [n]);
  return JSON.parse(where);
}, name);

// Frames at the page's fixed step (a pause of the game's clock, as under an advert, still counts).
const step = 0.0166667;
async function gameSeconds(page, seconds) {
  const from = (await until(page, 'the game', () => info(page))).frames;
  await until(page, `${seconds} game seconds`, async () => (await info(page)).frames >= from + seconds / step);
}

// Taps the middle of an object, in the page's CSS pixels: a finger on a touch page, else the mouse.
async function click(page, name) {
  const r = await until(page, name, () => rect(page, name));
  const s = await info(page);
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const x = box.left + (r.x + r.w / 2) * box.width / s.width;
  const y = box.top + (r.y + r.h / 2) * box.height / s.height;
  if (page.viewport().hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

const durable = (page) => until(page, 'the record in IndexedDB', () => page.evaluate(
  () => Module.qqStorage && Module.qqStorage.syncs > 0 && !Module.qqStorage.dirty && !Module.qqStorage.error));
const record = (page) => page.evaluate(() => {
  try { return Array.from(Module.FS.readFile('/data/PlayerData.txt')).join(','); } catch (e) { return null; }
});

// The phone is touched with a finger, the tablet clicked with a mouse.
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const tablet = { width: 820, height: 1180, deviceScaleFactor: 1 };

test('the browser build', async (t) => {
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve([]);
  const { browser, close } = await launch();
  t.after(async () => { await close(); server.stop(); });
  const start = server.url + 'index.html?fixed-dt=' + step + '&locale=en-US';

  await t.test('level 1 is won by finger taps, a reload opens on the home screen with the record, a second tab is refused', async () => {
    const page = await open(browser, start, phone);
    await until(page, 'the tutorial', () => rect(page, 'btnStep2'));
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'phone-1-tutorial.png') });
    await click(page, 'btnStep2');
    await gameSeconds(page, 0.8);
    for (let i = 0; i < 6; ++i) {
      await click(page, `trsItemInFindGrid/#${i}`);
      await gameSeconds(page, i === 5 ? 2.5 : 1.6);
    }
    await until(page, 'the result screen', () => rect(page, 'trsSuccess/btnNext'));
    await page.screenshot({ path: path.join(shots, 'phone-2-result.png') });
    await durable(page);
    const kept = await record(page);
    assert.ok(kept, 'a record was written');
    assert.deepStrictEqual(page.errors, []);

    await page.reload();
    await until(page, 'the home screen', () => rect(page, 'btnStart'));
    assert.strictEqual(await rect(page, 'btnStep2'), null, 'no tutorial: the player is not new');
    assert.strictEqual(await record(page), kept, 'the record read back from IndexedDB is the one saved');
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'phone-3-home.png') });


    // A second tab on the same origin is refused the record, and the first plays on.
    say('opening a second tab');
    const second = await open(browser, start, phone);
    const said = await until(second, 'the second tab\'s message', () => second.evaluate(() => window.qqFailed));
    assert.match(said, /another tab/);
    assert.strictEqual(await second.evaluate(() => !!(window.Module && Module.calledRun)), false);
    await second.screenshot({ path: path.join(shots, 'phone-4-second-tab.png') });
    await second.close();
    assert.ok((await info(page)).running);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
  });

  await t.test('a tablet shows the home screen; a record damaged in storage is set aside', async () => {
    const page = await open(browser, start, tablet);
    // The first tab is closed: this one takes the record.
    await until(page, 'the home screen', () => rect(page, 'btnStart'));
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'tablet-home.png') });
    assert.deepStrictEqual(page.errors, []);

    // Damage the stored record, as a broken write or a meddling extension would.
    await page.evaluate(() => {
      Module.FS.writeFile('/data/PlayerData.txt', new Uint8Array([1, 2, 3, 4, 5]));
      Module.qqPersist();
    });
    await durable(page);
    page.errors = [];
    await page.reload();
    await until(page, 'a new player\'s tutorial', () => rect(page, 'btnStep2'));
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    assert.ok(files.some((f) => f.startsWith('PlayerData.txt.unreadable-')), `set aside: ${files.join(' ')}`);
    await page.close();
  });
});

test('a page served without cross-origin isolation says why it cannot start', async (t) => {
  const server = await serve(['--no-isolation']);
  const { browser, close } = await launch();
  t.after(async () => { await close(); server.stop(); });
  const page = await open(browser, server.url + 'index.html', phone);
  const said = await until(page, 'the message', () => page.evaluate(() => window.qqFailed));
  assert.match(said, /cross-origin isolation/);
  await page.screenshot({ path: path.join(shots, 'no-isolation.png') });
});
