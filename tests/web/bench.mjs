// bench.mjs - the page's figures on the test machine (run.mjs --bench): time from opening the
// page to the first menu frame on a fresh profile, frame times while the autopilot drives
// level 1 (?autopilot=1&level=1), and what a page load transfers, gzipped.
// Goals: page open <= 1.0 s, frame p99 <= 16.7 ms, transfer <= 4 MB gzipped.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openGame } from './lib/session.mjs';
import { waitReady, waitFor } from './lib/game.mjs';
import { sleep, PHONE } from './lib/browser.mjs';

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

// From the navigation's start, as the browser clocks it, to the resolved hook; with when the
// game's files had arrived, to tell download from start-up.
async function pageOpen(url, runs = 3) {
  const out = [];
  for (let i = 0; i < runs; ++i) {
    const s = await openGame(url);
    try {
      await waitReady(s.page);
      out.push(await s.page.evaluate(() => window.offroad.ready.then(() => {
        const arrived = {};
        for (const e of performance.getEntriesByType('resource')) {
          const name = e.name.split('/').pop();
          if (/^offroad\.(wasm|data|js)$/.test(name)) arrived[name] = e.responseEnd;
        }
        const gl = document.createElement('canvas').getContext('webgl2');
        const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        const renderer = gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none';
        // The page's and the game's start-up marks (offroad:NAME), in the order they came.
        const phases = performance.getEntriesByType('mark').filter((m) => m.name.startsWith('offroad:'))
          .map((m) => [m.name.slice(8), m.startTime]);
        // When the page resolved its hook (its "ready" mark); this callback may run later, once
        // the game's next busy frame (the quality probe's) has let the page's thread go.
        const readyMark = phases.find(([n]) => n === 'ready');
        return { ready: readyMark ? readyMark[1] : performance.now(), arrived, renderer, phases };
      })));
    } finally {
      await s.close();
    }
  }
  return out;
}

// requestAnimationFrame intervals for a while once the autopilot drives: what a player sees.
async function frameTimes(url, viewport, seconds = 10) {
  const s = await openGame(url, { query: '?autopilot=1&level=1', viewport });
  try {
    await waitReady(s.page, 90000);
    await waitFor(s.page, 'level 1', () => window.offroad.scene() === 'GamePlay', null, 90000);
    // Measured once the autopilot drives (past the level's intro), else after the wait, said so.
    const driving = await waitFor(s.page, 'the autopilot to drive', () => {
      const v = window.offroad.vehicle();
      return v && v.speed > 0.5;
    }, null, 150000).then(() => true, () => false);
    await sleep(1000);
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
    const buffer = await s.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${c.width}x${c.height}`;
    });
    // What the frames were drawn with: the 3D view's scale then, and the graphics settings.
    const drawn = await s.page.evaluate(() => {
      const f = window.offroad.figures ? window.offroad.figures() : null;
      const q = (k) => window.offroad.pref(k);
      return { figures: f, shadows: q('GraphicsShadows'), detail: q('GraphicsDetail'), scenery: q('GraphicsSceneryDistance') };
    });
    return { deltas, moved, buffer, driving, drawn };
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

function frameLine(label, { deltas, moved, buffer, driving, drawn }) {
  const sorted = [...deltas].sort((a, b) => a - b);
  const p50 = percentile(sorted, 50);
  const p99 = percentile(sorted, 99);
  const where = !moved ? 'no vehicle' : `${driving ? '' : 'the vehicle never drove off; '}vehicle at ` +
    `${moved.x.toFixed(0)}, ${moved.z.toFixed(0)}, ${moved.speed.toFixed(1)} m/s`;
  const [bw, bh] = buffer.split('x').map(Number);
  const f = drawn && drawn.figures;
  const view = f ? `; 3D view at ${f.sceneScale.toFixed(2)} (${Math.round(bw * f.sceneScale)}x${Math.round(bh * f.sceneScale)}), ` +
    `${f.drawCalls} draw calls, ${Math.round(f.triangles / 1000)}k triangles, shadows ${drawn.shadows === '1' ? 'on' : 'off'}, ` +
    `${drawn.detail === '0' ? 'low' : 'normal'} detail, scenery ${Number(drawn.scenery).toFixed(0)} m` : '';
  return `frame time, autopilot on level 1, ${label} (drawing buffer ${buffer}): p50 ${p50.toFixed(1)} ms, ` +
    `p99 ${p99.toFixed(1)} ms over ${deltas.length} frames; ${p99 <= 16.7 ? 'meets' : 'MISSES'} the 16.7 ms goal (${where}${view})`;
}

export async function bench({ url, build, served }) {
  const mb = (n) => (n / 1e6).toFixed(2);
  const s = (ms) => (ms / 1000).toFixed(2);
  const open = await pageOpen(url);
  const median = [...open].sort((a, b) => a.ready - b.ready)[Math.floor(open.length / 2)];
  const loadRows = transfer(build, served);
  const gzTotal = loadRows.reduce((a, r) => a + r.gz, 0);
  console.log(`renderer: ${open[0].renderer} (a software renderer's frame times are not a phone's)`);
  console.log(`page open to menu drawn (fresh profile): median ${s(median.ready)} s ` +
    `(runs: ${open.map((o) => s(o.ready)).join(', ')} s; in the median run the files had arrived at ` +
    `${Object.entries(median.arrived).map(([f, t]) => `${f} ${s(t)} s`).join(', ')}); ` +
    `${median.ready <= 1000 ? 'meets' : 'MISSES'} the 1.0 s goal`);
  if (median.phases.length)
    console.log(`    start-up in the median run: ${median.phases.map(([n, t]) => `${n} ${s(t)}`).join(', ')} s`);
  console.log(`transfer, gzipped: ${mb(gzTotal)} MB (raw ${mb(loadRows.reduce((a, r) => a + r.raw, 0))} MB); ` +
    `${gzTotal <= 4e6 ? 'meets' : 'MISSES'} the 4 MB goal`);
  for (const r of loadRows.slice(0, 5)) console.log(`    ${r.file}: ${mb(r.gz)} MB gzipped (${mb(r.raw)} MB)`);
  console.log(frameLine('phone (device scale 3)', await frameTimes(url, PHONE)));
  // The same at device scale 1: a ninth of the pixels, to tell fill cost from the rest.
  console.log(frameLine('device scale 1', await frameTimes(url, { ...PHONE, deviceScaleFactor: 1 })));
}
