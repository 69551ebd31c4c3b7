// The browser build's figures: bytes downloaded (as sent, gzip) before the first frame and in all
// (once the background content is in; a package loaded only when asked is not asked for by level
// 1 in English), the time to the first frame and to all the content, and the median time of a
// frame's work on level 1 (real clock). NET=4g or NET=3g throttles the page's network (the
// DevTools protocol's emulation: 9 Mbit/s down, 60 ms round trip; 1.6 Mbit/s, 150 ms).
// Run by tools/web/figures inside the toolchain chroot.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require(process.env.PUPPETEER);

(async () => {
  const server = spawn('python3', [path.join(__dirname, 'serve.py'), process.env.WEB_DIR, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(/http:\S+/.exec(String(d))[0])));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qq-figures-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const nets = { '4g': [9e6, 60], '3g': [1.6e6, 150] };
  const net = nets[process.env.NET || ''];
  if (net) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: net[1], downloadThroughput: net[0] / 8, uploadThroughput: net[0] / 8 });
  }
  const requested = [];
  cdp.on('Network.requestWillBeSent', (e) => requested.push(e.request.url.replace(/^.*\//, '')));
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const t0 = Date.now();
  await page.goto(url + 'index.html?locale=en-US');
  const info = () => page.evaluate(() => (window.Module && Module._qq_screen_info && Module.calledRun
    ? JSON.parse(Module.UTF8ToString(Module._qq_screen_info())) : null));
  while (!((await info()) || {}).frames) await new Promise((r) => setTimeout(r, 20));
  const firstFrameMs = Date.now() - t0;
  const before = bytes;
  // The rest of the content comes in the background; the total counts it once it is all in.
  const firstFiles = requested.slice();
  const allIn = () => page.evaluate(() => Module.qqContent.packages.every(
    (p) => p.state === 'ready' || (p.load === 'asked' && p.state === 'waiting')));
  while (!(await allIn())) await new Promise((r) => setTimeout(r, 50));
  const contentMs = Date.now() - t0;
  await new Promise((r) => setTimeout(r, 5000));
  const a = await info();
  const at = Date.now();
  await new Promise((r) => setTimeout(r, 5000));
  const i = await info();
  const interval = (Date.now() - at) / (i.frames - a.frames);
  console.log(`network ${process.env.NET || 'loopback, not throttled'}`);
  console.log(`files_before_first_frame ${firstFiles.filter((f) => /\.(data|json|js|wasm)$/.test(f)).join(' ')}`);
  console.log(`download_before_first_frame_bytes ${before}`);
  console.log(`download_total_bytes ${bytes}`);
  console.log(`first_frame_ms ${firstFrameMs}`);
  console.log(`all_content_in_ms ${contentMs}`);
  // The page draws at the display's rate (60 a second at most): the interval is 16.7 ms unless a
  // frame takes longer; the work is the frame's own time on the main thread (WebGL runs after it).
  console.log(`level1_frame_interval_ms ${interval.toFixed(2)}`);
  console.log(`level1_frame_work_ms_median ${i.frameMs.toFixed(2)}`);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  server.kill();
})().catch((e) => { console.error(e); process.exit(1); });
