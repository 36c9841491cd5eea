// bench.mjs - the page's figures on the test machine (run.mjs --bench): time from opening the
// page to the first menu frame on a fresh profile, frame times while the autopilot drives
// level 1 (?autopilot=1&level=1), and what a page load transfers, gzipped.
// Goals: page open <= 1.0 s, frame p99 <= 16.7 ms, transfer <= 4 MB gzipped.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openGame } from './lib/session.mjs';
import { waitReady, waitFor } from './lib/game.mjs';
import { sleep } from './lib/browser.mjs';

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

async function pageOpen(url, runs = 3) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const s = await openGame(url);
    try {
      await waitReady(s.page);
      // From the navigation's start, as the browser clocks it, to the resolved hook.
      times.push(await s.page.evaluate(() => window.offroad.ready.then(() => performance.now())));
    } finally {
      await s.close();
    }
  }
  return times;
}

// requestAnimationFrame intervals for a while once the autopilot drives: what a player sees.
async function frameTimes(url, seconds = 10) {
  const s = await openGame(url, { query: '?autopilot=1&level=1' });
  try {
    await waitReady(s.page, 90000);
    await waitFor(s.page, 'level 1', () => window.offroad.scene() === 'GamePlay', null, 90000);
    await sleep(2000);
    const deltas = await s.page.evaluate((ms) => new Promise((resolve) => {
      const out = [];
      let last = null;
      const end = performance.now() + ms;
      const step = (t) => {
        if (last !== null) out.push(t - last);
        last = t;
        if (t < end) requestAnimationFrame(step);
        else resolve(out);
      };
      requestAnimationFrame(step);
    }), seconds * 1000);
    const moved = await s.page.evaluate(() => window.offroad.vehicle());
    return { deltas, moved };
  } finally {
    await s.close();
  }
}

function transfer(build, served) {
  const files = [...new Set(served.map((f) => f.path))];
  const rows = files.map((f) => {
    const bytes = fs.readFileSync(path.join(build, f));
    return { file: f, raw: bytes.length, gz: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  return rows.sort((a, b) => b.gz - a.gz);
}

export async function bench({ url, build, served }) {
  const mb = (n) => (n / 1e6).toFixed(2);
  const open = await pageOpen(url);
  const sortedOpen = [...open].sort((a, b) => a - b);
  const loadRows = transfer(build, served);
  const gzTotal = loadRows.reduce((a, r) => a + r.gz, 0);
  const { deltas, moved } = await frameTimes(url);
  const sorted = [...deltas].sort((a, b) => a - b);
  const p50 = percentile(sorted, 50);
  const p99 = percentile(sorted, 99);
  const verdict = (ok) => (ok ? 'meets' : 'MISSES');
  console.log(`page open to menu drawn (fresh profile): median ${(percentile(sortedOpen, 50) / 1000).toFixed(2)} s ` +
    `(runs: ${open.map((t) => (t / 1000).toFixed(2)).join(', ')} s); ${verdict(percentile(sortedOpen, 50) <= 1000)} the 1.0 s goal`);
  console.log(`frame time, autopilot on level 1: p50 ${p50.toFixed(1)} ms, p99 ${p99.toFixed(1)} ms over ` +
    `${deltas.length} frames; ${verdict(p99 <= 16.7)} the 16.7 ms goal (vehicle at ${moved ? `${moved.x.toFixed(0)}, ${moved.z.toFixed(0)}, ${moved.speed.toFixed(1)} m/s` : 'unknown'})`);
  console.log(`transfer, gzipped: ${mb(gzTotal)} MB (raw ${mb(loadRows.reduce((a, r) => a + r.raw, 0))} MB); ${verdict(gzTotal <= 4e6)} the 4 MB goal`);
  for (const r of loadRows.slice(0, 8)) console.log(`    ${r.file}: ${mb(r.gz)} MB gzipped (${mb(r.raw)} MB)`);
}
