// The browser build played in headless Chromium: the loading screen shows the first download's
// progress as it streams in, and a Chinese player's first download holds the CJK font (an English
// player's does not); the page loads without a console error, the sound starts with the first tap,
// level 1 is won by taps (the tutorial, six items; a pinch zooms the board and two fingers pan it),
// the result shows, level 2's board (loaded after the first frame) failed to download: the
// no-network screen's Try again fetches it, a wait screen shows while it comes, then level 2 opens;
// a reload opens on the home screen with the record kept in IndexedDB, the screen follows a change
// of the device pixel ratio, the stage list waits for its thumbnails (which load after the first
// frame, and again after a failed download), a second tab is refused the record, and a page served
// without cross-origin isolation says what is wrong. The game runs on a fixed step (?fixed-dt), so waits
// are in game seconds; the wall-clock limits only end a run that hangs.
//
// Run by tools/web/test inside the toolchain chroot: PUPPETEER (the module's folder), CHROMIUM,
// WEB_DIR (build/web) and SHOTS (where screenshots go) come from there.
const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const http = require('node:http');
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
async function open(browser, url, viewport, before) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (before) await before(page);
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

const audioState = (page) => page.evaluate(
  () => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null));

// Two fingers through the DevTools protocol, from the pairs of points `from` to `to` (CSS pixels)
// in steps, a frame or so apart.
async function twoFingers(page, from, to, steps = 12) {
  const cdp = await page.createCDPSession();
  const at = (k) => from.map((p, i) => ({ x: p.x + (to[i].x - p.x) * k, y: p.y + (to[i].y - p.y) * k, id: i }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; ++i) {
    await new Promise((r) => setTimeout(r, 30));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// An object's rectangle in the page's CSS pixels.
async function cssRect(page, name) {
  const r = await until(page, name, () => rect(page, name));
  const s = await info(page);
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const k = box.width / s.width;
  return { x: box.left + r.x * k, y: box.top + r.y * k, w: r.w * k, h: r.h * k };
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

  await t.test('level 1 is won by finger taps (pinch and pan), the stage list waits for its thumbnails, a reload opens on the home screen with the record, the screen follows the pixel ratio, a second tab is refused', async () => {
    // The stage list's thumbnails come after the first frame: their first download fails, the
    // second is held back until the list has shown that it waits.
    let stageListAsks = 0;
    let release;
    const held = new Promise((r) => { release = r; });
    // Level 2's board: its downloads fail until the test holds them, then wait for the test.
    const board2 = { mode: 'fail', asks: 0, held: 0 };
    let releaseBoard;
    const boardHeld = new Promise((r) => { releaseBoard = r; });
    const asked = [];
    const page = await open(browser, start, phone, async (p) => {
      await p.setRequestInterception(true);
      p.on('request', async (request) => {
        asked.push(request.url().replace(/^.*\//, ''));
        if (request.url().endsWith('/board-57.data')) {
          ++board2.asks;
          if (board2.mode === 'fail') return request.respond({ status: 503, body: 'busy' });
          ++board2.held;
          await boardHeld;
          return request.continue();
        }
        if (!request.url().endsWith('/stage-list.data')) return request.continue();
        if (++stageListAsks === 1) return request.respond({ status: 503, body: 'busy' });
        await held;
        return request.continue();
      });
    });
    await until(page, 'the tutorial', () => rect(page, 'btnStep2'));
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'phone-1-tutorial.png') });
    // A phone's browser holds the sound back until the first tap (headless Chromium lets it play
    // at once, so the test holds it as a phone would): the tap starts it.
    await until(page, 'the sound device', () => audioState(page));
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.strictEqual(await audioState(page), 'suspended');
    await click(page, 'btnStep2');
    await until(page, 'the sound after the first tap', async () => (await audioState(page)) === 'running');
    await gameSeconds(page, 0.8);
    for (let i = 0; i < 6; ++i) {
      await click(page, `trsItemInFindGrid/#${i}`);
      await gameSeconds(page, i === 5 ? 2.5 : 1.6);
      if (i !== 0) continue;
      // Two fingers spread apart zoom the board in, moved together they pan it, pinched they zoom
      // it back out.
      const item = 'trsItemInFindGrid/#1';
      const before = await cssRect(page, item);
      const c = { x: 195, y: 430 };
      await twoFingers(page, [{ x: c.x - 40, y: c.y }, { x: c.x + 40, y: c.y }],
                       [{ x: c.x - 100, y: c.y }, { x: c.x + 100, y: c.y }]);
      await gameSeconds(page, 0.5);
      const zoomed = await cssRect(page, item);
      assert.ok(zoomed.w > before.w * 1.5, `zoomed in: ${before.w.toFixed(1)} to ${zoomed.w.toFixed(1)} wide`);
      await page.screenshot({ path: path.join(shots, 'phone-1b-zoomed.png') });
      await twoFingers(page, [{ x: c.x - 40, y: c.y }, { x: c.x + 40, y: c.y }],
                       [{ x: c.x + 20, y: c.y + 40 }, { x: c.x + 100, y: c.y + 40 }]);
      await gameSeconds(page, 0.5);
      const panned = await cssRect(page, item);
      assert.ok(Math.abs(panned.x - zoomed.x) > 20 || Math.abs(panned.y - zoomed.y) > 20,
                `panned: from ${zoomed.x.toFixed(1)},${zoomed.y.toFixed(1)} to ${panned.x.toFixed(1)},${panned.y.toFixed(1)}`);
      assert.ok(Math.abs(panned.w - zoomed.w) < zoomed.w * 0.2, 'a pan keeps the zoom');
      await twoFingers(page, [{ x: c.x - 150, y: c.y }, { x: c.x + 150, y: c.y }],
                       [{ x: c.x - 10, y: c.y }, { x: c.x + 10, y: c.y }]);
      await gameSeconds(page, 1);
      const back = await cssRect(page, item);
      assert.ok(Math.abs(back.w - before.w) < before.w * 0.1, `zoomed back out: ${back.w.toFixed(1)} wide`);
    }
    await until(page, 'the result screen', () => rect(page, 'trsSuccess/btnNext'));
    await page.screenshot({ path: path.join(shots, 'phone-2-result.png') });
    // An English player's screens so far needed no CJK font: it was not downloaded.
    assert.ok(!asked.includes('cjk.data'), `no CJK font for level 1 in English: ${asked.join(' ')}`);
    assert.ok(asked.includes('board-57.data'), 'level 2\'s board was fetched after the first frame');

    // On to level 2, whose board failed to download: the no-network screen shows; its Try again
    // fetches the board (held back here, so the wait screen shows), then level 2 opens.
    await click(page, 'trsSuccess/btnNext');
    await until(page, 'the no-network screen', () => rect(page, 'UINoNetwork/BG/btnTryAgain'));
    await gameSeconds(page, 0.5);
    await page.screenshot({ path: path.join(shots, 'phone-2a-board-failed.png') });
    assert.strictEqual(await rect(page, 'UIFindItemsLevel57'), null, 'level 2 is not open without its board');
    board2.mode = 'hold';
    const heldBefore = board2.held;
    // The interstitial advert shown by Next closes first (3 s, and a game second is never shorter
    // than a real one here). A download that was on its way when the test began to hold may still
    // fail: the no-network screen comes back, and is tapped again.
    await gameSeconds(page, 3.5);
    for (let i = 0; i < 8 && !(await rect(page, 'UIContentWait/BG/txtProgress')); ++i) {
      if (await rect(page, 'UINoNetwork/BG/btnTryAgain')) await click(page, 'UINoNetwork/BG/btnTryAgain');
      await gameSeconds(page, 1);
    }
    await until(page, 'the wait screen', () => rect(page, 'UIContentWait/BG/txtProgress'));
    await until(page, 'the board\'s download tried again', () => board2.held > heldBefore);
    await gameSeconds(page, 0.5);
    await page.screenshot({ path: path.join(shots, 'phone-2b-board-wait.png') });
    releaseBoard();
    await until(page, 'level 2', () => rect(page, 'UIFindItemsLevel57'));
    await until(page, 'the wait screen gone', async () => !(await rect(page, 'UIContentWait/BG/txtProgress')));
    await gameSeconds(page, 3);
    await page.screenshot({ path: path.join(shots, 'phone-2c-level-2.png') });
    await click(page, 'btnStageChoose');
    await until(page, 'the stage list', () => rect(page, 'UIStageList/Bg/Top/btnHome'));
    await until(page, 'the failed download tried again', () => stageListAsks >= 2);
    await gameSeconds(page, 0.5);
    assert.strictEqual(await rect(page, 'trsStageListGrid/#0'), null, 'no level buttons without their thumbnails');
    await page.screenshot({ path: path.join(shots, 'phone-2d-stage-list-loading.png') });
    release();
    await until(page, 'the level buttons', () => rect(page, 'trsStageListGrid/#0'));
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'phone-2e-stage-list.png') });
    await click(page, 'trsStageListGrid/#0');
    await until(page, 'level 1 from the stage list', () => rect(page, 'trsItemInFindGrid/#0'));
    // The failed downloads' console lines are the browser's own; nothing else went wrong.
    page.errors = page.errors.filter((e) => !/status of 503/.test(e));
    // The level's start saves (from the saver thread, a moment later): the record is kept once it
    // stays the same across a stored write.
    let kept = null;
    for (let i = 0; i < 10; ++i) {
      await durable(page);
      const now = await record(page);
      if (now && now === kept) break;
      kept = now;
      await gameSeconds(page, 0.5);
    }
    assert.ok(kept, 'a record was written');
    assert.deepStrictEqual(page.errors, []);

    await page.reload();
    await until(page, 'the home screen', () => rect(page, 'btnStart'));
    assert.strictEqual(await rect(page, 'btnStep2'), null, 'no tutorial: the player is not new');
    assert.strictEqual(await record(page), kept, 'the record read back from IndexedDB is the one saved');
    await gameSeconds(page, 1);
    await page.screenshot({ path: path.join(shots, 'phone-3-home.png') });

    // The device pixel ratio changes (the browser zoomed, or the page moved to another display):
    // the game's screen follows at the new ratio, and taps still land.
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });
    await until(page, 'the screen at twice the pixels', async () => {
      const s = await info(page);
      return s.width === 2 * phone.width && s.height === 2 * phone.height;
    });
    assert.deepStrictEqual(await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; }),
                           [2 * phone.width, 2 * phone.height], 'the canvas draws at the new ratio');
    await gameSeconds(page, 0.5);
    await page.screenshot({ path: path.join(shots, 'phone-3b-home-ratio-2.png') });

    // Taps land at the new ratio: the settings open. (The home screen of a returning player drops
    // its first tap, on the desktop too: a fault of the screen, not of the page; tapped again.)
    for (let i = 0; i < 3 && !(await rect(page, 'UISetting/BG/dropdownLanguage')); ++i) {
      await click(page, 'btnSetting');
      await gameSeconds(page, 1);
    }
    await until(page, 'the settings', () => rect(page, 'UISetting/BG/dropdownLanguage'));
    await page.screenshot({ path: path.join(shots, 'phone-3c-settings-ratio-2.png') });
    // The language list names the languages in their own scripts: the CJK font is fetched for it,
    // and the names are drawn again once it is in.
    await click(page, 'UISetting/BG/dropdownLanguage');
    const fontsBefore = (await info(page)).fontsVersion;
    await until(page, 'the CJK font for the language list', () => page.evaluate(
      () => Module.qqContent.byName.cjk.state === 'ready'));
    // The fonts are looked for again once it is in: the texts drawn with a stand-in face draw again.
    await until(page, 'the fonts found again', async () => (await info(page)).fontsVersion > fontsBefore);
    await gameSeconds(page, 0.5);
    await page.screenshot({ path: path.join(shots, 'phone-3d-languages-ratio-2.png') });
    await page.setViewport(phone);
    await until(page, 'the screen back at one pixel a CSS pixel', async () => (await info(page)).width === phone.width);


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

test('the loading screen shows the download as it comes; a Chinese player gets the CJK font first', async (t) => {
  // The first package's download stops halfway until the test lets it go on.
  const server = await serve(['--hold', 'first.data']);
  const { browser, close } = await launch();
  t.after(async () => { await close(); server.stop(); });
  const asked = [];
  const page = await open(browser, server.url + 'index.html?fixed-dt=' + step + '&locale=zh-CN', phone, async (p) => {
    p.on('request', (request) => asked.push(request.url().replace(/^.*\//, '')));
  });
  const shown = () => page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    fill: parseFloat(document.getElementById('fill').style.width) || 0,
  }));
  const partway = await until(page, 'the progress halfway', async () => {
    const s = await shown();
    const m = /(\d+)%/.exec(s.status);
    return m && Number(m[1]) > 0 && Number(m[1]) < 100 ? s : null;
  });
  assert.ok(partway.fill > 0 && partway.fill < 100, `the bar part filled: ${partway.fill}%`);
  assert.strictEqual(await page.evaluate(() => !!(window.Module && Module.calledRun)), false, 'the game waits');
  await new Promise((r) => setTimeout(r, 300));  // the bar's width eases in
  await page.screenshot({ path: path.join(shots, 'loading-zh.png') });
  await new Promise((resolve, reject) => http.get(server.url + 'release-hold', (res) => { res.resume(); resolve(); })
    .on('error', reject));
  await until(page, 'the tutorial in Chinese', () => rect(page, 'btnStep2'));
  // Synthesised bold (the CJK face has no bold file) keeps the font's advances, as on the desktop:
  // bold Chinese is as wide as regular but for the last glyph's overhang (a tenth of the size).
  const widths = await page.evaluate(() => {
    const w = (bold) => Module.ccall('qq_text_width', 'number', ['string', 'number', 'number'],
                                     ['\u5728\u56fe\u4e2d\u627e\u5230\u6b64\u7269\u54c1', 48, bold]);
    return { regular: w(0), bold: w(1) };
  });
  say(`eight Han characters at 48 px: ${widths.regular} regular, ${widths.bold} bold`);
  assert.ok(widths.regular > 8 * 40 && widths.bold >= widths.regular && widths.bold - widths.regular <= 48 / 10 + 1,
            `bold as wide as regular: ${JSON.stringify(widths)}`);
  assert.ok(asked.includes('cjk.data'), `the CJK font came with the first download: ${asked.join(' ')}`);
  assert.ok(!asked.includes('stage-list.data') || asked.indexOf('stage-list.data') > asked.indexOf('cjk.data'));
  await gameSeconds(page, 1);
  await page.screenshot({ path: path.join(shots, 'phone-zh-1-tutorial.png') });
  await click(page, 'btnStep2');
  await gameSeconds(page, 1.5);
  await page.screenshot({ path: path.join(shots, 'phone-zh-1b-level-1.png') });
  assert.deepStrictEqual(page.errors, []);
  await page.close();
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
