// browser.mjs - Debian's chromium under puppeteer-core, as a phone held sideways: 844x390 CSS
// pixels, touch, device scale 3. WebGL 2 comes from ANGLE's software renderer, so the tests run
// headless on a machine without a GPU. Each profile is a fresh user-data folder unless a test
// passes its own (to reload a page with the same IndexedDB).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

export function findChromium() {
  const candidates = process.env.CHROMIUM ? [process.env.CHROMIUM] : [];
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) candidates.push(path.join(dir, name));
  }
  const found = candidates.find((c) => {
    try {
      fs.accessSync(c, fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  });
  if (!found) throw new Error('chromium not found: set CHROMIUM or run scripts/setup.sh --web');
  return found;
}

export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'offroad-chromium-'));
}

export async function launch(profileDir) {
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    // A container's small /dev/shm must not crash the renderer.
    '--disable-dev-shm-usage',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root; anywhere else it stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    userDataDir: profileDir,
    headless: true,
    args,
    defaultViewport: PHONE,
    protocolTimeout: 120000,
  });
}

// A phone page that records its console and errors for the test's report.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  page.log = [];
  page.on('console', (m) => page.log.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.log.push(`pageerror: ${e.message}`));
  page.on('requestfailed', (r) => page.log.push(`requestfailed: ${r.url()} ${r.failure()?.errorText}`));
  page.cdp = await page.createCDPSession();
  return page;
}

// Touch points are CSS pixels of the viewport; ids keep each finger apart.
export async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A finger's tap lasts about 100 ms, several frames on a phone. On a slow software renderer
// that is less than a frame, and a game that reads its buttons once a frame could see the
// finger neither down nor up; so the finger stays down until the game has drawn two frames.
export async function tap(page, x, y, holdMs = 100) {
  const frame = () => page.evaluate(() => (window.offroad && window.offroad.frame ? window.offroad.frame() : 0));
  const first = await frame();
  await touch(page, 'touchStart', [{ x, y }]);
  const end = Date.now() + 2000;
  await sleep(holdMs);
  while ((await frame()) < first + 2 && Date.now() < end) await sleep(30);
  await touch(page, 'touchEnd', []);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
