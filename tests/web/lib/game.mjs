// game.mjs - the tests' view of the game through the page's hook (window.offroad, see
// PAGE_CONTRACT.md): waiting for a condition, finding a UI target and tapping its centre with
// a real touch, reading pixels of a screenshot.
import fs from 'node:fs';
import path from 'node:path';
import { tap, sleep } from './browser.mjs';

// Where a wait that times out leaves a screenshot of the page as it was (set by the runner).
export const failures = { shots: null };

async function shotOnTimeout(page, what) {
  if (!failures.shots) return '';
  try {
    fs.mkdirSync(failures.shots, { recursive: true });
    const file = path.join(failures.shots, `timeout-${what.replace(/[^A-Za-z0-9]+/g, '-').slice(0, 60)}.png`);
    await page.screenshot({ path: file });
    return `; screenshot ${file}`;
  } catch {
    return '';
  }
}

// Polls fn in the page until it returns a truthy value; the error says what was awaited.
export async function waitFor(page, what, fn, arg, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await page.evaluate(fn, arg);
      if (last) return last;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() > end) {
      const shot = await shotOnTimeout(page, what);
      throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what} (last: ${JSON.stringify(last)})${shot}`);
    }
    await sleep(100);
  }
}

export async function waitReady(page, timeoutMs = 60000) {
  await page.waitForFunction(() => !!(window.offroad && window.offroad.ready), { timeout: timeoutMs });
  const result = await Promise.race([
    page.evaluate(() => window.offroad.ready.then(() => 'ready', (e) => `rejected: ${e && e.message ? e.message : e}`)),
    sleep(timeoutMs).then(() => 'timeout'),
  ]);
  if (result !== 'ready') throw new Error(`offroad.ready ${result}`);
}

export const scene = (page) => page.evaluate(() => window.offroad.scene());
export const pref = (page, key) => page.evaluate((k) => window.offroad.pref(k), key);
export const rect = (page, target) => page.evaluate((t) => window.offroad.rect(t), target);

// The canvas's box in the viewport, to turn canvas coordinates into touch points.
export async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

export async function centreOf(page, target, timeoutMs = 15000) {
  const r = await waitFor(page, `${target} to be shown`, (t) => window.offroad.rect(t), target, timeoutMs);
  const o = await canvasOrigin(page);
  return { x: o.x + r.x + r.w / 2, y: o.y + r.y + r.h / 2, rect: r };
}

// Waits for the target to be shown, then taps its centre.
export async function tapTarget(page, target, timeoutMs = 15000) {
  const c = await centreOf(page, target, timeoutMs);
  await tap(page, c.x, c.y);
  return c;
}

// Statistics of a screenshot's pixels, decoded by the browser itself in a blank page.
export async function pixelStats(browser, png, boxes = {}) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(
      async (b64, boxesIn) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const stats = (x, y, w, h) => {
          const d = g.getImageData(Math.round(x), Math.round(y), Math.max(1, Math.round(w)), Math.max(1, Math.round(h))).data;
          const n = d.length / 4;
          const mean = [0, 0, 0];
          const seen = new Set();
          for (let i = 0; i < d.length; i += 4) {
            mean[0] += d[i];
            mean[1] += d[i + 1];
            mean[2] += d[i + 2];
            if (seen.size < 4096) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
          }
          let varSum = 0;
          const m = mean.map((v) => v / n);
          for (let i = 0; i < d.length; i += 4) {
            varSum += (d[i] - m[0]) ** 2 + (d[i + 1] - m[1]) ** 2 + (d[i + 2] - m[2]) ** 2;
          }
          return { mean: m, std: Math.sqrt(varSum / n / 3), colours: seen.size };
        };
        const out = { width: img.width, height: img.height, whole: stats(0, 0, img.width, img.height) };
        for (const [name, r] of Object.entries(boxesIn)) out[name] = stats(r.x, r.y, r.w, r.h);
        return out;
      },
      Buffer.from(png).toString('base64'),
      boxes,
    );
  } finally {
    await page.close();
  }
}
